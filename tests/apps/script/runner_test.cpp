// Whole key scripts through the runner: what they print, and the line named when a step fails.
#include "apps/script/script_runner.h"
#include "tests/support/process.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

namespace fs = std::filesystem;

// The box-drawing character takes several bytes in UTF-8, so the std::string constructor that
// repeats one char would not do. A count of zero gives an empty string.
std::string repeat(const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i)
        out += s;
    return out;
}

// Gives each test a temporary folder of its own, which serves as the program's drive and holds a
// freshly built WORDS dictionary. run leaves the output in out_ and err_, and lines splits out_
// for the checks.
class Runner : public testing::Test {
  protected:
    void SetUp() override {
        fs::copy_file(fs::path(ZANT_SCRIPT_DATA) / "words.txt", drive_ / "words.txt");
        // The tool runs inside the folder, so the relative names words.txt and WORDS refer to
        // files there.
        const support::ProcessResult made = support::run_process(
            ZANT_VOCMAKE, {"words.txt", "WORDS"}, {.directory = folder_.path()});
        // A failed build ends the test here and shows the tool's own output, before a script can
        // fail for want of a dictionary.
        ASSERT_EQ(made.exit_code, 0) << made.output;
    }
    // Runs the script (written beside the data, so that `text page.txt` is found).
    int run(const std::string& script) {
        fs::path path = drive_ / "test.zks";
        // The temporary stream closes at the end of this statement, so the script is on disk
        // before script_main opens it.
        std::ofstream(path) << script;
        // Overwriting lets one test call run more than once.
        fs::copy_file(fs::path(ZANT_SCRIPT_DATA) / "page.txt", drive_ / "page.txt",
                      fs::copy_options::overwrite_existing);
        // Both streams belong to the fixture, so the text of an earlier run has to be cleared.
        out_.str("");
        err_.str("");
        return script::script_main({"--script", path.string(), "--drive", drive_.string()}, out_,
                                   err_);
    }
    std::vector<std::string> lines() {
        std::vector<std::string> result;
        std::istringstream in(out_.str());
        // getline drops the line ends, and the newline that closes the output adds no empty line
        // to the result.
        for (std::string line; std::getline(in, line);)
            result.push_back(line);
        return result;
    }
    // Screen rows are padded with blanks to the full width; this removes them so that a row can be
    // compared with its bare text.
    static std::string trimmed(std::string line) {
        while (!line.empty() && line.back() == ' ')
            line.pop_back();
        return line;
    }
    // Has to stay above drive_, whose initializer reads the folder's path.
    support::TempFolder folder_;
    fs::path drive_ = folder_.path();
    std::ostringstream out_, err_;
};

TEST_F(Runner, PrintsWhatTheStepsAskFor) {
    std::ifstream in(fs::path(ZANT_SCRIPT_DATA) / "session.zks");
    std::stringstream script;
    script << in.rdbuf();
    ASSERT_EQ(run(script.str()), 0) << err_.str();
    // Screen row r is out[2 + r]: out[3] is the top of the frames, out[6] the third list row, and
    // out[17] row 15, the first below the window. The three queries follow from out[27].
    std::vector<std::string> out = lines();
    // start: the banner and the message; screen: 25 rows of 80 columns; then the queries.
    ASSERT_EQ(out.size(), 2u + 25u + 1u + 1u + 1u);
    EXPECT_EQ(out[0], "ZANT 3.2 - англо-русский словарь в памяти");
    EXPECT_EQ(out[1], "ZANT загружен, для вызова нажмите Alt-пробел.");
    EXPECT_EQ(trimmed(out[2]),
              "ESC - Выход  ^D - Удалить из памяти  ^L - Загрузить словарь  Enter - Экран");
    // Panel width 7 (house and 2): the first title cut to 7, the second centred in 71 columns.
    EXPECT_EQ(out[3], "╒ Призна╕╒" + repeat("═", 28) + " Комментарий " + repeat("═", 28) + "╕");
    // The translation frame runs from column 9 to 79. Its 69 inner cells are 20 of text, counting
    // the leading blank, and 49 blanks.
    EXPECT_EQ(out[6], "│ house ││ дом, здание; жилище" + repeat(" ", 49) + "│");
    EXPECT_EQ(trimmed(out[17]), "");
    // Hidden in the window, where the loading left it.
    EXPECT_EQ(out[27], "cursor 14 0 hidden");
    EXPECT_EQ(out[28], "tree");
    EXPECT_EQ(out[29], "cursor 0 3 visible");
}

// The second start finds the program resident already, so it prints the same two lines as the
// first but ends with exit code 1. That makes four lines before the first query.
TEST_F(Runner, ReportsTonesAttributesAndExitCodes) {
    ASSERT_EQ(run("start WORDS\n"
                  "start WORDS\n"
                  "exit?\n"
                  "key Alt-Space\n"
                  "tone?\n"
                  "type q\n"
                  "tone?\n"
                  "attrs\n"),
              0)
        << err_.str();
    std::vector<std::string> out = lines();
    ASSERT_EQ(out.size(), 4u + 1u + 1u + 1u + 25u);
    EXPECT_EQ(out[4], "exit code 1");
    EXPECT_EQ(out[5], "no tone");
    // The tone starts somewhere inside a tick and ends at the fourth change of the count, so
    // either length is right.
    EXPECT_TRUE(out[6] == "tone 947 Hz 3 ticks" || out[6] == "tone 947 Hz 4 ticks") << out[6];
    // Two hex digits for each of 80 cells. The top help line has the normal colour attribute,
    // 0x30.
    EXPECT_EQ(out[7].size(), 160u);
    EXPECT_EQ(out[7].substr(0, 4), "3030");
    EXPECT_EQ(out[9].substr(0, 6), "301E1E"); // the frame, then the current headword (cat)
}

