#include "apps/tmux/pane_typing.h"
#include "apps/tmux/pane_view.h"
#include "apps/tmux/popup_session.h"
#include "apps/tmux/tmux_binding.h"
#include "apps/tmux/tmux_command.h"

#include <gtest/gtest.h>

namespace tmux {
namespace {

using terminal::NamedKey;
using terminal::TerminalKey;
namespace modifier = terminal::modifier;

TEST(TmuxKeyName, NamesTheHotkeysAsTmuxDoes) {
    struct Case {
        TerminalKey key;
        const char* name;
    } cases[] = {
        {TerminalKey::of(' ', modifier::kAlt), "M-Space"},
        {TerminalKey::of(NamedKey::f12), "F12"},
        {TerminalKey::of(0x1D), "C-]"},
        {TerminalKey::of(0x1C), "C-\\"},
        {TerminalKey::of(0x00), "C-Space"},
        {TerminalKey::of('z', modifier::kAlt), "M-z"},
        {TerminalKey::of(NamedKey::f5, modifier::kCtrl), "C-F5"},
        {TerminalKey::of(NamedKey::page_up, modifier::kShift), "S-PPage"},
        {TerminalKey::of(0x01, modifier::kAlt), "M-C-a"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(tmux_key_name(c.key), c.name) << c.name;
    EXPECT_EQ(tmux_key_name(TerminalKey::of(0x0416, modifier::kAlt)), std::nullopt);
}

TEST(TmuxBinding, QuotesEachArgumentForTheShellThenForFormatsThenForTheConfiguration) {
    std::string line = tmux_binding("M-Space", "/opt/z ant/zant",
                                    {"--drive", "/home/u/it's #1 $HOME \\ \"x\"", "WORDS.DIC"});
    std::string expected = std::string("bind-key -n M-Space run-shell -b \"exec '/opt/z ant/zant'"
                                       " --tmux '#{pane_id}' --tmux-view '") +
                           pane_view_format() +
                           "' --drive '/home/u/it'\\\\''s ##1 \\$HOME \\\\ \\\"x\\\"' "
                           "WORDS.DIC\"\n";
    EXPECT_EQ(line, expected);
    EXPECT_EQ(tmux_binding("C-\\", "zant", {}).rfind("bind-key -n \"C-\\\\\" run-shell", 0), 0u);
}

TEST(TmuxArgument, KeepsAnArgumentEndingInASemicolonFromEndingTheCommand) {
    EXPECT_EQ(tmux_argument("house"), "house");
    EXPECT_EQ(tmux_argument(";"), "\\;");
    EXPECT_EQ(tmux_argument("a;b"), "a;b");
    EXPECT_EQ(tmux_argument("end;"), "end\\;");
    EXPECT_EQ(tmux_argument("end\\;"), "end\\\\;");
    EXPECT_EQ(tmux_argument(""), "");
}

TEST(PaneView, ReadsThePaneAndCopyModesCursor) {
    std::optional<PaneView> v = parse_pane_view("3.3a 120 40 7 3 1 0 0   \n");
    ASSERT_TRUE(v);
    EXPECT_EQ(v->version, "3.3a");
    EXPECT_EQ(v->columns, 120);
    EXPECT_EQ(v->rows, 40);
    EXPECT_EQ(v->cursor.column, 7);
    EXPECT_EQ(v->cursor.row, 3);
    EXPECT_TRUE(v->cursor.visible);
    EXPECT_FALSE(v->copy_mode);

    v = parse_pane_view("3.3a 80 25 2 24 0 1 1 5 9 12");
    ASSERT_TRUE(v);
    EXPECT_TRUE(v->copy_mode);
    EXPECT_TRUE(v->in_mode);
    EXPECT_EQ(v->cursor.column, 5);
    EXPECT_EQ(v->cursor.row, 9);
    EXPECT_TRUE(v->cursor.visible) << "copy mode's cursor is always shown";
    EXPECT_EQ(v->scroll_position, 12);
    EXPECT_EQ(pane_text_query("%3", *v),
              (TmuxCommand{"capture-pane", "-p", "-e", "-N", "-t", "%3", "-S", "-12", "-E", "12"}));

    for (const char* bad :
         {"", "3.3a", "3.3a 80 x 1 1 1 0 0", "3.3a 0 25 0 0 1 0 0", "3.3a 80 25 0 0 1 1 1"})
        EXPECT_FALSE(parse_pane_view(bad)) << bad;
}

TEST(PaneView, PopUpsNeedTmux32) {
    for (const char* yes : {"3.2", "3.2a", "3.3a", "3.10", "4.0", "next-3.4"})
        EXPECT_TRUE(has_popups(yes)) << yes;
    for (const char* no : {"3.1c", "3.0", "2.9a", "", "master"})
        EXPECT_FALSE(has_popups(no)) << no;
}

TEST(PaneView, TheCapturedLinesFillTheScreenWithTheirColours) {
    terminal::ChildScreen screen(3, 10);
    show_pane_text("ab\n\x1b[31mcd\n  e", screen);
    VTermScreenCell cell;
    screen.cell(1, 1, cell);
    EXPECT_EQ(cell.chars[0], uint32_t('d'));
    EXPECT_TRUE(VTERM_COLOR_IS_INDEXED(&cell.fg));
    screen.cell(2, 2, cell);
    EXPECT_EQ(cell.chars[0], uint32_t('e'));
    screen.cell(0, 2, cell);
    EXPECT_EQ(cell.chars[0], 0u);
}

TEST(PopupPlace, LiesOverThePaneAsTheWrappersPcScreen) {
    PaneView v;
    v.columns = 100;
    v.rows = 60;
    v.cursor = {40, 10, true};
    PopupPlace p = popup_place(v, nullptr);
    EXPECT_EQ(p.window.rows, 50);
    EXPECT_EQ(p.window.top, 10); // the cursor's row just below the window, the PC's 50 rows whole
    EXPECT_EQ(p.window.left, 0);
    EXPECT_EQ(p.rows, kWindowRows);

    v.rows = 20; // fewer rows than the PC's 25: its window lies at the top, all of it shown
    v.cursor = {19, 3, true};
    p = popup_place(v, nullptr);
    EXPECT_EQ(p.window.top, 0);
    EXPECT_EQ(p.rows, kWindowRows);

    // A cursor right of the PC's 80 columns: the PC's screen holds the word around it.
    v = {};
    v.columns = 200;
    v.rows = 25;
    v.cursor = {0, 125, true};
    EXPECT_TRUE(place_needs_text(v));
    EXPECT_EQ(popup_place(v, nullptr).window.left, 85); // the cursor in the middle
    terminal::ChildScreen screen(25, 200);
    show_pane_text(std::string(60, ' ') + std::string(70, 'w'), screen);
    EXPECT_EQ(popup_place(v, &screen).window.left, 60); // the long word's start at column 0
}

TEST(PaneTyping, TypesTextLiterallyAndNamedKeysByName) {
    // "да" as CP866 bytes, an Enter key, then ';' (which must not end the tmux command).
    std::vector<uint16_t> typed = {'h', 0xA4, 0xA0, 0x1C0D, ';'};
    std::vector<TmuxCommand> c = typing_commands("%4", false, typed);
    ASSERT_EQ(c.size(), 3u);
    EXPECT_EQ(c[0], (TmuxCommand{"send-keys", "-t", "%4", "-l", "--", "hда"}));
    EXPECT_EQ(c[1], (TmuxCommand{"send-keys", "-t", "%4", "Enter"}));
    EXPECT_EQ(c[2], (TmuxCommand{"send-keys", "-t", "%4", "-l", "--", ";"}));

    c = typing_commands("%4", true, {'-', 'x'});
    ASSERT_EQ(c.size(), 2u);
    EXPECT_EQ(c[0], (TmuxCommand{"send-keys", "-t", "%4", "-X", "cancel"}));
    EXPECT_EQ(c[1], (TmuxCommand{"send-keys", "-t", "%4", "-l", "--", "-x"}));

    EXPECT_TRUE(typing_commands("%4", true, {}).empty());
}

} // namespace
} // namespace tmux
