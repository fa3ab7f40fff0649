/*
 * Builds dictionaries by running the real VocMake in the test's folder, which is also drive C: of
 * the simulated PC, then starts ZANT there and reads the screen back as text. The session is
 * created on first use, so config_ must be complete by then. Dictionaries are made before ZANT is
 * started with their name. Text goes in as CP866 and screen rows come out as UTF-8, so expected
 * values can be written as plain literals.
 */
#include "zant_test.h"

#include "apps/script/screen_text.h"
#include "tests/support/process.h"

#include <fstream>
#include <sstream>

namespace zant_test {

namespace fs = std::filesystem;

std::string repeat(const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i)
        out += s;
    return out;
}

// The 80 columns hold four frame cells and 76 of text, so with w = 7 the translation gets 69. A
// text wider than its part is not cut and makes the row too long.
std::string list_row(const std::string& headword, int w, const std::string& translation) {
    auto width = [](const std::string& utf8) {
        int n = 0;
        for (unsigned char c : utf8)
            n += (c & 0xC0) != 0x80;
        return n;
    };
    return "│" + headword + repeat(" ", w - width(headword)) + "││" + translation +
           repeat(" ", 76 - w - width(translation)) + "│";
}

void ZantTest::SetUp() {
    config_.drives['C'] = drive_;
}

void ZantTest::TearDown() {
    // Ends the session while the folder behind its drive C: still exists.
    session_.reset();
}

void ZantTest::vocmake(const std::string& source, const std::string& name) {
    const support::ProcessResult made =
        support::run_process(ZANT_VOCMAKE, {source, name}, {.directory = folder_.path()});
    // A failed ASSERT leaves only this function; the calling test runs on without the dictionary.
    ASSERT_EQ(made.exit_code, 0) << made.output;
    fs::remove(drive_ / source);
}

void ZantTest::make_dictionary(const std::string& source, const std::string& name) {
    fs::copy_file(fs::path(ZANT_TEST_DICTIONARIES) / (source + ".txt"), drive_ / "source.txt",
                  fs::copy_options::overwrite_existing);
    vocmake("source.txt", name);
}

void ZantTest::make_dictionary(const std::vector<std::pair<std::string, std::string>>& entries,
                               const std::string& name) {
    std::string source;
    // Two lines for each record, headword then translation, each ended by CR LF.
    for (const auto& [headword, translation] : entries)
        source += cp866(headword) + "\r\n" + cp866(translation) + "\r\n";
    folder_.write("generated.txt", source);
    vocmake("generated.txt", name);
}

std::vector<uint8_t> ZantTest::read_file(const std::string& name) const {
    std::ifstream in(drive_ / name, std::ios::binary);
    // A file that cannot be opened gives an empty vector, not an error.
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

void ZantTest::write_file(const std::string& name, const std::vector<uint8_t>& bytes) const {
    std::ofstream out(drive_ / name, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

script::Session& ZantTest::session() {
    if (!session_) session_ = std::make_unique<script::Session>(config_);
    return *session_;
}

void ZantTest::start(std::string_view arguments, std::vector<std::string> lines, uint8_t cursor_row,
                     uint8_t cursor_column) {
    ASSERT_EQ(session().start_zant(arguments).outcome, platform::sim::Outcome::resident);
    for (std::string& line : lines)
        line = cp866(line);
    // Set after the installation but before the test calls run(), so the program shows these lines
    // once the steps begin.
    session().foreground().lines = std::move(lines);
    session().foreground().cursor_row = cursor_row;
    session().foreground().cursor_column = cursor_column;
}

std::string ZantTest::row(int r) {
    std::string cells;
    for (int c = 0; c < 80; ++c)
        cells.push_back(char(pc().character(r, c)));
    std::string text = script::screen_glyphs(cells);
    // Safe to trim after the conversion, since a space is a single byte in UTF-8 and never part of
    // another character.
    while (!text.empty() && text.back() == ' ')
        text.pop_back();
    return text;
}

std::string ZantTest::cells(int r, int c, int count) {
    std::string bytes;
    for (int i = 0; i < count; ++i)
        bytes.push_back(char(pc().character(r, c + i)));
    return script::screen_glyphs(bytes);
}

std::vector<uint8_t> ZantTest::attributes(int r, int c, int count) {
    std::vector<uint8_t> result;
    for (int i = 0; i < count; ++i)
        result.push_back(pc().attribute(r, c + i));
    return result;
}

// Looks at column 1, the first cell inside the frame, of rows 2 to 12. Returns -1 if no row has
// the attribute; a second one fails the test, and the last is returned.
int ZantTest::highlighted_row() {
    int found = -1;
    for (int r = 2; r <= 12; ++r) {
        if (pc().attribute(r, 1) != 0x1E) continue;
        EXPECT_EQ(found, -1) << "two rows highlighted";
        found = r;
    }
    return found;
}

std::string ZantTest::typed() {
    platform::sim::TextProgram* program = session().foreground_program();
    // Without a foreground program the result is empty, just as when nothing was typed.
    return program ? program->characters() : std::string();
}

} // namespace zant_test
