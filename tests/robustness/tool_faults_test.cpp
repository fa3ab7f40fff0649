// Faults put in the tools' way on Linux: every file held to N bytes (the write that fails after N
// bytes, a full file system), /dev/full, files without permission, read-only files, a directory
// where a file should be. Each run shows the tool's message and exit code, leaves every input as
// it was, and leaves no dictionary that passes the header check unless it is complete.
#include "dictionary/format.h"
#include "dictionary/tool_messages.h"
#include "fuzz/checks.h"
#include "fuzz/dictd_number.h"
#include "importer/messages.h"
#include "tests/robustness/tool_process.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <set>

namespace robustness {
namespace {

namespace fs = std::filesystem;
namespace message = dictionary::message;
using fuzz::bytes_of;
using fuzz::dictd_number;

const std::string kVocMake = VOCMAKE_PATH;
const std::string kVocJoin = VOCJOIN_PATH;
const std::string kVocList = VOCLIST_PATH;
const std::string kVocImport = VOCIMPORT_PATH;

// A source text of entries of varying length (w1, w2 ... with translations of up to some 60
// bytes), and the size of the work file VocMake makes of it: every record in its dictionary
// form (3 bytes of lengths, the headword, the translation).
struct Source {
    std::string text;
    uint64_t work_size = 0;
};

Source source_of(int entries, int salt) {
    Source source;
    for (int i = 1; i <= entries; ++i) {
        const std::string word = "w" + std::to_string(i * 7919 % 10007 + salt);
        const std::string translation =
            std::string(size_t(1 + (i * 31 + salt) % 60), char(0xA0 + i % 32)) + " " +
            std::to_string(i);
        source.text += word + "\r\n" + translation + "\r\n";
        source.work_size += 3 + word.size() + translation.size();
    }
    return source;
}

// The last line a failed tool wrote: its message, the file name.
std::string fatal_line(const std::string& message_cp866, const std::string& name = "") {
    return console_text(message_cp866) + name + "\n";
}

::testing::AssertionResult ended_with(const ProcessResult& run, int exit_code,
                                      const std::string& last_line) {
    if (run.exit_code == exit_code && run.output.ends_with(last_line))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "exit code " << run.exit_code << ", output:\n"
                                         << run.output << "\nexpected the end:\n"
                                         << last_line;
}

// Limits around each size that matters and spread between them.
std::vector<uint64_t> limits_around(std::vector<uint64_t> sizes, uint64_t spread_to, int steps) {
    std::set<uint64_t> limits{0, 1};
    for (uint64_t size : sizes)
        for (uint64_t near : {size - 1, size, size + 1})
            if (near <= spread_to) limits.insert(near);
    for (int step = 1; step < steps; ++step)
        limits.insert(spread_to * uint64_t(step) / uint64_t(steps));
    return {limits.begin(), limits.end()};
}

// What stood in a tool's output file before the run.
const std::string kOlderText = "an older text\r\n";

void build(const Folder& folder, const std::string& source, const std::string& dictionary) {
    ASSERT_EQ(run_tool(kVocMake, {source, dictionary}, folder.path()).exit_code, 0);
}

// VocMake with every file held to N bytes: a work file that cannot be written in full stops the
// analysis with "Мало места для рабочего файла" (an older dictionary of the name stays as it
// was); a dictionary that cannot be written in full stops with "Ошибка при создании словаря", the
// older dictionary again whole; with room for both, the dictionary is the one built without a
// limit.
TEST(WriteLimit, VocMakeReportsTheFileThatDidNotFit) {
    Folder folder;
    const Source source = source_of(300, 0);
    folder.write("SRC.TXT", source.text);
    folder.write("OLD.TXT", source_of(5, 3).text);
    build(folder, "SRC.TXT", "FULL");
    build(folder, "OLD.TXT", "OLD");
    const std::string full = folder.read("FULL.DIC");
    const std::string old = folder.read("OLD.DIC");
    const uint64_t most = std::max<uint64_t>(full.size(), source.work_size) + 10;
    for (uint64_t limit :
         limits_around({dictionary::kHeaderSize, full.size(), source.work_size}, most, 16)) {
        SCOPED_TRACE("limit " + std::to_string(limit));
        folder.write("OUT.DIC", old);
        count_fault();
        ProcessResult run =
            run_tool(kVocMake, {"SRC.TXT", "OUT"}, folder.path(), Faults{.file_size_limit = limit});
        EXPECT_EQ(folder.read("SRC.TXT"), source.text);
        if (limit < source.work_size) {
            EXPECT_TRUE(ended_with(run, 1, fatal_line(bytes_of(message::kWorkFileFull))));
            EXPECT_EQ(folder.read("OUT.DIC"), old);
        } else if (limit < full.size()) {
            EXPECT_TRUE(ended_with(run, 1, fatal_line(bytes_of(message::kDictionaryWriteError))));
            EXPECT_EQ(folder.read("OUT.DIC"), old);
        } else {
            EXPECT_TRUE(ended_with(run, 0, "Ok\n"));
            EXPECT_EQ(folder.read("OUT.DIC"), full);
        }
    }
}

// VocJoin with the new file held to N bytes: below its full size the merge stops with "Ошибка
// при создании словаря" and the earlier file of the new one's name stays whole; the inputs never
// change.
TEST(WriteLimit, VocJoinLeavesNoValidDictionaryBehind) {
    Folder folder;
    folder.write("A.TXT", source_of(200, 1).text);
    folder.write("B.TXT", source_of(150, 2).text);
    build(folder, "A.TXT", "A");
    build(folder, "B.TXT", "B");
    ASSERT_EQ(run_tool(kVocJoin, {"A", "B", "FULL"}, folder.path()).exit_code, 0);
    const std::string full = folder.read("FULL.DIC");
    const std::string a = folder.read("A.DIC"), b = folder.read("B.DIC");
    for (uint64_t limit :
         limits_around({dictionary::kHeaderSize, full.size()}, full.size() + 10, 16)) {
        SCOPED_TRACE("limit " + std::to_string(limit));
        folder.write("NEW.DIC", a);
        count_fault();
        ProcessResult run =
            run_tool(kVocJoin, {"A", "B", "NEW"}, folder.path(), Faults{.file_size_limit = limit});
        EXPECT_EQ(folder.read("A.DIC"), a);
        EXPECT_EQ(folder.read("B.DIC"), b);
        if (limit < full.size()) {
            EXPECT_TRUE(ended_with(run, 1, fatal_line(bytes_of(message::kDictionaryWriteError))));
            EXPECT_EQ(folder.read("NEW.DIC"), a);
        } else {
            EXPECT_TRUE(ended_with(run, 0, "Ok\n"));
            EXPECT_EQ(folder.read("NEW.DIC"), full);
        }
    }
}

// VocList with the text held to N bytes: below the listing's size it stops with "Ошибка
// ввода/вывода", and an earlier text of the name stays whole.
TEST(WriteLimit, VocListKeepsTheListingAsFarAsItGot) {
    Folder folder;
    folder.write("A.TXT", source_of(120, 4).text);
    build(folder, "A.TXT", "A");
    ASSERT_EQ(run_tool(kVocList, {"A", "FULL.TXT"}, folder.path()).exit_code, 0);
    const std::string full = folder.read("FULL.TXT");
    const std::string a = folder.read("A.DIC");
    for (uint64_t limit : limits_around({full.size()}, full.size() + 10, 16)) {
        SCOPED_TRACE("limit " + std::to_string(limit));
        folder.write("OUT.TXT", kOlderText);
        count_fault();
        ProcessResult run =
            run_tool(kVocList, {"A", "OUT.TXT"}, folder.path(), Faults{.file_size_limit = limit});
        EXPECT_EQ(folder.read("A.DIC"), a);
        const std::string text = folder.read("OUT.TXT");
        if (limit < full.size()) {
            EXPECT_TRUE(ended_with(run, 1, fatal_line(bytes_of(message::kIoError))));
            EXPECT_EQ(text, kOlderText);
        } else {
            EXPECT_EQ(run.exit_code, 0);
            EXPECT_EQ(text, full);
        }
    }
}

// A dictd database of `entries` words, as dictd's index and data files.
void write_dictd(const Folder& folder, const std::string& name, int entries) {
    std::string index, data;
    for (int i = 1; i <= entries; ++i) {
        const std::string definition =
            "word" + std::to_string(i) + "\n   " + std::string(size_t(i % 50 + 1), 'd') + "\n";
        index += "word" + std::to_string(i) + "\t" + dictd_number(data.size()) + "\t" +
                 dictd_number(definition.size()) + "\n";
        data += definition;
    }
    folder.write(name + ".index", index);
    folder.write(name + ".dict", data);
}

// VocImport with the text held to N bytes: below the text's size "Ошибка записи в файл : " with
// the text's name, and an earlier text of the name stays whole; the input files never change.
TEST(WriteLimit, VocImportReportsATextThatDidNotFit) {
    Folder folder;
    write_dictd(folder, "D", 150);
    ASSERT_EQ(run_tool(kVocImport, {"D", "FULL.TXT"}, folder.path()).exit_code, 0);
    const std::string full = folder.read("FULL.TXT");
    const std::string index = folder.read("D.index"), data = folder.read("D.dict");
    for (uint64_t limit : limits_around({full.size()}, full.size() + 10, 12)) {
        SCOPED_TRACE("limit " + std::to_string(limit));
        folder.write("OUT.TXT", kOlderText);
        count_fault();
        ProcessResult run =
            run_tool(kVocImport, {"D", "OUT.TXT"}, folder.path(), Faults{.file_size_limit = limit});
        EXPECT_EQ(folder.read("D.index"), index);
        EXPECT_EQ(folder.read("D.dict"), data);
        if (limit < full.size()) {
            EXPECT_TRUE(ended_with(
                run, 1, fatal_line(bytes_of(importer::message::kWriteError) + "OUT.TXT")));
            EXPECT_EQ(folder.read("OUT.TXT"), kOlderText);
        } else {
            EXPECT_EQ(run.exit_code, 0);
            EXPECT_EQ(folder.read("OUT.TXT"), full);
        }
    }
}

enum class Tool { vocmake, vocjoin, voclist, vocimport };

const std::string& program(Tool tool) {
    switch (tool) {
    case Tool::vocmake:
        return kVocMake;
    case Tool::vocjoin:
        return kVocJoin;
    case Tool::voclist:
        return kVocList;
    case Tool::vocimport:
        break;
    }
    return kVocImport;
}

// One fault arranged in a folder that holds SRC.TXT, A.DIC, B.DIC, a dictd database D and an
// older OUT.DIC, OUT.TXT and NEW.DIC; the files that the tool may change, and its last line.
struct FileFault {
    const char* name;
    Tool tool;
    std::vector<std::string> arguments;
    std::function<void(const Folder&)> arrange;
    std::string message; // CP866, the file name included
    std::set<std::string> may_change;
    bool ordinary_user = false; // the fault is a permission, which root would pass
};

void no_rights(const Folder& folder, const std::string& name) {
    fs::permissions(folder.file(name), fs::perms::none);
}
void read_only(const Folder& folder, const std::string& name) {
    fs::permissions(folder.file(name),
                    fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
}
void folder_read_only(const Folder& folder) {
    using fs::perms;
    fs::permissions(folder.path(), perms::owner_read | perms::owner_exec | perms::group_read |
                                       perms::group_exec | perms::others_read | perms::others_exec);
}
// The files as the ordinary user's own: readable and writable to it.
void open_to_everyone(const Folder& folder) {
    for (const fs::directory_entry& entry : fs::directory_iterator(folder.path()))
        fs::permissions(entry.path(), fs::perms::owner_read | fs::perms::owner_write |
                                          fs::perms::group_read | fs::perms::group_write |
                                          fs::perms::others_read | fs::perms::others_write);
}
void directory_in_place(const Folder& folder, const std::string& name) {
    fs::remove(folder.file(name));
    fs::create_directory(folder.file(name));
}
void full_device_in_place(const Folder& folder, const std::string& name) {
    fs::remove(folder.file(name));
    fs::create_symlink("/dev/full", folder.file(name));
}

std::string cp866(const std::string& constant_bytes, const std::string& name) {
    return constant_bytes + name;
}

void PrintTo(const FileFault& fault, std::ostream* out) {
    *out << fault.name;
}

class FileFaults : public testing::TestWithParam<FileFault> {};

TEST_P(FileFaults, AreReportedAndChangeNothingElse) {
    const FileFault& fault = GetParam();
    Folder folder;
    folder.write("SRC.TXT", source_of(40, 5).text);
    folder.write("OLD.TXT", source_of(3, 6).text);
    build(folder, "SRC.TXT", "A");
    build(folder, "OLD.TXT", "B");
    build(folder, "OLD.TXT", "OUT");
    build(folder, "OLD.TXT", "NEW");
    folder.write("OUT.TXT", "an older text\r\n");
    folder.write("D.index", "cat\tA\tJ\n");
    folder.write("D.dict", "cat\n   kot\n");
    std::string why_not;
    if (fault.ordinary_user && !open_to_ordinary_user(folder, why_not))
        GTEST_SKIP() << "the user nobody cannot reach the test's folder: " << why_not;
    open_to_everyone(folder);
    fault.arrange(folder);
    const auto before = folder.snapshot();
    count_fault();
    Faults faults;
    faults.ordinary_user = fault.ordinary_user;
    const ProcessResult run = run_tool(program(fault.tool), fault.arguments, folder.path(), faults);
    EXPECT_TRUE(ended_with(run, 1, fatal_line(fault.message)));
    const auto after = folder.snapshot();
    for (const auto& [name, bytes] : before) {
        if (!fault.may_change.contains(name)) {
            EXPECT_TRUE(after.contains(name) && after.at(name) == bytes) << name << " changed";
        }
    }
    for (const auto& [name, bytes] : after)
        EXPECT_TRUE(before.contains(name) || fault.may_change.contains(name)) << name << " made";
    for (const std::string& name : fault.may_change) {
        if (name.ends_with(".DIC") && after.contains(name) && after.at(name) != "<dir>") {
            EXPECT_FALSE(fuzz::passes_header_check(folder.file(name))) << name;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, FileFaults,
    testing::Values(
        // VocMake: source, dictionary.
        FileFault{"VocMakeSourceUnreadable",
                  Tool::vocmake,
                  {"SRC.TXT", "OUT"},
                  [](const Folder& f) { no_rights(f, "SRC.TXT"); },
                  cp866(bytes_of(message::kFileNotFound), "SRC.TXT"),
                  {},
                  true},
        FileFault{"VocMakeSourceIsADirectory",
                  Tool::vocmake,
                  {"SRC.TXT", "OUT"},
                  [](const Folder& f) { directory_in_place(f, "SRC.TXT"); },
                  cp866(bytes_of(message::kFileNotFound), "SRC.TXT"),
                  {}},
        // The work file goes to $TMPDIR then: it is the new dictionary that cannot be made.
        FileFault{"VocMakeFolderReadOnly",
                  Tool::vocmake,
                  {"SRC.TXT", "FRESH"},
                  [](const Folder& f) { folder_read_only(f); },
                  cp866(bytes_of(message::kCannotOpenSpaced), "FRESH.DIC"),
                  {},
                  true},
        FileFault{"VocMakeDictionaryIsADirectory",
                  Tool::vocmake,
                  {"SRC.TXT", "OUT"},
                  [](const Folder& f) { directory_in_place(f, "OUT.DIC"); },
                  cp866(bytes_of(message::kCannotOpenSpaced), "OUT.DIC"),
                  {}},
        FileFault{"VocMakeDictionaryReadOnly",
                  Tool::vocmake,
                  {"SRC.TXT", "OUT"},
                  [](const Folder& f) { read_only(f, "OUT.DIC"); },
                  cp866(bytes_of(message::kCannotOpenSpaced), "OUT.DIC"),
                  {},
                  true},
        FileFault{"VocMakeDictionaryOnAFullDisk",
                  Tool::vocmake,
                  {"SRC.TXT", "OUT"},
                  [](const Folder& f) { full_device_in_place(f, "OUT.DIC"); },
                  bytes_of(message::kDictionaryWriteError),
                  {}},
        // VocJoin: the inputs are opened for reading and writing, then the new file is made.
        FileFault{"VocJoinSecondInputUnreadable",
                  Tool::vocjoin,
                  {"A", "B", "NEW"},
                  [](const Folder& f) { no_rights(f, "B.DIC"); },
                  cp866(bytes_of(message::kCannotOpenSpaced), "B.DIC"),
                  {},
                  true},
        FileFault{"VocJoinInputIsADirectory",
                  Tool::vocjoin,
                  {"A", "B", "NEW"},
                  [](const Folder& f) { directory_in_place(f, "B.DIC"); },
                  cp866(bytes_of(message::kCannotOpenSpaced), "B.DIC"),
                  {}},
        FileFault{"VocJoinNewFileIsADirectory",
                  Tool::vocjoin,
                  {"A", "B", "NEW"},
                  [](const Folder& f) { directory_in_place(f, "NEW.DIC"); },
                  cp866(bytes_of(message::kCannotOpenSpaced), "NEW.DIC"),
                  {}},
        FileFault{"VocJoinNewFileReadOnly",
                  Tool::vocjoin,
                  {"A", "B", "NEW"},
                  [](const Folder& f) { read_only(f, "NEW.DIC"); },
                  cp866(bytes_of(message::kCannotOpenSpaced), "NEW.DIC"),
                  {},
                  true},
        FileFault{"VocJoinNewFileOnAFullDisk",
                  Tool::vocjoin,
                  {"A", "B", "NEW"},
                  [](const Folder& f) { full_device_in_place(f, "NEW.DIC"); },
                  bytes_of(message::kDictionaryWriteError),
                  {}},
        FileFault{"VocJoinNewFileIsAnInput",
                  Tool::vocjoin,
                  {"A", "B", "A"},
                  [](const Folder&) {},
                  cp866(bytes_of(message::kOutputIsInput), "A.DIC"),
                  {}},
        // VocList: the dictionary is opened for reading and writing, then the text is made.
        FileFault{"VocListDictionaryIsADirectory",
                  Tool::voclist,
                  {"A", "OUT.TXT"},
                  [](const Folder& f) { directory_in_place(f, "A.DIC"); },
                  cp866(bytes_of(message::kCannotOpen), "A.DIC"),
                  {}},
        FileFault{"VocListTextIsADirectory",
                  Tool::voclist,
                  {"A", "OUT.TXT"},
                  [](const Folder& f) { directory_in_place(f, "OUT.TXT"); },
                  cp866(bytes_of(message::kCannotOpen), "OUT.TXT"),
                  {}},
        FileFault{"VocListTextReadOnly",
                  Tool::voclist,
                  {"A", "OUT.TXT"},
                  [](const Folder& f) { read_only(f, "OUT.TXT"); },
                  cp866(bytes_of(message::kCannotOpen), "OUT.TXT"),
                  {},
                  true},
        FileFault{"VocListTextOnAFullDisk",
                  Tool::voclist,
                  {"A", "OUT.TXT"},
                  [](const Folder& f) { full_device_in_place(f, "OUT.TXT"); },
                  bytes_of(message::kIoError),
                  {}},
        // VocImport reads the whole input before it makes the text.
        FileFault{"VocImportIndexUnreadable",
                  Tool::vocimport,
                  {"D", "OUT.TXT"},
                  [](const Folder& f) { no_rights(f, "D.index"); },
                  cp866(bytes_of(importer::message::kCannotRead), "D.index"),
                  {},
                  true},
        FileFault{"VocImportTextIsADirectory",
                  Tool::vocimport,
                  {"D", "OUT.TXT"},
                  [](const Folder& f) { directory_in_place(f, "OUT.TXT"); },
                  cp866(bytes_of(importer::message::kCannotCreate), "OUT.TXT"),
                  {}},
        FileFault{"VocImportTextReadOnly",
                  Tool::vocimport,
                  {"D", "OUT.TXT"},
                  [](const Folder& f) { read_only(f, "OUT.TXT"); },
                  cp866(bytes_of(importer::message::kCannotCreate), "OUT.TXT"),
                  {},
                  true},
        FileFault{"VocImportTextOnAFullDisk",
                  Tool::vocimport,
                  {"D", "OUT.TXT"},
                  [](const Folder& f) { full_device_in_place(f, "OUT.TXT"); },
                  cp866(bytes_of(importer::message::kWriteError), "OUT.TXT"),
                  {}}),
    [](const testing::TestParamInfo<FileFault>& info) { return std::string(info.param.name); });

} // namespace
} // namespace robustness