// The foreground program reads its keys in each way that DOS programs do (`reads`), and each gets
// the whole headword and the whole translation that Ctrl-Enter types, in order; no peek shows a
// key other than the one the read after it returns. A line read ends with Enter; a program that
// polls by itself lets the window open at the next tick, and one that takes its keys from the BIOS
// buffer itself finds each character there a tick after the one before.
struct Way {
    const char* name;
    const char* line_end; // what the line read gives after the text
    bool polls = false;
};

class ReadingWay : public Runner, public testing::WithParamInterface<Way> {
  protected:
    std::string script(const char* panel_key) {
        const Way& way = GetParam();
        std::string text = std::string("start WORDS\ntext page.txt\ncursor 0 3\nreads ") +
                           way.name + "\nkey Alt-Space\n";
        if (way.polls) text += "wait 1\n";
        text += panel_key;
        text += "key Ctrl-Enter\n";
        if (*way.line_end) text += "key Enter\n";
        if (way.polls) text += "wait 30\n";
        return text + "typed\n";
    }
};

TEST_P(ReadingWay, GetsTheWholeHeadwordAndTheWholeTranslation) {
    struct Typing {
        const char* panel_key;
        std::string typed;
    } typings[] = {{"", "house"}, {"key Tab\n", "дом, здание; жилище"}};
    for (const Typing& t : typings) {
        SCOPED_TRACE(t.typed);
        ASSERT_EQ(run(script(t.panel_key)), 0) << err_.str();
        std::vector<std::string> out = lines();
        ASSERT_EQ(out.size(), 3u) << out_.str(); // the banner, the message and `typed` alone
        EXPECT_EQ(out[2], t.typed + GetParam().line_end);
    }
}

INSTANTIATE_TEST_SUITE_P(Ways, ReadingWay,
                         testing::Values(Way{"16-00", ""}, Way{"16-01", ""}, Way{"16-10", ""},
                                         Way{"16-11", ""}, Way{"21-01", ""}, Way{"21-06", "", true},
                                         Way{"21-07", ""}, Way{"21-08", ""}, Way{"21-0A", "^M"},
                                         Way{"21-3F", "^M^J"}, Way{"BDA", "", true}),
                         [](const auto& info) {
                             std::string name = std::string("Way") + info.param.name;
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name;
                         });

// One script that must fail. The line counts from 1 and includes blank and comment lines; the
// complaint may be just the beginning of the message.
struct Failing {
    const char* name;
    const char* script;
    int line;
    const char* complaint;
};

// Takes run and the prepared folder from Runner and adds the parameter.
class FailingStep : public Runner, public testing::WithParamInterface<Failing> {};

TEST_P(FailingStep, NamesItsLineWithExitCodeTwo) {
    EXPECT_EQ(run(GetParam().script), 2);
    std::string expected = (drive_ / "test.zks").string() + ":" + std::to_string(GetParam().line) +
                           ": " + GetParam().complaint;
    // Compares only the beginning, in the form "path:3: unknown step 'jump'", because a complaint
    // such as "cannot read " is followed by text that the table does not give.
    EXPECT_EQ(err_.str().substr(0, expected.size()), expected);
    EXPECT_EQ(err_.str().back(), '\n');
}

// The closing lambda makes each case's name part of its test name, so the names have to be unique
// and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Table, FailingStep,
    testing::Values(Failing{"UnknownStep", "start\n\njump\n", 3, "unknown step 'jump'"},
                    Failing{"UnknownKey", "# keys\nkey Hyper-X\n", 2, "no key is named 'Hyper-X'"},
                    Failing{"MissingText", "start\ntext nothing.txt\n", 2, "cannot read "},
                    Failing{"ConfigurationAfterStart", "start\nmode 7\n", 2,
                            "the PC is built already: configure it before everything else"},
                    Failing{"StartAfterKeys", "key Esc\nstart\n", 2,
                            "start comes before the keys and the output steps"},
                    Failing{"TextAfterKeys", "key Esc\ntext page.txt\n", 2,
                            "the foreground program runs already"}),
    [](const testing::TestParamInfo<Failing>& info) { return std::string(info.param.name); });

// Runs the built program as a process of its own, so the exit code and the error stream are the
// real ones. The local run hides the fixture's method of that name.
TEST_F(Runner, ProgramExitsWithTwoOnAFailingStep) {
    fs::path script = drive_ / "bad.zks";
    std::ofstream(script) << "screen\nwait x\n";
    const support::ProcessResult run = support::run_process(
        ZANT_PROGRAM, {"--script", script.string(), "--drive", drive_.string()},
        {.errors_file = (drive_ / "err").string()});
    EXPECT_EQ(run.exit_code, 2);
    std::ifstream err(drive_ / "err");
    std::string message;
    std::getline(err, message);
    EXPECT_EQ(message, script.string() + ":2: 'wait' needs a number");
    // The first line, screen, is a good step, yet nothing is printed: the bad second line is found
    // before any step runs.
    EXPECT_EQ(run.output, "");
}

// An option without its value gives the usage line and the same exit code as a failing step.
TEST_F(Runner, UsageWithoutAScript) {
    EXPECT_EQ(script::script_main({"--script"}, out_, err_), 2);
    EXPECT_EQ(err_.str(), "usage: zant --script FILE [--drive DIR]\n");
}

} // namespace
