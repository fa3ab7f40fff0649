// The window's keys are written once, in apps/window_keys.h: the README's table, the KEYS of
// zant(1) and `zant --help` give each of them in its order and nothing else, and every key an
// entry names is one that a key script (and so the fuzz target) can press.
#include "apps/script/script.h"
#include "apps/terminal/zant_help.h"
#include "apps/window_keys.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

using Entries = std::vector<std::pair<std::string, std::string>>;

Entries the_table() {
    Entries entries;
    for (const window_keys::WindowKey& key : window_keys::kWindowKeys)
        entries.emplace_back(key.name, key.action);
    return entries;
}

std::vector<std::string> lines_of(const std::string& file) {
    std::ifstream in(std::string(SOURCE_FOLDER) + "/" + file);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

std::string trimmed(const std::string& s) {
    const size_t start = s.find_first_not_of(' ');
    return start == std::string::npos ? "" : s.substr(start, s.find_last_not_of(' ') - start + 1);
}

// The rows of the README's table between its two marks, without the heading and its rule.
Entries readme_table() {
    Entries entries;
    bool inside = false;
    for (const std::string& line : lines_of("README.md")) {
        if (line.starts_with("<!-- window keys")) inside = true;
        if (line.starts_with("<!-- end of window keys")) break;
        if (!inside || !line.starts_with("| ") || line == "| key | what it does |") continue;
        const size_t bar = line.find(" | ");
        if (bar == std::string::npos || !line.ends_with(" |")) continue;
        entries.emplace_back(line.substr(2, bar - 2), line.substr(bar + 3, line.size() - bar - 5));
    }
    return entries;
}

std::string without_roff_escapes(std::string s) {
    for (size_t at; (at = s.find("\\-")) != std::string::npos;)
        s.erase(at, 1);
    return s;
}

// The KEYS section of zant(1): each `.TP`, then `.B NAME`, then what it does on one line.
Entries man_page_keys() {
    Entries entries;
    const std::vector<std::string> lines = lines_of("man/zant.1");
    size_t i = 0;
    while (i < lines.size() && lines[i] != ".SH KEYS")
        ++i;
    for (++i; i < lines.size() && !lines[i].starts_with(".SH "); ++i)
        if (lines[i].starts_with(".B ") && i + 1 < lines.size())
            entries.emplace_back(without_roff_escapes(lines[i].substr(3)),
                                 without_roff_escapes(lines[i + 1]));
    return entries;
}

constexpr size_t kActionColumn = 30;

// The keys of `zant --help`: a name at the left, what it does from a column on, continued on
// the lines below it that begin at that column.
Entries help_keys(const std::string& help, size_t& widest) {
    Entries entries;
    std::istringstream in(help);
    std::string line;
    while (std::getline(in, line) && line != "Keys in the window:") {}
    widest = 0;
    while (std::getline(in, line) && !line.empty()) {
        widest = std::max(widest, line.size());
        if (line.size() > kActionColumn &&
            line.compare(0, kActionColumn, std::string(kActionColumn, ' ')) == 0) {
            if (!entries.empty()) entries.back().second += " " + line.substr(kActionColumn);
            continue;
        }
        entries.emplace_back(trimmed(line.substr(0, kActionColumn)),
                             line.size() > kActionColumn ? line.substr(kActionColumn) : "");
    }
    return entries;
}

TEST(WindowKeys, EachEntryNamesKeysThatAKeyScriptPresses) {
    for (const window_keys::WindowKey& entry : window_keys::kWindowKeys) {
        int keys = 0;
        window_keys::for_each_key(entry, [&](std::string_view key) {
            ++keys;
            EXPECT_TRUE(script::parse_key_name(key).has_value()) << entry.name << ": " << key;
        });
        EXPECT_GT(keys, 0) << entry.name;
    }
}

TEST(WindowKeys, TheReadmesTableIsTheTable) {
    EXPECT_EQ(readme_table(), the_table());
}

TEST(WindowKeys, TheManualPagesKeysAreTheTable) {
    EXPECT_EQ(man_page_keys(), the_table());
}

TEST(WindowKeys, HelpListsTheTableWithinEightyColumns) {
    size_t widest = 0;
    EXPECT_EQ(help_keys(terminal::zant_help("/drive", "/data"), widest), the_table());
    EXPECT_LT(widest, 80u);
}

} // namespace
