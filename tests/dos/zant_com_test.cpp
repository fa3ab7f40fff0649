// ZANT.COM in DOSBox: installation and its refusal, the pop-up over a word, search as you type,
// the exact restoration of the screen, typing into the foreground program and onto DOSBox's own
// command line (which reads keys through the enhanced keyboard's service), the notes file,
// removal from memory with every vector and its memory given back (and its refusal), a dictionary
// DOS cannot open, absolute disk reads through the guard, the headword typed whole into every way
// a program reads keys, and Alt-Space/ESC pairs in quick succession that leave the prompt alone. The look-up, typing, command-line and
// removal scenarios run on every machine below; the others on DOSBox's default VGA with its own
// DOS, or on the machine that ZANT_DOS_MACHINE and ZANT_DOS_VERSION name (see DosBoxSession).
#include "tests/dos/dos_test_support.h"
#include "tests/support/process.h"

#include "platform/bios_data_area.h"

#include <gtest/gtest.h>

#include <thread>

namespace dos_test {
namespace {

using namespace std::chrono_literals;
namespace bda = platform::bda;

// The window's highlight and its normal text (the top line) on a colour adapter and in mode 7.
constexpr uint8_t kColourHighlight = 0x1E;
constexpr uint8_t kColourNormal = 0x30;
constexpr uint8_t kMonochromeHighlight = 0x70;
constexpr uint8_t kMonochromeNormal = 0x07;
constexpr int kWindowRows = 15;
constexpr char kLoaded[] = "ZANT загружен, для вызова нажмите Alt-пробел.";
constexpr char kTopLine[] = "ESC - Выход  ^D - Удалить из памяти";
// The foreground text; the cursor stands on the second letter of "house".
constexpr char kText[] = "A line above.\r\n\r\n\r\nthe house stands by the river\r\n";
constexpr int kWordRow = 3;
constexpr int kWordColumn = 5;
// The vectors that ZANT's framework takes over on every DOS.
constexpr uint8_t kGuarded[] = {0x08, 0x09, 0x13, 0x16, 0x25, 0x26, 0x28};

class ZantComTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (auto missing = DosBoxSession::missing_tools(); !missing.empty())
            GTEST_SKIP() << missing;
        put_programs(session);
        std::filesystem::create_directory(session.drive() / "ZANTDIR");
        session.put_file("ZANTDIR/ZANT.COM", dos_program("ZANT.COM"));
        session.put_file("WORDS.TXT", ZANT_TEST_WORDS);
        const support::ProcessResult made = support::run_process(
            VOCMAKE, {"WORDS.TXT", "ZANTDIR/TEST.DIC"}, {.directory = session.drive().string()});
        ASSERT_EQ(made.exit_code, 0) << made.output;
        session.put_text("TEXT.TXT", kText);
    }

    // ZANT from its own folder with a dictionary named without one, the foreground program over
    // the text, and the dumper resident below both. DOS's free memory before ZANT is in MEM0.TXT,
    // with ZANT resident in MEMZ.TXT.
    void start_with_popup_ready(const std::vector<std::string>& after = {},
                                const std::string& way = "") {
        std::vector<std::string> batch{"@ECHO OFF",
                                       "SCRDUMP /R",
                                       "SCRDUMP BEFORE.DMP",
                                       "MEM > MEM0.TXT",
                                       "ZANTDIR\\ZANT TEST",
                                       "SCRDUMP LOADED.DMP",
                                       "MEM > MEMZ.TXT",
                                       "SHOWKEYS TEXT.TXT " + std::to_string(kWordRow) + " " +
                                           std::to_string(kWordColumn) + " " + way};
        batch.insert(batch.end(), after.begin(), after.end());
        session.start(batch);
        ASSERT_TRUE(session.wait_for_file("KEYS.LOG"));
    }

    // Types the keys, then reads the screen until it shows what `ready` looks for (ZANT acts on
    // the keys at its own pace: the pop-up opens at a timer tick); the last screen read when it
    // never does.
    template <typename Ready> Dump screen_after(const std::vector<std::string>& keys, Ready ready) {
        session.keys(keys);
        auto deadline = std::chrono::steady_clock::now() + 10s;
        Dump screen = session.dump();
        while (!ready(screen) && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(100ms);
            screen = session.dump();
        }
        return screen;
    }

