/*
 * Checks the way from a configuration file to the options in force: config_file_path finds the
 * file, read_config turns its lines into a ZantConfig or names the wrong line, and apply_config
 * fills a TerminalOptions from it. The order matters in the last step: the command line is parsed
 * first, and the configuration then fills in what was not given. HOME and XDG_CONFIG_HOME are set
 * by the tests that depend on them, so the results do not hang on the user's own environment.
 */
#include "apps/terminal/zant_config.h"
#include "tests/support/environment_variable.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace terminal {
namespace {

using Environment = support::EnvironmentVariable;

TEST(ZantConfig, TheFileFollowsXdgConfigHome) {
    Environment home("HOME", "/home/u");
    {
        Environment xdg("XDG_CONFIG_HOME", "/etc/xdg-u");
        EXPECT_EQ(config_file_path(), "/etc/xdg-u/zant/config");
    }
    // An empty or relative XDG_CONFIG_HOME is treated as if it were not set, as the XDG rules ask,
    // and the path falls back to .config under HOME.
    for (const char* unusable : {"", "relative/cfg"}) {
        Environment xdg("XDG_CONFIG_HOME", unusable);
        EXPECT_EQ(config_file_path(), "/home/u/.config/zant/config") << unusable;
    }
    Environment xdg("XDG_CONFIG_HOME", nullptr);
    EXPECT_EQ(config_file_path(), "/home/u/.config/zant/config");
}

TEST(ZantConfig, EverySettingIsReadAndAMissingFileHoldsNone) {
    support::TempFolder t;
    Environment home("HOME", "/home/u");
    // The lines vary on purpose: spaces around a name or value and the CR of a DOS line end are
    // dropped, while the space inside "/var/zant c" stays. The "~" is expanded from HOME here,
    // which parse_terminal_options does not do.
    t.write("config", "# zant\n"
                      "\n"
                      "hotkey = F12\n"
                      "  dictionary=~/dicts/mine.dic  \r\n"
                      "drive = /var/zant c\n"
                      "keep-nbsp = yes\n");
    ZantConfig c;
    std::string error;
    ASSERT_TRUE(read_config(t.file("config"), c, error)) << error;
    EXPECT_EQ(c.hotkey, "F12");
    EXPECT_EQ(c.dictionary, "/home/u/dicts/mine.dic");
    EXPECT_EQ(c.drive, "/var/zant c");
    EXPECT_EQ(c.keep_nbsp, true);

    ZantConfig none;
    // A missing file is no error, as a user need not have one.
    EXPECT_TRUE(read_config(t.file("missing"), none, error));
    EXPECT_FALSE(none.hotkey || none.dictionary || none.drive || none.keep_nbsp);
}

TEST(ZantConfig, AWrongLineIsNamedByItsNumber) {
    const struct {
        const char* text;
        const char* error; // after "FILE:"
    } cases[] = {
        {"hotkey F12\n",
         "1: not a setting (NAME = VALUE, of hotkey, dictionary, drive, keep-nbsp)"},
        {"# a\nhotky = F12\n", "2: unknown setting \"hotky\""},
        {"\n\nhotkey = Esc\n", "3: hotkey Esc: not a key zant can take"},
        {"keep-nbsp = maybe\n", "1: keep-nbsp maybe: not yes or no"},
        {"drive =\n", "1: \"drive\" has no value"},
        {"drive = /a\ndrive = /b\n", "2: \"drive\" is set twice"},
    };
    for (const auto& c : cases) {
        support::TempFolder t;
        t.write("config", c.text);
        ZantConfig config;
        std::string error;
        EXPECT_FALSE(read_config(t.file("config"), config, error)) << c.text;
        // The message must start with the file's path, a colon and the line number; more text may
        // follow.
        EXPECT_EQ(error.rfind(t.file("config") + ":" + c.error, 0), 0u) << error;
    }
    support::TempFolder t;
    ZantConfig config;
    std::string error;
    // Unlike a missing file, one that is there but cannot be read is an error, and no line number
    // is given.
    EXPECT_FALSE(read_config(t.path(), config, error)); // a folder in the file's place
    EXPECT_EQ(error.rfind("cannot read " + t.path(), 0), 0u) << error;
}

TEST(ZantConfig, TheCommandLineWins) {
    ZantConfig config{"F12", "/d/mine.dic", "/drive", true};
    TerminalOptions given;
    std::string error;
    ASSERT_TRUE(
        parse_terminal_options({"--hotkey", "Alt-z", "words", "--drive", "/c"}, given, error));
    // The hotkey, dictionary and drive were given, so the configuration's own values for them are
    // passed over.
    apply_config(config, given);
    EXPECT_EQ(given.hotkey_name, "Alt-z");
    EXPECT_EQ(given.dictionary, "words");
    EXPECT_EQ(given.drive, "/c");
    EXPECT_FALSE(given.eight_bit_alt); // keep-nbsp has no opposite on the command line

    TerminalOptions none;
    apply_config(config, none);
    // The configuration holds the hotkey as text; apply_config turns "F12" into the key itself.
    EXPECT_EQ(none.hotkey, TerminalKey::of(NamedKey::f12));
    EXPECT_EQ(none.dictionary, "/d/mine.dic");
    EXPECT_EQ(none.drive, "/drive");
    EXPECT_FALSE(none.eight_bit_alt);

    TerminalOptions keep;
    // A keep_nbsp of false leaves eight_bit_alt at its default of true, and the empty settings
    // leave the options unset.
    apply_config(ZantConfig{{}, {}, {}, false}, keep);
    EXPECT_TRUE(keep.eight_bit_alt);
    EXPECT_FALSE(keep.hotkey || keep.dictionary || keep.drive);
}

} // namespace
} // namespace terminal
