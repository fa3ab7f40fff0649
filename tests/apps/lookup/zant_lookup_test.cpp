// `zant --lookup` as a user runs it: the dictionary named on the command line, in the
// configuration file, or made by the first start; a wrong configuration line named.
#include "tests/support/process.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

// The exact output for one word, which holds only for the dictionary built from WORDS_SOURCE.
constexpr char kHouse[] = "house\nдом, здание; жилище\n";

// Each test gets a fresh folder with a newly built WORDS.DIC. The program runs with its home
// there, so the user's own configuration and dictionary play no part.
class ZantLookup : public ::testing::Test {
  protected:
    void SetUp() override {
        const support::ProcessResult made = support::run_process(
            VOCMAKE_BINARY, {WORDS_SOURCE, "WORDS.DIC"}, {.directory = temp_.path()});
        ASSERT_EQ(made.exit_code, 0) << made.output;
    }
    // zant with a home, configuration and data folder of the test's own.
    support::ProcessResult zant(const std::vector<std::string>& arguments) {
        // env takes the NAME=value arguments before the program's path and sets them for that run
        // alone.
        std::vector<std::string> argv = {"HOME=" + temp_.path(),
                                         "XDG_CONFIG_HOME=" + temp_.file("config"),
                                         "XDG_DATA_HOME=" + temp_.file("data"), ZANT_BINARY};
        argv.insert(argv.end(), arguments.begin(), arguments.end());
        // Error output goes to a file of its own, so that output can be compared exactly.
        return support::run_process("env", argv, {.errors_file = temp_.file("errors")});
    }
    std::string errors() const { return temp_.read("errors"); }
    support::TempFolder temp_;
};

TEST_F(ZantLookup, TheNamedDictionaryAndAWordNotInIt) {
    support::ProcessResult got = zant({temp_.file("WORDS.DIC"), "-l", "House"});
    EXPECT_EQ(got.exit_code, 0) << errors();
    EXPECT_EQ(got.output, kHouse);
    // The name lacks its extension and is in lower case, yet WORDS.DIC is found, and the message
    // gives the file's real name.
    got = zant({temp_.file("words"), "--lookup", "house", "nosuchword"});
    EXPECT_EQ(got.exit_code, 1);
    EXPECT_EQ(got.output, kHouse);
    EXPECT_EQ(errors(), "zant: nosuchword: not in " + temp_.file("WORDS.DIC") + "\n");
}

TEST_F(ZantLookup, TheConfigurationsDictionaryAndAWrongLine) {
    std::filesystem::create_directories(temp_.file("config/zant"));
    // The ~ stands for HOME, which is the test's folder, where SetUp put WORDS.DIC.
    temp_.write("config/zant/config", "# mine\ndictionary = ~/WORDS.DIC\n");
    support::ProcessResult got = zant({"-l", "house"});
    EXPECT_EQ(got.exit_code, 0) << errors();
    EXPECT_EQ(got.output, kHouse);
    temp_.write("config/zant/config", "dictionary = ~/WORDS.DIC\nhotkey F12\n");
    got = zant({"-l", "house"});
    EXPECT_EQ(got.exit_code, 1);
    EXPECT_EQ(got.output, "");
    // rfind from position 0 matches only at the start, so the rest of the message is left open.
    EXPECT_EQ(errors().rfind("zant: " + temp_.file("config/zant/config") + ":2: not a setting", 0),
              0u)
        << errors();
}

// With no dictionary named and no configuration written, the WORDS.DIC from SetUp goes unused; the
// program makes one and reports the data folder on the error output, still with exit code 0.
TEST_F(ZantLookup, TheFirstStartMakesTheDictionaryFirst) {
    const support::ProcessResult got = zant({"-l", "house"});
    EXPECT_EQ(got.exit_code, 0) << errors();
    EXPECT_EQ(got.output.rfind("house\n", 0), 0u) << got.output;
    EXPECT_NE(errors().find(temp_.file("data/zant")), std::string::npos) << errors();
}

TEST_F(ZantLookup, NoWordIsAWrongCall) {
    const support::ProcessResult got = zant({"-l"});
    // A wrong call gives 2, unlike the 1 for a word not found.
    EXPECT_EQ(got.exit_code, 2);
    EXPECT_NE(errors().find("zant: -l needs a word"), std::string::npos) << errors();
}

} // namespace
