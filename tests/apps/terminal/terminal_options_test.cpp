/*
 * Checks how parse_terminal_options turns a list of arguments, without the program's name, into a
 * TerminalOptions, and which message it leaves when it returns false. Each test hands over a
 * literal list and looks at the fields it concerns. The order of arguments matters throughout:
 * "--" and the lookup option both end the reading of options, and what follows is kept as it
 * stands. The last test covers default_command, which takes the shell from the environment.
 */
#include "apps/terminal/terminal_options.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace terminal {
namespace {

// Values are given in both forms, as the next argument and after "=". The first "--" ends the
// options and is dropped; the second belongs to the command, which is therefore vim, --, -x. The
// "~" in the dictionary's name is kept unexpanded.
TEST(TerminalOptions, DictionaryDriveHotkeyAndCommand) {
    TerminalOptions o;
    std::string error;
    ASSERT_TRUE(parse_terminal_options(
        {"--hotkey", "F12", "--drive=/tmp/d", "~/dicts/m.dic", "--", "vim", "--", "-x"}, o, error))
        << error;
    EXPECT_EQ(o.dictionary, "~/dicts/m.dic");
    EXPECT_EQ(o.drive, "/tmp/d");
    EXPECT_EQ(o.hotkey, TerminalKey::of(NamedKey::f12));
    EXPECT_EQ(o.command, (std::vector<std::string>{"vim", "--", "-x"}));
    EXPECT_FALSE(o.help);
    EXPECT_TRUE(o.eight_bit_alt);
}

// Once "-l" is read, "--help" is a word to look up and leaves o.help false.
TEST(TerminalOptions, EveryArgumentAfterLookupIsAWord) {
    TerminalOptions o;
    std::string error;
    ASSERT_TRUE(
        parse_terminal_options({"--drive", "/d", "m.dic", "-l", "house", "--help", "-x"}, o, error))
        << error;
    EXPECT_EQ(o.dictionary, "m.dic");
    EXPECT_EQ(o.words, (std::vector<std::string>{"house", "--help", "-x"}));
    EXPECT_FALSE(o.help);
    EXPECT_TRUE(o.command.empty());
}

TEST(TerminalOptions, KeepNbspTurnsOffTheEightBitAlt) {
    TerminalOptions o;
    std::string error;
    ASSERT_TRUE(parse_terminal_options({"--keep-nbsp", "--", "vim"}, o, error)) << error;
    EXPECT_FALSE(o.eight_bit_alt);
}

TEST(TerminalOptions, TmuxTakesAPaneAndTheBindingTheOtherOptions) {
    TerminalOptions o;
    std::string error;
    ASSERT_TRUE(parse_terminal_options({"--drive", "/d", "--tmux=%3", "--tmux-view", "3.3a 80 25",
                                        "--tmux-popup", "85", "--tmux-text", "/s/%3-9", "w.dic"},
                                       o, error))
        << error;
    EXPECT_EQ(o.tmux_pane, "%3");
    EXPECT_EQ(o.tmux_view, "3.3a 80 25");
    EXPECT_EQ(o.tmux_popup_left, 85);
    EXPECT_EQ(o.tmux_text, "/s/%3-9");
    EXPECT_EQ(o.dictionary, "w.dic");
    EXPECT_FALSE(o.tmux_binding);
    // The same object is parsed into again, so fields from the first call may still be set; just
    // the new flag is checked.
    ASSERT_TRUE(parse_terminal_options({"--hotkey", "F12", "--tmux-binding"}, o, error));
    EXPECT_TRUE(o.tmux_binding);
    EXPECT_FALSE(parse_terminal_options({"--tmux"}, o, error));
    EXPECT_EQ(error, "--tmux needs a value");
    // A negative number, a word and a number of five digits are each refused, where 85 was taken
    // above.
    for (const char* bad : {"-1", "x", "12345"})
        EXPECT_FALSE(parse_terminal_options({"--tmux", "%3", "--tmux-popup", bad}, o, error))
            << bad;
}

// A missing dictionary or hotkey is an empty optional, not an empty value. The command stays empty
// too: the parser does not put the shell there itself.
TEST(TerminalOptions, NothingGivenMeansNoDictionaryAndTheShell) {
    TerminalOptions o;
    std::string error;
    ASSERT_TRUE(parse_terminal_options({}, o, error));
    EXPECT_FALSE(o.dictionary.has_value());
    EXPECT_FALSE(o.hotkey.has_value());
    EXPECT_TRUE(o.command.empty());
}

// A key can be refused for two reasons in this table: "x" is a plain character and "Esc" is a
// named key, yet both give the same "not a key" message.
TEST(TerminalOptions, MistakesAreNamed) {
    const struct {
        std::vector<std::string> arguments;
        const char* error;
    } cases[] = {
        {{"--hotkey"}, "--hotkey needs a value"},
        {{"--drive="}, "--drive needs a value"},
        {{"--hotkey", "x"}, "--hotkey x: not a key"},
        {{"--hotkey", "Esc"}, "--hotkey Esc: not a key"},
        {{"--colour"}, "unknown option --colour"},
        {{"a.dic", "b.dic"}, "one dictionary only"},
        {{"a.dic", "--"}, "no command after --"},
        {{"a.dic", "--lookup"}, "--lookup needs a word"},
    };
    for (const auto& c : cases) {
        TerminalOptions o;
        std::string error;
        EXPECT_FALSE(parse_terminal_options(c.arguments, o, error)) << c.error;
        // rfind with position 0 matches at the start alone, so a message may go on after the
        // expected text.
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << error;
    }
}

// A dictionary before "--version" does not hide it, but "--" does: in the last case both flags
// stay false.
TEST(TerminalOptions, HelpAndVersionAreAskedForBeforeTheCommandOnly) {
    const struct {
        std::vector<std::string> arguments;
        bool help, version;
    } cases[] = {
        {{"--help"}, true, false},
        {{"-h"}, true, false},
        {{"--version"}, false, true},
        {{"words", "--version"}, false, true},
        {{"--", "vim", "--version"}, false, false}, // the command's own option
    };
    for (const auto& c : cases) {
        TerminalOptions o;
        std::string error;
        ASSERT_TRUE(parse_terminal_options(c.arguments, o, error)) << error;
        EXPECT_EQ(o.help, c.help) << c.arguments.back();
        EXPECT_EQ(o.version, c.version) << c.arguments.back();
    }
}

TEST(TerminalOptions, TheDefaultCommandIsTheUsersShell) {
    const char* saved = std::getenv("SHELL");
    // The value is copied because setenv and unsetenv may invalidate the pointer that getenv
    // returned.
    std::string keep = saved ? saved : "";
    setenv("SHELL", "/bin/zsh", 1);
    EXPECT_EQ(default_command(), std::vector<std::string>{"/bin/zsh"});
    unsetenv("SHELL");
    EXPECT_EQ(default_command(), std::vector<std::string>{"/bin/sh"});
    // A null pointer means SHELL was not set before, and then it is left unset, as the test has
    // just made it.
    if (saved) setenv("SHELL", keep.c_str(), 1);
}

} // namespace
} // namespace terminal
