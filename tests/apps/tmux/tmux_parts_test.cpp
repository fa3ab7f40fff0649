/*
 * Checks the pieces between zant and tmux as plain strings and structures, with no tmux server
 * running. The binding's text carries a format whose expansion parse_pane_view turns into a
 * PaneView; from that view come the capture command and the pop-up's place. Captured text is drawn
 * on a ChildScreen, and its cursor row can move the PC's left column to the start of a long word.
 * On the way back, typing_commands turns the typed keys into send-keys commands. Commands are
 * compared as whole argument lists, so the order of options matters here.
 */
#include "apps/tmux/pane_typing.h"
#include "apps/tmux/pane_view.h"
#include "apps/tmux/popup_place_format.h"
#include "apps/tmux/popup_session.h"
#include "apps/tmux/tmux_binding.h"
#include "apps/tmux/tmux_command.h"

#include <gtest/gtest.h>

namespace tmux {
namespace {

using terminal::NamedKey;
using terminal::TerminalKey;
namespace modifier = terminal::modifier;

// Control codes below 0x20 are named by the key that makes them, so 0x1D is C-] and 0x00 is
// C-Space. With Alt as well, M- comes before C-.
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
    // A letter outside ASCII gets no name at all, so a caller has to handle nullopt.
    EXPECT_EQ(tmux_key_name(TerminalKey::of(0x0416, modifier::kAlt)), std::nullopt);
}

// What the configuration file's double-quoted `text` holds.
std::string config_unquoted(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        // The backslash is dropped and the character after it kept whatever it is, so an escaped
        // backslash does not escape what follows it.
        if (text[i] == '\\') ++i;
        out += text[i];
    }
    return out;
}

// The drive's name holds characters special to each layer: quotes, '#', ',', braces, '$' and a
// backslash. The test undoes the configuration file's quoting first and then compares what is left
// for the formats and the shell.
TEST(TmuxBinding, QuotesEachArgumentForTmuxOrTheShellThenForFormatsThenForTheConfiguration) {
    std::string line =
        tmux_binding("M-Space", "/opt/z ant/zant",
                     {"--drive", "/home/u/it's #1, {x} $HOME \\ \"x\"", "WORDS.DIC"}, "/run/s #2");
    std::string start = "bind-key -n M-Space run-shell -C \"";
    ASSERT_EQ(line.rfind(start, 0), 0u) << line;
    ASSERT_EQ(line.substr(line.size() - 2), "\"\n");
    // run-shell -C's text: the pane's rows saved, then a choice of the pop-up opened by tmux, or
    // zant run by run-shell.
    std::string text = config_unquoted(line.substr(start.size(), line.size() - start.size() - 2));
    // The '#' of the folder's name is doubled to stay literal, while the pane's id and the
    // client's pid remain live formats.
    std::string file = "\"/run/s ##2/#{pane_id}-#{client_pid}\"";
    EXPECT_EQ(text.rfind("capture-pane -b 'zant-#{pane_id}-#{client_pid}' -e -N -t '#{pane_id}' "
                         "-S '",
                         0),
              0u)
        << text;
    // The buffer is only a stopover: it is saved to the file and deleted before the choice, so
    // both branches find the text in the file.
    EXPECT_NE(text.find("' ; save-buffer -b 'zant-#{pane_id}-#{client_pid}' " + file +
                        " ; delete-buffer -b 'zant-#{pane_id}-#{client_pid}' ; #{?"),
              std::string::npos)
        << text;
    // In the choice's branches '#', ',' and '}' come out of the expansion as '##', '#,' and '#}'.
    std::string popup_drive = R"("/home/u/it's ##1#, {x#} \$HOME \\ \"x\"")";
    // The PC's left column is expanded by run-shell -C, popup_pane_left by display-popup.
    std::string left = pc_left_format("#{pane_width}", cursor_column_format());
    // Two expansions take part. The first puts a number in place of the left column and turns '##'
    // into '#', and display-popup then adds its own popup_pane_left: a pane starting at column 20
    // with a left column of 60 gives 80.
    EXPECT_NE(text.find(",display-popup -EE -B -t '#{pane_id}' -x '##{e|+:##{popup_pane_left#}#," +
                        left + "#}' "),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("-w 80 -h 15 \"/opt/z ant/zant\" --tmux '#{pane_id}' --tmux-view '" +
                        std::string(pane_view_format()) + "' --tmux-popup " + left +
                        " --tmux-text " + file + " \"--drive\" " + popup_drive + " \"WORDS.DIC\","),
              std::string::npos)
        << text;
    // For the shell, then for the formats of the inner run-shell, then for tmux's quotes.
    std::string shell_drive = R"('/home/u/it'\\''s ####1#, {x#} \$HOME \\ \"x\"')";
    // The doubled '#' lets pane_id pass through the outer expansion, for the inner run-shell to
    // expand.
    EXPECT_NE(text.find(",run-shell -b \"exec '/opt/z ant/zant' --tmux '##{pane_id#}' "),
              std::string::npos)
        << text;
    // Two expansions halve the signs twice, '####2' to '##2' to '#2'. The shell's quotes close
    // before the ids, which stay formats with a single doubling.
    EXPECT_NE(text.find(" --tmux-text '/run/s ####2/'##{pane_id#}-##{client_pid#} --drive " +
                        shell_drive + " WORDS.DIC\"}"),
              std::string::npos)
        << text;
    EXPECT_EQ(text.back(), '}');
    EXPECT_EQ(tmux_binding("C-\\", "zant", {}, "/s").rfind("bind-key -n \"C-\\\\\" run-shell", 0),
              0u);
}