    uint8_t highlight() const {
        return session.monochrome() ? kMonochromeHighlight : kColourHighlight;
    }
    uint8_t normal() const { return session.monochrome() ? kMonochromeNormal : kColourNormal; }
    int highlighted_row(const Dump& screen) const {
        return screen.row_with_attribute(2, 12, 1, highlight());
    }

    DosBoxSession session;
};

// A PC as DOSBox emulates it: the video adapter, and the DOS version reported (none: DOSBox's
// own, which reports 5.0). The adapters: VGA; EGA; CGA with its retrace waits (port 3DAh);
// Hercules, its monochrome screen at B000h in mode 7 with the monochrome attributes. The
// versions are those whose critical-error byte the framework finds in different places (the byte
// before InDOS on 3.30, InDOS itself on 4.0 and 5.0). DOS 2 is left out: DOSBox keeps its own
// layout whatever version it reports, and the byte after its InDOS, where DOS 2 keeps the
// critical-error flag, holds FFh.
struct Machine {
    const char* name;
    const char* adapter;
    const char* dos_version;
};

constexpr Machine kMachines[] = {
    {"vga", "vgaonly", ""},
    {"ega", "ega", ""},
    {"cga", "cga", ""},
    {"hercules", "hercules", ""},
    {"dos3_30", "vgaonly", "3 30"},
    {"dos4_0", "vgaonly", "4 0"},
    {"dos5_0", "vgaonly", "5 0"},
};

class ZantOnMachineTest : public ZantComTest, public ::testing::WithParamInterface<Machine> {
  protected:
    void SetUp() override {
        ZantComTest::SetUp();
        session.set_machine(GetParam().adapter);
        session.set_dos_version(GetParam().dos_version);
    }
};

bool window_open(const Dump& screen) {
    return screen.row_text(0).starts_with(kTopLine);
}

// The window is drawn in full once the F6 prompt, its last part, stands on row 13.
bool window_drawn(const Dump& screen) {
    return window_open(screen) && screen.row_text(13).find("F6 - ") != std::string::npos;
}

bool window_closed(const Dump& screen) {
    return !window_open(screen);
}

// Batch lines that write the exit code of the command before them (0, or 1 for 1 and above) to
// NAME.TXT. DOSBox's shell opens a redirection even where IF is false, so each case has its own
// line.
std::vector<std::string> record_exit_code(const std::string& name) {
    std::string file = name + ".TXT";
    return {"IF ERRORLEVEL 1 GOTO " + name + "A",
            "ECHO 0 > " + file,
            "GOTO " + name + "B",
            ":" + name + "A",
            "ECHO 1 > " + file,
            ":" + name + "B"};
}

