// VocImport run as a program: its files, its console and its exit codes.
#include "stardict_fixture.h"
#include "test_support.h"
#include "tests/support/cp866.h"
#include "tests/support/process.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace importer {
namespace {

using support::cp866;
using test::read_file;
using test::write_file;

// dictfmt adds six entries about the database to these two, so the tests count eight read and six
// skipped. "house" stands first here but "dog" in the output, since dictfmt sorts the index.
constexpr std::string_view kSource = ":house:\n  дом\n:dog:\n  собака\n";

support::ProcessResult vocimport(const std::vector<std::string>& arguments) {
    return support::run_process(VOCIMPORT_PROGRAM, arguments, {.with_errors = true});
}

std::vector<std::string> arguments(const std::string& input, const std::string& output) {
    return {input, output};
}

class VocImportProgram : public testing::Test {
  protected:
    // folder must come before base and output, whose initializers call it: members are set in the
    // order of declaration. GoogleTest makes a new fixture for each test, so each has its own
    // folder.
    support::TempFolder folder;
    std::string base = folder.file("words");
    std::string output = folder.file("words.txt");
};

TEST_F(VocImportProgram, WritesTheSourceTextAndOneSummaryLine) {
    // An ASSERT that fails inside a helper ends just the helper; this macro ends the test too.
    // With true the text is compressed into words.dict.dz.
    ASSERT_NO_FATAL_FAILURE(test::make_dictd(base, kSource, true));
    const support::ProcessResult run = vocimport(arguments(base, output));
    EXPECT_EQ(run.exit_code, 0);
    EXPECT_EQ(run.output, "Прочитано записей : 8, записано : 2, разделено на части : 0, всего "
                          "записей : 2, укорочено : 0, пропущено : 6\n")
        << "no progress counter when the output is no terminal";
    EXPECT_EQ(read_file(output),
              "dog\r\n" + cp866(u8"собака") + "\r\nhouse\r\n" + cp866(u8"дом") + "\r\n");
}

TEST_F(VocImportProgram, TurnsAStarDictDictionaryWithSynonymsIntoASourceText) {
    test::StarDictFixture dictionary(base);
    // With sametypesequence the type is given once for all words, so the data has no type byte;
    // "h" is HTML.
    dictionary.set("sametypesequence", "h");
    dictionary.add_word("colour", "<b>colour</b><br>цвет &amp; окра\u0301ска");
    dictionary.add_word("naïve", "<i>наи\u0301вный</i> \u2014 \u00ABпростой\u00BB");
    dictionary.add_word("\u4E2D\u6587", "китайский");
    // Target 0 is "colour". The synonym becomes a record of its own with that word's translation,
    // so three words and one synonym count as four read.
    dictionary.add_synonym("color", 0);
    dictionary.write();
    const support::ProcessResult run = vocimport(arguments(base + ".ifo", output));
    EXPECT_EQ(run.exit_code, 0);
    EXPECT_EQ(run.output, "Прочитано записей : 4, записано : 3, разделено на части : 0, всего "
                          "записей : 3, укорочено : 0, пропущено : 1, опущено символов : 2\n")
        << "the Chinese headword's two letters have no CP866 spelling";
    // The bold headword at the start of the data is not repeated, the stress mark U+0301
    // disappears, and the dash and the angle quotes become a hyphen and plain double quotes.
    EXPECT_EQ(read_file(output), "colour\r\n" + cp866(u8"цвет & окраска") + "\r\nnaive\r\n" +
                                     cp866(u8"наивный - \"простой\"") + "\r\ncolor\r\n" +
                                     cp866(u8"цвет & окраска") + "\r\n");
}

TEST_F(VocImportProgram, ShowsAProgressCounterOnATerminal) {
    ASSERT_NO_FATAL_FAILURE(test::make_dictd(base, kSource));
    const std::string shown = support::run_on_terminal(VOCIMPORT_PROGRAM, {base, output});
    // The terminal turns "\n" into "\r\n". The earlier states of the counter are not checked, just
    // its last one.
    EXPECT_NE(shown.find("\rОбработано записей : 8\r\n"), std::string::npos) << shown;
    EXPECT_NE(shown.find("Прочитано записей : 8, записано : 2"), std::string::npos) << shown;
}

TEST_F(VocImportProgram, TheSummarySaysWhenTheLimitWasReached) {
    test::StarDictFixture dictionary(base);
    dictionary.set("sametypesequence", "m");
    // Two words more than the limit of 65535. Numbers start at 0, so the last one written is
    // w65534, and since the importer keeps the dictionary's order that word ends the text.
    for (int i = 0; i < 65537; ++i)
        dictionary.add_word("w" + std::to_string(i), "t");
    dictionary.write();
    const support::ProcessResult run = vocimport(arguments(base, output));
    EXPECT_EQ(run.exit_code, 0);
    EXPECT_EQ(run.output, "Прочитано записей : 65537, записано : 65535, разделено на части : 0, "
                          "всего записей : 65535, укорочено : 0, "
                          "пропущено : 0, не записано сверх предела 65535 : 2\n");
    const std::string text = read_file(output);
    EXPECT_TRUE(text.ends_with("w65534\r\nt\r\n"));
}

// Transcriptions for learners by default; X-SAMPA when asked for.
TEST_F(VocImportProgram, SpellsTranscriptionsForLearnersOrByXSampa) {
    test::StarDictFixture dictionary(base);
    dictionary.set("sametypesequence", "m");
    dictionary.add_word("think", "[θɪŋk] думать");
    dictionary.write();
    for (const auto& [args, expected] :
         {std::pair{arguments(base + ".ifo", output), "[thingk]"},
          std::pair{std::vector<std::string>{"--phonetic", "x-sampa", base + ".ifo", output},
                    "[TINk]"}}) {
        const support::ProcessResult run = vocimport(args);
        EXPECT_EQ(run.exit_code, 0) << run.output;
        EXPECT_EQ(read_file(output),
                  "think\r\n" + std::string(expected) + " " + cp866(u8"думать") + "\r\n");
    }
}

TEST_F(VocImportProgram, WrongArgumentsShowTheUsage) {
    // No dictionary exists under base, so the usage must come before any complaint about the
    // input. The "ipa" case has the right number of arguments and fails on its value alone.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{}, std::vector<std::string>{base},
          std::vector<std::string>{base, output, "x"},
          std::vector<std::string>{"--phonetic", "ipa", base, output},
          std::vector<std::string>{"--phonetic", "x-sampa", base}}) {
        const support::ProcessResult run = vocimport(args);
        EXPECT_EQ(run.exit_code, 1) << args.size() << " arguments";
        EXPECT_EQ(run.output, "Формат : VocImport  [--phonetic x-sampa]  словарь  исходный_текст\n")
            << args.size() << " arguments";
    }
}