// tmux takes a ';' at the very end of an argument as the end of the command, so only that one gets
// a backslash. One is added even after an existing backslash, which thus survives tmux's removal
// of the escape.
TEST(TmuxArgument, KeepsAnArgumentEndingInASemicolonFromEndingTheCommand) {
    EXPECT_EQ(tmux_argument("house"), "house");
    EXPECT_EQ(tmux_argument(";"), "\\;");
    EXPECT_EQ(tmux_argument("a;b"), "a;b");
    EXPECT_EQ(tmux_argument("end;"), "end\\;");
    EXPECT_EQ(tmux_argument("end\\;"), "end\\\\;");
    EXPECT_EQ(tmux_argument(""), "");
}

TEST(PaneView, ReadsThePaneAndCopyModesCursor) {
    // Outside copy mode the last three fields expand to nothing, so trailing blanks and the
    // newline must not spoil the parse.
    std::optional<PaneView> v = parse_pane_view("3.3a 120 40 7 3 1 0 0   \n");
    ASSERT_TRUE(v);
    EXPECT_EQ(v->version, "3.3a");
    EXPECT_EQ(v->columns, 120);
    EXPECT_EQ(v->rows, 40);
    EXPECT_EQ(v->cursor.column, 7);
    EXPECT_EQ(v->cursor.row, 3);
    EXPECT_TRUE(v->cursor.visible);
    EXPECT_FALSE(v->copy_mode);

    // The pane's own cursor, column 2 of row 24 and hidden, gives way to copy mode's at column 5
    // of row 9.
    v = parse_pane_view("3.3a 80 25 2 24 0 1 1 5 9 12");
    ASSERT_TRUE(v);
    EXPECT_TRUE(v->copy_mode);
    EXPECT_TRUE(v->in_mode);
    EXPECT_EQ(v->cursor.column, 5);
    EXPECT_EQ(v->cursor.row, 9);
    EXPECT_TRUE(v->cursor.visible) << "copy mode's cursor is always shown";
    EXPECT_EQ(v->scroll_position, 12);
    // Copy mode's rows 10 to 34, 12 lines up in the history.
    EXPECT_EQ(pane_text_query("%3", *v, 10, 25),
              (TmuxCommand{"capture-pane", "-p", "-e", "-N", "-t", "%3", "-S", "-2", "-E", "22"}));
    // scroll_position is still 12 here, but it counts in copy mode only.
    v->copy_mode = false;
    EXPECT_EQ(pane_text_query("%3", *v, 10, 25),
              (TmuxCommand{"capture-pane", "-p", "-e", "-N", "-t", "%3", "-S", "10", "-E", "34"}));

    // In turn: nothing, a version alone, a word for a number, a width of zero, and copy mode
    // without its cursor.
    for (const char* bad :
         {"", "3.3a", "3.3a 80 x 1 1 1 0 0", "3.3a 0 25 0 0 1 0 0", "3.3a 80 25 0 0 1 1 1"})
        EXPECT_FALSE(parse_pane_view(bad)) << bad;
}

