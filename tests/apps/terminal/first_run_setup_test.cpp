// The set-up of zant's first start, with the built VocImport and VocMake, a small dictd database
// (made by Debian's dictfmt) in Mueller's place, and the built sample dictionary.
#include "apps/terminal/first_run_setup.h"

#include "importer/output_version.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <unistd.h>

namespace terminal {
namespace {

namespace fs = std::filesystem;

// A file that cannot be opened gives an empty string, so a missing file shows up as a failed
// comparison. Binary mode keeps the bytes as they are.
std::string read_file(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The record count is a 16-bit number at offsets 11 and 12, low byte first: 03 00 is 3. Both bytes
// are there from a size of 13 on; anything shorter counts as 0 records.
uint16_t records_of(const fs::path& dictionary) {
    std::string bytes = read_file(dictionary);
    return bytes.size() < 13 ? 0 : uint16_t(uint8_t(bytes[11]) | uint8_t(bytes[12]) << 8);
}

// Gives each test its own drive C: folder and a freshly made three-entry database, and gathers
// what the set-up reports. A test changes `places_` or the files below `root_` first, then calls
// set_up().
class FirstRunSetup : public ::testing::Test {
  protected:
    void SetUp() override {
        // The Mueller place is a base path without extension; the database's files are that path
        // with endings such as ".dict" added.
        places_ = {root_ / "c", TOOLS_FOLDER, SAMPLE_DICTIONARY, root_ / "dictd" / "mueller7"};
        fs::create_directories(places_.drive);
        fs::create_directories(places_.mueller.parent_path());
        std::ofstream(root_ / "source.txt") << ":house:\n дом, здание\n:run:\n бежать\n"
                                            << ":water:\n вода\n";
        // dictfmt names its output after the base name in its working folder, hence the cd. The
        // paths are quoted for the shell, and the source file is already closed when the command
        // reads it.
        std::string command = "cd '" + places_.mueller.parent_path().string() +
                              "' && dictfmt -j --utf8 -s test -u test mueller7 < '" +
                              (root_ / "source.txt").string() + "' >/dev/null 2>&1";
        // A fatal failure in SetUp keeps the test's body from running, so a missing dictfmt is
        // reported here and not as a puzzling failure later.
        ASSERT_EQ(std::system(command.c_str()), 0) << "dictfmt (scripts/setup installs it)";
    }

    // The lines are cleared first, so `lines_` holds the latest call's reports and an empty list
    // means that it had nothing to say.
    std::optional<fs::path> set_up() {
        lines_.clear();
        return set_up_dictionary(
            places_,
            [&](const std::string& line, bool done) {
                lines_.push_back({line, done});
            },
            error_);
    }
    // Written without the line end that the set-up itself adds; a stamp must be understood either
    // way.
    void stamp(const std::string& text) { std::ofstream(places_.drive / kMuellerStamp) << text; }
    // Only the finished files stay in drive C:, no work folder.
    std::vector<std::string> drive_files() {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(places_.drive))
            names.push_back(entry.path().filename().string());
        // A directory is listed in no particular order, so the names are sorted to compare with a
        // fixed list.
        std::sort(names.begin(), names.end());
        return names;
    }

    // Members are initialised in the order declared: `root_` is taken from `temp_`, which must
    // come first.
    support::TempFolder temp_;
    fs::path root_ = temp_.path();
    SetupPlaces places_;
    std::vector<std::pair<std::string, bool>> lines_;
    std::string error_;
};

TEST_F(FirstRunSetup, MakesMuellerInStepsAndThenUsesItAtOnce) {
    std::optional<fs::path> made = set_up();
    ASSERT_EQ(made, places_.drive / kMuellerName) << error_;
    // One record for each of the three headwords in the source.
    EXPECT_EQ(records_of(*made), 3);
    EXPECT_EQ(read_file(places_.drive / kMuellerStamp),
              std::to_string(importer::kOutputVersion) + "\n");
    EXPECT_EQ(drive_files(), (std::vector<std::string>{kMuellerName, kMuellerStamp}));
    ASSERT_EQ(lines_.size(), 3u);
    EXPECT_EQ(lines_[0].first,
              "making MUELLER.DIC from mueller7-dict (3 entries): 1 of 2, VocImport");
    EXPECT_EQ(lines_[1].first,
              "making MUELLER.DIC from mueller7-dict (3 entries): 2 of 2, VocMake");
    EXPECT_EQ(lines_[2].first, "made MUELLER.DIC of 3 records in " + places_.drive.string() +
                                   "; later starts use it at once");
    // `done` is false for the two steps under way and true for the closing line.
    EXPECT_EQ((std::vector<bool>{lines_[0].second, lines_[1].second, lines_[2].second}),
              (std::vector<bool>{false, false, true}));

    // The second start must return the same path, report nothing and leave the file's time alone,
    // which shows that it was not written again.
    fs::file_time_type first = fs::last_write_time(*made);
    EXPECT_EQ(set_up(), made);
    EXPECT_TRUE(lines_.empty());
    EXPECT_EQ(fs::last_write_time(*made), first);
}

// The stamp beside the dictionary decides: absent, unreadable as a number or lower than the
// current version means remaking. An equal or higher one leaves the file untouched.
TEST_F(FirstRunSetup, ADictionaryOfAnOlderVocImportIsMadeAgain) {
    const struct {
        std::optional<std::string> stamp;
        bool remade;
    } cases[] = {
        {std::nullopt, true}, // made before there were stamps
        {std::to_string(importer::kOutputVersion - 1), true},
        {"garbage", true},
        {std::to_string(importer::kOutputVersion), false},
        {std::to_string(importer::kOutputVersion + 1), false}, // a later zant's: left alone
    };
    for (const auto& c : cases) {
        // The cases share one drive, so both files are reset each time. This text is long enough
        // to be read as a dictionary: its bytes 11 and 12, "io", give 28521 records, which cannot
        // be mistaken for the 3 of a remade file.
        std::ofstream(places_.drive / kMuellerName) << "an old dictionary";
        fs::remove(places_.drive / kMuellerStamp);
        if (c.stamp) stamp(*c.stamp);
        ASSERT_EQ(set_up(), places_.drive / kMuellerName) << error_;
        EXPECT_EQ(records_of(places_.drive / kMuellerName) == 3, c.remade) << c.stamp.value_or("");
        ASSERT_EQ(lines_.empty(), !c.remade) << c.stamp.value_or("");
        if (c.remade) {
            EXPECT_EQ(lines_[0].first.rfind("remaking MUELLER.DIC", 0), 0u) << lines_[0].first;
            EXPECT_EQ(read_file(places_.drive / kMuellerStamp),
                      std::to_string(importer::kOutputVersion) + "\n");
        }
    }
}

TEST_F(FirstRunSetup, WithoutMuellerTheSampleIsCopiedOnce) {
    places_.mueller = root_ / "not-installed" / "mueller7";
    std::optional<fs::path> made = set_up();
    ASSERT_EQ(made, places_.drive / kSampleName) << error_;
    EXPECT_EQ(read_file(*made), read_file(places_.sample));
    ASSERT_EQ(lines_.size(), 1u);
    EXPECT_EQ(lines_[0].first.find("using the sample dictionary WORDS.DIC (484 words)"), 0u)
        << lines_[0].first;
    EXPECT_TRUE(lines_[0].second);
    // The sample gets no stamp; the copy is the one file on the drive.
    EXPECT_EQ(drive_files(), (std::vector<std::string>{kSampleName}));

    EXPECT_EQ(set_up(), made);
    EXPECT_TRUE(lines_.empty());
}

TEST_F(FirstRunSetup, AMuellerDictionaryStaysInUseWhenThePackageIsGone) {
    // No stamp is written, which in the test above means remaking. With no database to remake it
    // from, the old dictionary is kept, in preference to the sample.
    std::ofstream(places_.drive / kMuellerName) << "made before";
    places_.mueller = root_ / "not-installed" / "mueller7";
    EXPECT_EQ(set_up(), places_.drive / kMuellerName);
    EXPECT_EQ(read_file(places_.drive / kMuellerName), "made before");
    EXPECT_TRUE(lines_.empty());
}

TEST_F(FirstRunSetup, AFailedImportSaysWhyAndFallsBackToTheSample) {
    // The rest of the database stays, so the import is still tried and fails in VocImport itself,
    // unlike the case of a package not installed.
    fs::remove(places_.mueller.string() + ".dict");
    std::optional<fs::path> made = set_up();
    ASSERT_EQ(made, places_.drive / kSampleName) << error_;
    ASSERT_EQ(lines_.size(), 3u);
    EXPECT_EQ(lines_[1].first.find("could not make MUELLER.DIC: VocImport failed: "), 0u)
        << lines_[1].first;
    EXPECT_NE(lines_[1].first.find("mueller7"), std::string::npos) << lines_[1].first;
    // Neither a partial MUELLER.DIC nor a stamp may remain, or a later start could take it for a
    // finished dictionary.
    EXPECT_EQ(drive_files(), (std::vector<std::string>{kSampleName}));
}

// Both ways are closed: the import has no program to run and the fallback no file to copy. The
// first failure is reported as a line, the last in `error_`.
TEST_F(FirstRunSetup, MissingToolsAndSampleLeaveNoDictionary) {
    places_.tools = root_ / "no-tools";
    places_.sample = root_ / "no-sample" / kSampleName;
    EXPECT_EQ(set_up(), std::nullopt);
    // at() throws when there are fewer than two lines, so the plain index in the message below it
    // is within range.
    EXPECT_NE(lines_.at(1).first.find("VocImport cannot be run (looked for at " +
                                      (places_.tools / "VocImport").string() + ")"),
              std::string::npos)
        << lines_[1].first;
    EXPECT_EQ(error_, "the sample dictionary cannot be had from " + places_.sample.string());
    EXPECT_TRUE(drive_files().empty());
}

} // namespace
} // namespace terminal
