// Each manual page renders without a warning from man and its formatter, and holds what a reader
// looks for: the sections, the format's limits, and for zant the keys of the window.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <sys/wait.h>

namespace {

const char* const kPages[] = {"zant", "VocMake", "VocJoin", "VocList", "VocImport"};
constexpr int kUnbroken = 1000; // columns enough that no paragraph is broken into lines

// What `command` writes to standard output, and its exit status.
std::string output_of(const std::string& command, int& status) {
    std::string out;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return out;
    char buffer[4096];
    for (size_t got; (got = fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        out.append(buffer, got);
    status = pclose(pipe);
    return out;
}

// The page rendered for a terminal of `width` columns, through `redirection`.
std::string man(const std::string& page, const std::string& redirection, int& status,
                int width = 80) {
    return output_of("env LC_ALL=C.UTF-8 MANWIDTH=" + std::to_string(width) +
                         " man --warnings -l '" + std::string(MAN_FOLDER) + "/" + page + ".1' " +
                         redirection,
                     status);
}

TEST(ManPages, RenderWithoutWarnings) {
    for (const char* page : kPages) {
        int status = -1;
        std::string warnings = man(page, "2>&1 >/dev/null", status);
        EXPECT_EQ(status, 0) << page;
        EXPECT_EQ(warnings, "") << page;
    }
}

TEST(ManPages, HoldTheSectionsAndTheFormatsLimits) {
    const char* const wanted[] = {"NAME",          "SYNOPSIS", "DESCRIPTION", "FILES",
                                  "EXIT STATUS",   "EXAMPLES", "LIMITS",      "65535",
                                  "40 characters", "512 bytes"};
    for (const char* page : kPages) {
        int status = -1;
        std::string text = man(page, "2>/dev/null | col -bx", status, kUnbroken);
        ASSERT_EQ(status, 0) << page;
        EXPECT_NE(text.find(std::string("\n       ") + page + " "), std::string::npos)
            << page << " names itself in its synopsis:\n"
            << text;
        for (const char* w : wanted)
            EXPECT_NE(text.find(w), std::string::npos) << page << " lacks " << w;
        EXPECT_NE(text.find("zant " ZANT_VERSION " "), std::string::npos)
            << page << " is not of this version";
    }
}

TEST(ManPages, ZantsPageGivesTheKeysOfTheWindow) {
    int status = -1;
    std::string text = man("zant", "2>/dev/null | col -bx", status, kUnbroken);
    ASSERT_EQ(status, 0);
    for (const char* key : {"KEYS", "Alt-Space", "PgUp", "Tab", "Ctrl-J", "F6", "Ctrl-L", "Ctrl-D",
                            "Esc", "--hotkey", "XDG_DATA_HOME", "mueller7-dict", "ENVIRONMENT",
                            "XDG_CONFIG_HOME", "--lookup", "KEY SCRIPTS", "tone?"})
        EXPECT_NE(text.find(key), std::string::npos) << "zant(1) lacks " << key;
}

} // namespace