// The parts of a version compare as numbers, so 3.10 is later than 3.2. A trailing letter does not
// matter, a "next-" prefix is skipped, and a name without a number counts as having no pop-ups.
TEST(PaneView, PopUpsNeedTmux32) {
    for (const char* yes : {"3.2", "3.2a", "3.3a", "3.10", "4.0", "next-3.4"})
        EXPECT_TRUE(has_popups(yes)) << yes;
    for (const char* no : {"3.1c", "3.0", "2.9a", "", "master"})
        EXPECT_FALSE(has_popups(no)) << no;
}

uint32_t char_at(const terminal::ChildScreen& screen, int row, int column) {
    VTermScreenCell cell;
    screen.cell(row, column, cell);
    // A cell that nothing was written to has 0 here, which the tests use to tell it from a space.
    return cell.chars[0];
}

TEST(PaneView, TheCapturedLinesFillTheScreenWithTheirColours) {
    terminal::ChildScreen screen(3, 10);
    // Bare newlines, as capture-pane prints them: each line must still start at column 0, or 'd'
    // would not be in column 1.
    show_pane_text("ab\n\x1b[31mcd\n  e", screen);
    EXPECT_EQ(char_at(screen, 1, 1), uint32_t('d'));
    VTermScreenCell cell;
    screen.cell(1, 1, cell);
    EXPECT_TRUE(VTERM_COLOR_IS_INDEXED(&cell.fg));
    EXPECT_EQ(char_at(screen, 2, 2), uint32_t('e'));
    EXPECT_EQ(char_at(screen, 0, 2), 0u);
}

// Numbers count from 0 and escape sequences stay in the line. An empty line and one past the end
// both give an empty string, so the result cannot tell them apart.
TEST(PaneView, ALineOfTheCapturedOnesByItsNumber) {
    struct Case {
        int n;
        const char* line;
    } cases[] = {{0, "a"}, {1, "b c"}, {2, ""}, {3, "\x1b[1md"}, {4, ""}, {9, ""}};
    for (const Case& c : cases)
        EXPECT_EQ(captured_line("a\nb c\n\n\x1b[1md", c.n), c.line) << c.n;
}

TEST(PaneView, LinesLongerThanTheScreenKeepTheirRows) {
    terminal::ChildScreen screen(3, 5);
    // Eight letters on five columns: were the line to wrap, 'f' would stand at the start of row 1
    // and push the following lines down.
    show_pane_text("abcdefgh\n12345678\nxy", screen);
    EXPECT_EQ(char_at(screen, 0, 3), uint32_t('d'));
    EXPECT_EQ(char_at(screen, 1, 0), uint32_t('1'));
    EXPECT_EQ(char_at(screen, 1, 3), uint32_t('4'));
    EXPECT_EQ(char_at(screen, 2, 1), uint32_t('y'));
    EXPECT_EQ(char_at(screen, 2, 2), 0u);
}