// In a case the ending stands before the beginning: ".index" and "Запись 9. Файл оборван : "
// expect that message, the input's path and then ".index".
struct FailureCase {
    std::function<void(const std::string& base)> make_input;
    std::string message_after_base; // the message ends in the base name and this
    std::string message_before_base;
    const char* what;
};

TEST_F(VocImportProgram, BadInputEndsWithAMessageAndLeavesTheOutputAlone) {
    const auto make_good = [](const std::string& b) { test::make_dictd(b, kSource, true); };
    const FailureCase cases[] = {
        {[](const std::string&) {}, "", "Файл не найден : ", "missing input"},
        {[](const std::string& b) { write_file(b, "hello"); }, "",
         "Неизвестный формат словаря : ", "unknown input"},
        {[&](const std::string& b) {
             make_good(b);
             // The good index has eight records, so the added line is record 9. It has no length
             // column and no line end.
             write_file(b + ".index", read_file(b + ".index") + "cut\tA");
         },
         ".index", "Запись 9. Файл оборван : ", "truncated index"},
        {[&](const std::string& b) {
             make_good(b);
             // The index writes numbers in base 64 with A as 0 and B as 1, so "BAAA" is 64 * 64 *
             // 64 = 262144, far past the end of this short text.
             write_file(b + ".index", read_file(b + ".index") + "far\tBAAA\tB\n");
         },
         ".dict.dz", "Запись 9. Статья за концом файла : ", "offset past the end"},
        {[&](const std::string& b) {
             make_good(b);
             const std::string dz = read_file(b + ".dict.dz");
             // A gzip stream ends in eight bytes of checksum and size; cutting ten takes two bytes
             // of the data before them as well.
             write_file(b + ".dict.dz", dz.substr(0, dz.size() - 10));
         },
         ".dict.dz", "Испорченный сжатый поток : ", "broken gzip stream"},
        {[&](const std::string& b) {
             std::filesystem::create_directory(b + ".index");
             write_file(b + ".dict", "");
         },
         ".index", "Невозможно прочитать файл : ", "an index that cannot be read"},
    };
    for (const FailureCase& c : cases) {
        // A folder for each case, so that files left by one case are not found by the next.
        support::TempFolder scratch;
        const std::string input = scratch.file("in");
        const std::string out = scratch.file("out.txt");
        ASSERT_NO_FATAL_FAILURE(c.make_input(input));
        // Some cases fail after eight good records, so the output must stay untouched until the
        // whole input has been read.
        write_file(out, "earlier text");
        const support::ProcessResult run = vocimport(arguments(input, out));
        EXPECT_EQ(run.exit_code, 1) << c.what;
        EXPECT_EQ(run.output, "" + c.message_before_base + input + c.message_after_base + "\n")
            << c.what;
        EXPECT_EQ(read_file(out), "earlier text") << c.what;
    }
}

TEST_F(VocImportProgram, RefusesToWriteOverItsOwnInput) {
    ASSERT_NO_FATAL_FAILURE(test::make_dictd(base, kSource));
    const std::string index = read_file(base + ".index");
    // The output is not the name given as input but one of the files that name stands for.
    const support::ProcessResult run = vocimport(arguments(base, base + ".index"));
    EXPECT_EQ(run.exit_code, 1);
    EXPECT_EQ(run.output, "Выходной файл совпадает с входным : " + base + ".index\n");
    EXPECT_EQ(read_file(base + ".index"), index);
}

TEST_F(VocImportProgram, AnOutputThatCannotBeMadeIsNamed) {
    ASSERT_NO_FATAL_FAILURE(test::make_dictd(base, kSource));
    const std::string unreachable = folder.file("no/such/folder.txt");
    const support::ProcessResult run = vocimport(arguments(base, unreachable));
    EXPECT_EQ(run.exit_code, 1);
    EXPECT_EQ(run.output, "Невозможно создать файл : " + unreachable + "\n");
}

TEST_F(VocImportProgram, AnInputWithoutEntriesGivesAnEmptyText) {
    // Two empty files are still a dictionary, with no entries: the run succeeds and makes an empty
    // text.
    write_file(base + ".index", "");
    write_file(base + ".dict", "");
    const support::ProcessResult run = vocimport(arguments(base, output));
    EXPECT_EQ(run.exit_code, 0);
    EXPECT_EQ(run.output, "Прочитано записей : 0, записано : 0, разделено на части : 0, всего "
                          "записей : 0, укорочено : 0, пропущено : 0\n");
    EXPECT_EQ(read_file(output), "");
}

} // namespace
} // namespace importer
