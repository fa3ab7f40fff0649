/*
 * Checks the text that the console tools show and take: CP866 bytes turned into UTF-8 for output,
 * and UTF-8 arguments turned into CP866. It also checks how run_tool ends a program that succeeds,
 * meets a fatal error or runs out of memory. Those programs run in a forked child whose standard
 * output and error share one pipe, so a test sees the text in the order it was written, together
 * with the exit code.
 */
#include "dictionary/argument_text.h"
#include "dictionary/console.h"
#include "dictionary/host_file.h"
#include "dictionary/tool_messages.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <new>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace dictionary {
namespace {

std::string str(const uint8_t* bytes, size_t length) {
    return std::string(reinterpret_cast<const char*>(bytes), length);
}

// The letters and the box character become multi-byte UTF-8, while 07, 0D, 0A and 7F come through
// as the same single bytes.
TEST(ConsoleText, Cp866BecomesUtf8AndControlsStay) {
    const uint8_t bytes[] = {0x07, 0x8E, 0xAA, 0x0D, 0x0A, 0xF0, 0xB0, 0x7F};
    EXPECT_EQ(console::to_utf8(bytes, sizeof bytes), "\x07Ок\r\nЁ░\x7f");
}

TEST(ConsoleText, MessageConstantsReadBackAsTheirText) {
    EXPECT_EQ(console::to_utf8(message::kIoError.data(), message::kIoError.size()),
              "Ошибка ввода/вывода");
    EXPECT_EQ(console::to_utf8(message::kRecordsDone.data(), message::kRecordsDone.size()),
              "\rОбработано записей : ");
}

// Runs `body` in a child with standard output and error into a pipe; gives what came through it
// and the exit code.
template <typename Body> std::pair<std::string, int> run_child(Body body) {
    int pipe_ends[2];
    EXPECT_EQ(pipe(pipe_ends), 0);
    // Text still in the buffer would be copied by fork, and the child could then write it into the
    // pipe as if it were its own output.
    std::fflush(stdout);
    pid_t child = fork();
    if (child == 0) {
        dup2(pipe_ends[1], 1);
        dup2(pipe_ends[1], 2);
        close(pipe_ends[0]);
        body();
        // Ends the child here; otherwise it would return into the test and run the remaining tests
        // a second time. _Exit does not flush stdio, so a body that prints through it must flush
        // first.
        std::_Exit(0);
    }
    // The parent must give up its writing end, or read would never see the end of the output.
    // Reading to that end before waitpid keeps a child with much output from blocking on a full
    // pipe.
    close(pipe_ends[1]);
    std::string output;
    char buffer[256];
    ssize_t got;
    while ((got = read(pipe_ends[0], buffer, sizeof buffer)) > 0)
        output.append(buffer, size_t(got));
    close(pipe_ends[0]);
    int status = 0;
    waitpid(child, &status, 0);
    return {output, WIFEXITED(status) ? WEXITSTATUS(status) : -1};
}

// The programs that run_tool runs below: one that ends well, one with a fatal error, one whose
// allocation fails.
int says_ok(int, char**) {
    console::write_line(message::kOk);
    return 0;
}
// There is no return statement because fatal_error does not come back to its caller. The name
// given to it follows the message after a colon.
int cannot_open(int, char**) {
    console::write_line(message::kOk);
    console::fatal_error(message::kCannotOpen, "WORDS.DIC");
}
int runs_out_of_memory(int, char**) {
    console::write_line(message::kOk);
    throw std::bad_alloc();
}

// Off a terminal there is no bell; the message follows what went to standard output before it.
TEST(RunTool, ReportsAFatalErrorOrAFailedAllocationAfterTheOutputWithExitCodeOne) {
    const struct {
        int (*program)(int, char**);
        std::string output;
        int exit_code;
    } cases[] = {
        {says_ok, "Ok\n", 0},
        {cannot_open, "Ok\nНевозможно открыть файл:WORDS.DIC\n", 1},
        {runs_out_of_memory, "Ok\nНе хватает памяти\n", 1},
    };
    // Comparing the whole output also fails when the error message gets ahead of the "Ok" line.
    for (const auto& c : cases) {
        auto [output, code] = run_child([&] {
            int exit_code = console::run_tool(c.program, 0, nullptr);
            std::fflush(stdout); // as the end of main would
            std::_Exit(exit_code);
        });
        EXPECT_EQ(output, c.output);
        EXPECT_EQ(code, c.exit_code) << c.output;
    }
}

TEST(RunTool, AFatalErrorLeavesAFileBeingWrittenAsFarAsItGot) {
    support::TempFolder folder;
    // The inner lambda must convert to a plain function pointer and so cannot capture; a static
    // can be used without a capture. It is assigned separately so that a repeated test takes the
    // new folder's path.
    static std::string name;
    name = folder.file("partial");
    auto [output, code] = run_child([] {
        std::_Exit(console::run_tool(
            [](int, char**) -> int {
                HostFile file;
                file.open(name.c_str(), OpenMode::create);
                file.write("partial", 7);
                console::fatal_error(message::kIoError);
            },
            0, nullptr));
    });
    EXPECT_EQ(code, 1);
    EXPECT_EQ(output, "Ошибка ввода/вывода\n");
    HostFile file;
    ASSERT_TRUE(file.open(name.c_str(), OpenMode::read_only));
    uint32_t length = 0;
    ASSERT_TRUE(file.length(length));
    EXPECT_EQ(length, 7u);
}

// The capacity counts CP866 bytes, one per letter, not UTF-8 bytes: the 11 letters of the second
// case take 22 bytes as UTF-8 and are still cut to 10 letters. The three bytes of the euro sign
// become one "?". Arguments that are not valid UTF-8 keep their bytes and are cut at the same
// limit.
TEST(ArgumentText, Utf8IsConvertedAndCutInCharacters) {
    const struct {
        std::string argument;
        size_t capacity;
        std::string cp866;
    } cases[] = {
        {"Слово", 10, "\x91\xab\xae\xa2\xae"},
        {"Переводчики", 10, "\x8f\xa5\xe0\xa5\xa2\xae\xa4\xe7\xa8\xaa"}, // 11 letters, cut to 10
        {"Word", 10, "Word"},
        {"a€b", 10, "a?b"}, // no euro sign in CP866
        {"\x8f\xa5\xe0\xa5\xa2\xae\xa4", 10, "\x8f\xa5\xe0\xa5\xa2\xae\xa4"}, // CP866 already
        {"\x91\xab\xae\xa2\xae\xa8\xab\xa8\xa3\xa0\xa1\xa2", 10,
         "\x91\xab\xae\xa2\xae\xa8\xab\xa8\xa3\xa0"},
        {"", 10, ""},
    };
    for (const auto& c : cases) {
        uint8_t out[255];
        size_t length = 0;
        argument_to_cp866(c.argument, out, c.capacity, length);
        EXPECT_EQ(str(out, length), c.cp866) << c.argument;
    }
}

} // namespace
} // namespace dictionary