std::vector<std::string> joined(std::initializer_list<std::vector<std::string>> parts) {
    std::vector<std::string> all;
    for (const auto& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

TEST_F(ZantComTest, InstallsOnceAndASecondStartRefusesWithExitCodeOne) {
    session.start(joined({{"@ECHO OFF", "SCRDUMP VEC0.DMP", "ZANTDIR\\ZANT TEST"},
                          record_exit_code("RC1"),
                          {"SCRDUMP VEC1.DMP", "ZANTDIR\\ZANT OTHER"},
                          record_exit_code("RC2"),
                          {"SCRDUMP VEC2.DMP"}}));
    ASSERT_TRUE(session.wait_for_file("VEC2.DMP", 5280));
    std::this_thread::sleep_for(300ms);
    EXPECT_EQ(session.file("RC1.TXT").value_or("?").substr(0, 1), "0");
    EXPECT_EQ(session.file("RC2.TXT").value_or("?").substr(0, 1), "1");

    auto before = session.dump_file("VEC0.DMP");
    auto first = session.dump_file("VEC1.DMP");
    auto second = session.dump_file("VEC2.DMP");
    ASSERT_TRUE(before && first && second);
    int message = first->find_row(kLoaded);
    ASSERT_GE(message, 1);
    EXPECT_EQ(first->row_text(message - 1).substr(0, 8), "ZANT 3.2");
    // The second copy printed its banner and the same message again. The message ends with no
    // line end, so the second banner follows it on its row; the screen may have scrolled by then
    // (it has on CGA, where DOSBox greets with three lines more).
    int joined_row = second->find_row(std::string(kLoaded) + "ZANT 3.2");
    ASSERT_GE(joined_row, 0) << second->row_text(24);
    EXPECT_GT(second->find_row(kLoaded, joined_row + 1), joined_row);

    // The resident copy holds the guarded vectors; the refused one gave back all it took.
    for (uint8_t n : kGuarded)
        EXPECT_NE(before->vector(n), first->vector(n)) << int(n);
    for (int n = 0; n < 256; ++n) {
        EXPECT_EQ(first->vector(uint8_t(n)), second->vector(uint8_t(n))) << "vector " << n;
    }
}

TEST_P(ZantOnMachineTest, PopupShowsTheWordsEntrySearchMovesTheHighlightAndEscRestoresTheScreen) {
    start_with_popup_ready();
    Dump before = session.dump();
    ASSERT_EQ(before.row_text(kWordRow).substr(0, 9), "the house");

    Dump window = screen_after({"alt+space"}, window_drawn);
    ASSERT_TRUE(window_drawn(window)) << window.row_text(0);
    EXPECT_EQ(window.attribute(0, 0), normal());
    int row = highlighted_row(window);
    ASSERT_GE(row, 2) << window.row_text(2);
    EXPECT_NE(window.row_text(row).find("house"), std::string::npos);
    EXPECT_NE(window.row_text(row).find("дом, здание"), std::string::npos);
    EXPECT_NE(window.row_text(13).find("F6 - Сохранить слово : house"), std::string::npos);

    Dump searched = screen_after({"t", "r"}, [this](const Dump& screen) {
        int r = highlighted_row(screen);
        return r >= 0 && screen.row_text(r).find("tree") != std::string::npos;
    });
    int tree_row = highlighted_row(searched);
    ASSERT_GE(tree_row, 2);
    EXPECT_NE(tree_row, row);
    EXPECT_NE(searched.row_text(tree_row).find("tree"), std::string::npos);
    EXPECT_NE(searched.row_text(tree_row).find("дерево"), std::string::npos);

    Dump after = screen_after({"Escape"}, window_closed);
    EXPECT_EQ(after.cells(kWindowRows), before.cells(kWindowRows));
    EXPECT_EQ(after.bios_word(bda::kCursorPositions), before.bios_word(bda::kCursorPositions));
    EXPECT_EQ(after.bios_word(bda::kCursorShape), before.bios_word(bda::kCursorShape));
}

TEST_P(ZantOnMachineTest, CtrlEnterTypesTheHeadwordAndF6AppendsToNotesInTheProgramFolder) {
    start_with_popup_ready({"ECHO ended > ENDED.TXT"});
    session.put_text("ZANTDIR/NOTES", "earlier\r\n\x1a");
    ASSERT_TRUE(window_drawn(screen_after({"alt+space"}, window_drawn)));
    session.keys({"F6", "Down", "ctrl+Return"});
    ASSERT_TRUE(session.wait_for_text("KEYS.LOG", "0072\r\n"));
    session.keys({"F10"});
    ASSERT_TRUE(session.wait_for_file("ENDED.TXT"));

    // "river" follows "house"; its characters come with scan code 0, one per read.
    EXPECT_EQ(*session.file("KEYS.LOG"), "0072\r\n0069\r\n0076\r\n0065\r\n0072\r\n4400\r\n");
    EXPECT_EQ(session.file("ZANTDIR/NOTES").value_or(""), "earlier\r\nhouse\r\n");
    EXPECT_FALSE(session.file("NOTES").has_value());
}

TEST_P(ZantOnMachineTest, CtrlDRemovesZantAndGivesBackEveryVectorAndItsMemory) {
    start_with_popup_ready({"SCRDUMP REMOVED.DMP", "MEM > MEM1.TXT"});
    ASSERT_TRUE(window_drawn(screen_after({"alt+space"}, window_drawn)));
    Dump screen = screen_after({"ctrl+d"}, window_closed);
    // Alt-Space now reaches the program as an ordinary key.
    session.keys({"alt+space", "F10"});
    ASSERT_TRUE(session.wait_for_text("MEM1.TXT", "free"));
    std::this_thread::sleep_for(300ms);
    EXPECT_EQ(*session.file("KEYS.LOG"), "3920\r\n4400\r\n");
    // Its memory is free again (MEM counts in kilobytes).
    EXPECT_NE(session.file("MEMZ.TXT").value_or("0"), session.file("MEM0.TXT").value_or("0"));
    EXPECT_EQ(session.file("MEM1.TXT").value_or("1"), session.file("MEM0.TXT").value_or("0"));
    EXPECT_EQ(screen.row_text(kWordRow).substr(0, 9), "the house");

    auto before = session.dump_file("BEFORE.DMP");
    auto loaded = session.dump_file("LOADED.DMP");
    auto removed = session.dump_file("REMOVED.DMP");
    ASSERT_TRUE(before && loaded && removed);
    for (uint8_t n : kGuarded)
        EXPECT_NE(before->vector(n), loaded->vector(n)) << int(n);
    for (int n = 0; n < 256; ++n) {
        EXPECT_EQ(before->vector(uint8_t(n)), removed->vector(uint8_t(n))) << "vector " << n;
    }
}

TEST_F(ZantComTest, RemovalIsRefusedWhileALaterProgramHoldsAVector) {
    session.start({"@ECHO OFF", "ZANTDIR\\ZANT TEST", "SCRDUMP /R",
                   "SHOWKEYS TEXT.TXT " + std::to_string(kWordRow) + " 0"});
    ASSERT_TRUE(session.wait_for_file("KEYS.LOG"));
    ASSERT_TRUE(window_drawn(screen_after({"alt+space"}, window_drawn)));
    constexpr char kRefused[] = "Невозможно сейчас удалить ZANT 3.2";
    Dump refused = screen_after({"ctrl+d"}, [&](const Dump& screen) {
        return screen.row_text(14).find(kRefused) != std::string::npos;
    });
    EXPECT_NE(refused.row_text(14).find(kRefused), std::string::npos) << refused.row_text(14);
    // ZANT stays fully working: the window closes on ESC and opens again.
    Dump closed = screen_after({"Escape", "Escape"}, window_closed);
    EXPECT_EQ(closed.row_text(kWordRow).substr(0, 9), "the house");
    Dump again = screen_after({"alt+space"}, window_drawn);
    EXPECT_TRUE(window_open(again)) << again.row_text(0);
}

// At DOSBox's own command prompt, which reads keys through the enhanced keyboard's service (10h)
// where an EGA or VGA is present and through the plain one (00h) on CGA and Hercules: the word
// typed at the prompt is looked up, ESC gives the screen back exactly, and Ctrl-Enter types the
// whole headword onto the command line.
TEST_P(ZantOnMachineTest, AtTheCommandPromptThePopupLooksUpTheTypedWordAndTypesTheHeadword) {
    session.start({"@ECHO OFF", "SCRDUMP /R", "ZANTDIR\\ZANT TEST", "SCRDUMP READY.DMP"});
    ASSERT_TRUE(session.wait_for_file("READY.DMP", 5280));
    std::this_thread::sleep_for(1s); // the batch ends and the prompt reads the command line
    session.type_text("tree");
    auto prompt_row = [](const Dump& screen) { return screen.find_row("C:\\>tree"); };
    Dump before = screen_after({}, [&](const Dump& screen) { return prompt_row(screen) >= 0; });
    int row = prompt_row(before);
    ASSERT_GE(row, 0) << before.row_text(0);

    Dump window = screen_after({"alt+space"}, window_drawn);
    ASSERT_TRUE(window_drawn(window)) << window.row_text(0);
    int tree_row = highlighted_row(window);
    ASSERT_GE(tree_row, 2);
    EXPECT_NE(window.row_text(tree_row).find("tree"), std::string::npos);
    EXPECT_NE(window.row_text(tree_row).find("дерево"), std::string::npos);

    Dump after = screen_after({"Escape"}, window_closed);
    EXPECT_EQ(after.cells(kWindowRows), before.cells(kWindowRows));
    EXPECT_EQ(after.bios_word(bda::kCursorPositions), before.bios_word(bda::kCursorPositions));
    EXPECT_EQ(after.bios_word(bda::kCursorShape), before.bios_word(bda::kCursorShape));

    ASSERT_TRUE(window_drawn(screen_after({"alt+space"}, window_drawn)));
    // "water" follows "tree"; all five letters reach the command line.
    Dump typed = screen_after({"Down", "ctrl+Return"}, [&](const Dump& screen) {
        return screen.row_text(row).find("C:\\>treewater ") != std::string::npos;
    });
    EXPECT_NE(typed.row_text(row).find("C:\\>treewater "), std::string::npos)
        << typed.row_text(row);
}

// Thirty Alt-Space and ESC pairs, each key 15 ms after the one before, faster than the window
// opens and closes: no ESC and no Alt-Space reaches the command line below, whose word stays.
TEST_F(ZantComTest, AltSpaceAndEscPairsInQuickSuccessionLeaveTheCommandLineAlone) {
    session.start({"@ECHO OFF", "SCRDUMP /R", "ZANTDIR\\ZANT TEST", "SCRDUMP READY.DMP"});
    ASSERT_TRUE(session.wait_for_file("READY.DMP", 5280));
    std::this_thread::sleep_for(1s); // the batch ends and the prompt reads the command line
    session.type_text("echo wat");
    auto typed_row = [](const Dump& screen) { return screen.find_row("C:\\>echo wat"); };
    Dump before = screen_after({}, [&](const Dump& screen) { return typed_row(screen) >= 0; });
    int row = typed_row(before);
    ASSERT_GE(row, 0) << before.row_text(0);

    std::vector<std::string> pairs;
    for (int i = 0; i < 30; ++i)
        pairs.insert(pairs.end(), {"alt+space", "Escape"});
    session.keys(pairs, 15ms);
    std::this_thread::sleep_for(1s); // the last window has closed
    Dump after = screen_after({}, window_closed);
    ASSERT_TRUE(window_closed(after)) << after.row_text(0);
    EXPECT_EQ(after.row_text(row), before.row_text(row));
    EXPECT_EQ(after.bios_word(bda::kCursorPositions), before.bios_word(bda::kCursorPositions));
}

// Ctrl-Enter types the whole headword, in order, into a program whichever way it reads keys (see
// SHOWKEYS), and every peek shows the key that the read after it returns (no "P" line).
struct ReadingWay {
    const char* name;
    const char* argument; // of SHOWKEYS
    const char* end;      // what the log holds after the word
    bool reads_a_line = false;
};

constexpr char kRiver[] = "0072\r\n0069\r\n0076\r\n0065\r\n0072\r\n";
constexpr char kBiosF10[] = "4400\r\n";
constexpr char kDosF10[] = "0000\r\n0044\r\n";

constexpr ReadingWay kReadingWays[] = {
    {"Int16Function00h", "16-00", kBiosF10},
    {"Int16Functions01hAnd00h", "16-01", kBiosF10},
    {"Int16Function10h", "16-10", kBiosF10},
    {"Int16Functions11hAnd10h", "16-11", kBiosF10},
    {"Int21Function01h", "21-01", kDosF10},
    {"Int21Function06hPolling", "21-06", kDosF10},
    {"Int21Function07h", "21-07", kDosF10},
    {"Int21Function08h", "21-08", kDosF10},
    {"Int21Function0Ah", "21-0A", "000D\r\n", true},
    {"Int21Function3FhFromTheConsole", "21-3F", "000D\r\n000A\r\n", true},
    {"BiosBufferHeadAndTail", "BDA", kBiosF10},
};

class ZantReadingTest : public ZantComTest, public ::testing::WithParamInterface<ReadingWay> {};

TEST_P(ZantReadingTest, CtrlEnterTypesTheWholeHeadwordInOrder) {
    const ReadingWay& way = GetParam();
    start_with_popup_ready({"ECHO ended > ENDED.TXT"}, way.argument);
    ASSERT_TRUE(window_drawn(screen_after({"alt+space"}, window_drawn)));
    session.keys({"Down", "ctrl+Return"}); // "river" follows "house"
    if (way.reads_a_line) {
        // The line shows nothing before Enter ends it (and DOSBox echoes no read of handle 0):
        // Enter comes once the word has long been typed.
        std::this_thread::sleep_for(1s);
        session.keys({"Return"});
    } else {
        ASSERT_TRUE(session.wait_for_text("KEYS.LOG", kRiver)) << *session.file("KEYS.LOG");
        session.keys({"F10"});
    }
    ASSERT_TRUE(session.wait_for_file("ENDED.TXT"));
    EXPECT_EQ(*session.file("KEYS.LOG"), std::string(kRiver) + way.end);
}

INSTANTIATE_TEST_SUITE_P(Ways, ZantReadingTest, ::testing::ValuesIn(kReadingWays),
                         [](const auto& info) { return std::string(info.param.name); });

// "zebras" just typed at the prompt lands on its base form zebra, which the F6 line shows; in the
// translation panel Ctrl-Right goes on to the next word and Ctrl-Left back.
TEST_F(ZantComTest, ATypedPluralFindsItsBaseFormAndCtrlArrowsMoveTheTranslationByAWord) {
    session.start({"@ECHO OFF", "SCRDUMP /R", "ZANTDIR\\ZANT TEST", "SCRDUMP READY.DMP"});
    ASSERT_TRUE(session.wait_for_file("READY.DMP", 5280));
    std::this_thread::sleep_for(1s); // the batch ends and the prompt reads the command line
    session.type_text("zebras");
    Dump before =
        screen_after({}, [](const Dump& screen) { return screen.find_row("C:\\>zebras") >= 0; });
    ASSERT_GE(before.find_row("C:\\>zebras"), 0);

    Dump window = screen_after({"alt+space"}, window_drawn);
    ASSERT_TRUE(window_drawn(window)) << window.row_text(0);
    int row = highlighted_row(window);
    ASSERT_GE(row, 2);
    EXPECT_NE(window.row_text(row).find("zebra "), std::string::npos) << window.row_text(row);
    EXPECT_NE(window.row_text(13).find("F6 - Сохранить слово : zebra═"), std::string::npos)
        << window.row_text(13);

    auto scrolled = [&](const Dump& screen) {
        const std::string text = screen.row_text(row);
        return text.find("полосатое животное") != std::string::npos &&
               text.find("зебра;") == std::string::npos;
    };
    Dump panel = screen_after({"Tab", "ctrl+Right"}, scrolled);
    EXPECT_TRUE(scrolled(panel)) << panel.row_text(row);
    auto back = [&](const Dump& screen) {
        return screen.row_text(row).find(" зебра; полосатое") != std::string::npos;
    };
    Dump home = screen_after({"ctrl+Left"}, back);
    EXPECT_TRUE(back(home)) << home.row_text(row);
    screen_after({"Escape"}, window_closed);
}

// A dictionary that DOS cannot open is reported at the first pop-up (with the tone, whose wait
// runs on the real timer), and ESC leaves the empty window.
TEST_F(ZantComTest, MissingDictionaryIsReportedAtTheFirstPopupAndLeavesAnEmptyWindow) {
    session.start(
        {"@ECHO OFF", "SCRDUMP /R", "ZANTDIR\\ZANT MISSING",
         "SHOWKEYS TEXT.TXT " + std::to_string(kWordRow) + " " + std::to_string(kWordColumn)});
    ASSERT_TRUE(session.wait_for_file("KEYS.LOG"));
    constexpr char kNotFound[] = "Файл не найден:MISSING";
    Dump error = screen_after({"alt+space"}, [&](const Dump& screen) {
        return screen.row_text(14).find(kNotFound) != std::string::npos;
    });
    EXPECT_NE(error.row_text(14).find(kNotFound), std::string::npos) << error.row_text(14);
    Dump empty = screen_after({"Escape"}, [](const Dump& screen) {
        return screen.row_text(14).find("Файл") == std::string::npos;
    });
    EXPECT_TRUE(window_open(empty)) << empty.row_text(0);
    EXPECT_EQ(highlighted_row(empty), -1);
    EXPECT_EQ(empty.row_text(13).find("F6 - "), std::string::npos);
    EXPECT_TRUE(window_closed(screen_after({"Escape"}, window_closed)));
}

// INT 25h returns with a far return that leaves the flags word on the caller's stack; with ZANT's
// guard in front of it the caller must see the same result and the same stack.
TEST_F(ZantComTest, AbsoluteDiskReadPassesTheGuardWithItsFlagsAndStack) {
    session.put_file("DISKPROB.COM", dos_program("DISKPROB.COM"));
    session.start({"@ECHO OFF", "DISKPROB", "COPY PROBE.TXT ALONE.TXT > NUL", "ZANTDIR\\ZANT TEST",
                   "DISKPROB", "ECHO ended > ENDED.TXT"});
    ASSERT_TRUE(session.wait_for_file("ENDED.TXT"));
    std::this_thread::sleep_for(300ms);
    auto alone = session.file("ALONE.TXT");
    ASSERT_TRUE(alone.has_value());
    EXPECT_NE(alone->find("left 0002"), std::string::npos) << *alone;
    EXPECT_EQ(session.file("PROBE.TXT").value_or(""), *alone);
}

INSTANTIATE_TEST_SUITE_P(Machines, ZantOnMachineTest, ::testing::ValuesIn(kMachines),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace dos_test