TEST(PopupPlace, LiesOverThePaneAsTheWrappersPcScreen) {
    PaneView v;
    v.columns = 100;
    v.rows = 60;
    v.cursor = {40, 10, true};
    // Column 10 lies within the PC's 80 columns, so the left column is 0 whatever the row's text
    // is.
    EXPECT_FALSE(place_needs_text(v));
    EXPECT_EQ(pc_left_column(v, nullptr), 0);
    PopupPlace p = popup_place(v, 0);
    EXPECT_EQ(p.window.rows, 50);
    EXPECT_EQ(p.window.top, 10); // the cursor's row just below the window, the PC's 50 rows whole
    EXPECT_EQ(p.window.left, 0);
    EXPECT_EQ(p.rows, kWindowRows);
    EXPECT_EQ(pc_rows_on_pane(v, p), 50);
    EXPECT_EQ(pc_columns_on_pane(v, p), 82); // the column right of the PC's, and one for the rest

    v.rows = 20; // fewer rows than the PC's 25: its window lies at the top, all of it shown
    v.cursor = {19, 3, true};
    p = popup_place(v, 0);
    EXPECT_EQ(p.window.top, 0);
    EXPECT_EQ(p.rows, kWindowRows);
    EXPECT_EQ(pc_rows_on_pane(v, p), 20);

    // A cursor right of the PC's 80 columns: the PC's screen holds the word around it.
    v = {};
    v.columns = 200;
    v.rows = 25;
    v.cursor = {7, 125, true};
    EXPECT_TRUE(place_needs_text(v));
    EXPECT_EQ(pc_left_column(v, nullptr), 85); // the cursor in the middle
    terminal::ChildScreen cursor_row(1, 200);
    // The word fills columns 60 to 129 and so contains the cursor at 125. It begins left of column
    // 85, so the PC's screen moves left to take in its start.
    show_pane_text(std::string(60, ' ') + std::string(70, 'w'), cursor_row);
    EXPECT_EQ(pc_left_column(v, &cursor_row), 60); // the long word's start at column 0
    p = popup_place(v, 60);
    EXPECT_EQ(p.window.left, 60);
    // Counted from the pane's left edge: 60 + 82 = 142. In a pane of 141 columns the count stops
    // at the pane's width.
    EXPECT_EQ(pc_columns_on_pane(v, p), 142);
    v.columns = 141;
    EXPECT_EQ(pc_columns_on_pane(v, popup_place(v, 60)), 141);
    // 141 - 80 = 61 is the last left column at which 80 columns still fit.
    EXPECT_EQ(popup_place(v, 62).window.left, 61) << "the PC's screen within the pane";
}

TEST(PaneTyping, TypesTextLiterallyAndNamedKeysByName) {
    // "да" as CP866 bytes, an Enter key, then ';' (which must not end the tmux command).
    std::vector<uint16_t> typed = {'h', 0xA4, 0xA0, 0x1C0D, ';'};
    std::vector<TmuxCommand> c = typing_commands("%4", false, typed);
    ASSERT_EQ(c.size(), 3u);
    // Neighbouring characters go out in one command. -l keeps tmux from reading the text as key
    // names, and -- lets it begin with '-'.
    EXPECT_EQ(c[0], (TmuxCommand{"send-keys", "-t", "%4", "-l", "--", "hда"}));
    EXPECT_EQ(c[1], (TmuxCommand{"send-keys", "-t", "%4", "Enter"}));
    EXPECT_EQ(c[2], (TmuxCommand{"send-keys", "-t", "%4", "-l", "--", ";"}));

    c = typing_commands("%4", true, {'-', 'x'});
    ASSERT_EQ(c.size(), 2u);
    // Copy mode would take the keys as its own commands, so it is left before anything is typed.
    EXPECT_EQ(c[0], (TmuxCommand{"send-keys", "-t", "%4", "-X", "cancel"}));
    EXPECT_EQ(c[1], (TmuxCommand{"send-keys", "-t", "%4", "-l", "--", "-x"}));

    // With nothing to type there is no cancel either, and the pane stays in copy mode.
    EXPECT_TRUE(typing_commands("%4", true, {}).empty());
}

} // namespace
} // namespace tmux
