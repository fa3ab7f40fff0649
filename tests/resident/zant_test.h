// The fixture of ZANT's tests: a drive folder of its own with dictionaries built by VocMake from
// the sources in dictionaries/, and a session on a fresh simulated PC (ZANT as C:\ZANT.EXE, a
// foreground program, steps run at the PC's keyboard waits).
#pragma once

#include "apps/script/session.h"
#include "platform/sim/machine.h"
#include "tests/support/cp866.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace zant_test {

class ZantTest : public testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    // Builds NAME.DIC in the drive from dictionaries/SOURCE.txt.
    void make_dictionary(const std::string& source, const std::string& name);
    // Builds NAME.DIC in the drive from entries (UTF-8), e.g. generated ones.
    void make_dictionary(const std::vector<std::pair<std::string, std::string>>& entries,
                         const std::string& name);
    std::vector<uint8_t> read_file(const std::string& name) const;
    void write_file(const std::string& name, const std::vector<uint8_t>& bytes) const;

    // The session, built on first use with `config_` (drive C: is the test's folder).
    script::Session& session();
    platform::sim::Machine& pc() { return session().machine(); }
    // ZANT installed with this command tail, over a foreground program showing `lines`.
    void start(std::string_view arguments, std::vector<std::string> lines = {},
               uint8_t cursor_row = 0, uint8_t cursor_column = 0);

    // A row of the screen as UTF-8, trailing spaces removed.
    std::string row(int r);
    // `count` cells of row r from column c as UTF-8.
    std::string cells(int r, int c, int count);
    // The attribute bytes of `count` cells from (r, c).
    std::vector<uint8_t> attributes(int r, int c, int count);
    // What the foreground program received, CP866.
    std::string typed();
    resident::Zant& zant() { return *session().zant(); }
    // The record the list highlights, by the attribute of its row.
    int highlighted_row();

    support::TempFolder folder_;
    std::filesystem::path drive_ = folder_.path();
    platform::sim::MachineConfig config_;

  private:
    // Builds NAME.DIC from the source file in the drive, which then goes.
    void vocmake(const std::string& source, const std::string& name);

    std::unique_ptr<script::Session> session_;
};

using support::cp866;

std::string repeat(const std::string& s, int n);
// A list row as the window shows it: frame, headword line of width w, two frames, translation
// line, frame. The texts include the display lines' first cell (a space unless scrolled).
std::string list_row(const std::string& headword, int w, const std::string& translation);

} // namespace zant_test
