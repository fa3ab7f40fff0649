// The hotkey: recognised exactly, swallowed, ignored when it must be; add_hotkey's refusals.
#include "fixture.h"
#include "test_programs.h"

#include "platform/interrupt_numbers.h"
#include "platform/scan_codes.h"
#include "platform/sim/text_program.h"

namespace framework_test {
namespace {

namespace scan = platform::scan;
using HotkeysTest = MachineTest;

// OR-ed onto a key's press code to give the code of its release, so the lists of expected scan
// codes can tell the two apart.
constexpr uint8_t kRelease = scan::kRelease;

// One chord and what must come of it. The keys in held go down in order, key is pressed, and held
// comes up in reverse; popups is also the number of extra keyboard acknowledges expected, one for
// each swallowed press.
struct ChordCase {
    const char* name;
    std::vector<uint8_t> held;
    uint8_t key;
    int popups;
    std::vector<uint16_t> foreground_keys;
    std::vector<uint8_t> bios_sees; // scan codes that reach the previous keyboard handler
};

TEST_F(HotkeysTest, AltSpaceIsRecognisedExactlyAndSwallowedOtherChordsPassOn) {
    // Only the press of Space is swallowed: in the Alt-Space row bios_sees lacks scan::kSpace but
    // still has its release. An extra Ctrl or Shift makes it another chord, so the program reads
    // 0x3920, scan code 39h over ASCII 20h; Alt-A has no ASCII part and reads as 0x1E00.
    const ChordCase cases[] = {
        {"Alt-Space",
         {scan::kAlt},
         scan::kSpace,
         1,
         {},
         {scan::kAlt, scan::kSpace | kRelease, scan::kAlt | kRelease}},
        {"Ctrl-Alt-Space",
         {scan::kCtrl, scan::kAlt},
         scan::kSpace,
         0,
         {0x3920},
         {scan::kCtrl, scan::kAlt, scan::kSpace, scan::kSpace | kRelease, scan::kAlt | kRelease,
          scan::kCtrl | kRelease}},
        {"Shift-Alt-Space",
         {scan::kLeftShift, scan::kAlt},
         scan::kSpace,
         0,
         {0x3920},
         {scan::kLeftShift, scan::kAlt, scan::kSpace, scan::kSpace | kRelease,
          scan::kAlt | kRelease, scan::kLeftShift | kRelease}},
        {"Space", {}, scan::kSpace, 0, {0x3920}, {scan::kSpace, scan::kSpace | kRelease}},
        {"Alt-A",
         {scan::kAlt},
         scan::kA,
         0,
         {0x1E00},
         {scan::kAlt, scan::kA, scan::kA | kRelease, scan::kAlt | kRelease}},
    };
    for (const ChordCase& c : cases) {
        SCOPED_TRACE(c.name);
        Machine m(config_);
        // Loaded before the Tsr so that it is the previous keyboard handler the framework passes
        // codes on to. The empty optional makes it record and chain rather than answer with fixed
        // registers, so passed keys still reach the BIOS and the foreground program.
        RunResult recorder = m.run<Recorder>(
            "C:\\REC.COM", "", LoadOptions{},
            std::map<uint8_t, std::optional<Registers>>{{platform::vec::kKeyboard, {}}});
        RunResult tsr = m.run<Tsr>("C:\\TSR.COM", "", LoadOptions{}, TsrOptions{});
        ASSERT_EQ(tsr.outcome, Outcome::resident);
        // Taken after both programs are loaded and before any key is played, so the difference at
        // the end counts this chord alone.
        unsigned acknowledges = m.keyboard_acknowledges();
        for (uint8_t h : c.held)
            m.events().make(h);
        m.events().press(c.key);
        // Released last to first, which the ends of the bios_sees lists depend on: Ctrl, Alt,
        // Space comes up as Space, Alt, Ctrl.
        for (auto it = c.held.rbegin(); it != c.held.rend(); ++it)
            m.events().release(*it);
        m.events().tick(2);
        RunResult fg =
            m.run<TextProgram>("C:\\VIEW.COM", "", LoadOptions{}, TextProgram::Options{});
        EXPECT_EQ(m.program<Tsr>(tsr.psp)->popups, c.popups);
        EXPECT_EQ(m.program<TextProgram>(fg.psp)->keys(), c.foreground_keys);
        EXPECT_EQ(m.program<Recorder>(recorder.psp)->scan_codes, c.bios_sees);
        EXPECT_EQ(m.keyboard_acknowledges() - acknowledges, unsigned(c.popups))
            << "acknowledged when swallowed";
    }
}

TEST_F(HotkeysTest, HotkeyIsAnOrdinaryKeyBeforeEnableHotkeys) {
    TsrOptions options;
    options.enable = false;
    Machine& m = machine();
    RunResult tsr = m.run<Tsr>("C:\\TSR.COM", "", LoadOptions{}, options);
    alt_space(m.events());
    RunResult fg = m.run<TextProgram>("C:\\VIEW.COM", "", LoadOptions{}, TextProgram::Options{});
    EXPECT_EQ(m.program<Tsr>(tsr.psp)->popups, 0);
    EXPECT_EQ(m.program<TextProgram>(fg.psp)->keys(), std::vector<uint16_t>{0x3920});
}

// The hotkey pressed again while its request is pending, or while the pop-up runs and does not
// wait for a key (it has read the key that closes it), never reaches a program: each such press
// runs the pop-up once more, at once after the one before and before the interrupted program goes
// on, so that the keys typed for each window reach that window.
TEST_F(HotkeysTest, HotkeyPressedWhilePendingOrClosingRunsThePopupAgainAtOnce) {
    // Both cases queue two hotkeys and two Escs and expect the same result; only the order
    // differs. Pending puts both hotkeys before the first Esc, the other puts each Esc after its
    // own hotkey.
    struct Case {
        const char* name;
        bool pending; // pressed while the first request waits, else while the pop-up closes
    } cases[] = {{"WhilePending", true}, {"WhileThePopupCloses", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Printing one character keeps DOS busy for 10 ticks. With two pop-ups halting 8 times
        // each, at a tick a halt, that makes 26, so the 40 ticks queued last leave room for both
        // windows to finish.
        config_.printer_ticks_per_character = 10;
        Machine m(config_);
        std::vector<uint16_t> popup_keys;
        TsrOptions options;
        options.popup = [&](Tsr&, Pc& pc, framework::RegisterBlock*) {
            Registers regs{};
            pc.interrupt(platform::vec::kKeyboardService, regs);
            popup_keys.push_back(regs.ax);
            // During these halts the pop-up is still running but waits for no key, which is the
            // state the second hotkey must meet in the WhileThePopupCloses case.
            for (int i = 0; i < 8; ++i) // restoring the screen takes a while
                pc.halt();
        };
        RunResult tsr = m.run<Tsr>("C:\\TSR.COM", "", LoadOptions{}, options);
        alt_space(m.events());
        if (c.pending) alt_space(m.events());
        m.events().press(scan::kEsc);
        if (!c.pending) alt_space(m.events());
        m.events().press(scan::kEsc);
        m.events().tick(40);
        std::vector<uint16_t> program_keys;
        m.run<Custom>("C:\\READ.COM", "", LoadOptions{}, [&](Pc& pc) {
            if (c.pending) print(pc, "a"); // DOS busy: every key comes while the request waits
            // Reads without end, so a hotkey or Esc that leaked past the pop-ups would land in
            // program_keys and fail the check that it is empty.
            for (;;) {
                Registers regs{};
                pc.interrupt(platform::vec::kKeyboardService, regs);
                program_keys.push_back(regs.ax);
            }
        });
        EXPECT_EQ(m.program<Tsr>(tsr.psp)->popups, 2);
        // 0x011B is Esc, scan code 01h over ASCII 1Bh: one for each window, none left over for the
        // other.
        EXPECT_EQ(popup_keys, (std::vector<uint16_t>{0x011B, 0x011B}));
        EXPECT_TRUE(program_keys.empty());
    }
}

// Pressed while the pop-up waits for a key with none typed ahead, the hotkey is a key of the open
// window.
TEST_F(HotkeysTest, HotkeyWhileThePopupWaitsForAKeyReachesThePopupAsAnOrdinaryKey) {
    std::vector<uint16_t> popup_keys;
    TsrOptions options;
    options.popup = [&](Tsr&, Pc& pc, framework::RegisterBlock*) {
        Registers regs{};
        pc.interrupt(platform::vec::kKeyboardService, regs);
        popup_keys.push_back(regs.ax);
    };
    Machine& m = machine();
    RunResult tsr = m.run<Tsr>("C:\\TSR.COM", "", LoadOptions{}, options);
    // The first chord opens the pop-up, which blocks in its read with nothing typed ahead; the
    // second then satisfies that read as 0x3920 instead of asking for another run, so popups stays
    // at 1.
    alt_space(m.events());
    alt_space(m.events());
    m.events().tick(2);
    m.run<TextProgram>("C:\\VIEW.COM", "", LoadOptions{}, TextProgram::Options{});
    EXPECT_EQ(m.program<Tsr>(tsr.psp)->popups, 1);
    EXPECT_EQ(popup_keys, std::vector<uint16_t>{0x3920});
}

TEST_F(HotkeysTest, AddHotkeyRefusesBadScanCodesAndASecondHotkey) {
    // The low byte of key is the scan code and the high byte the shift keys, 08h being Alt. The
    // rows sit on both sides of the accepted range: 01h and 53h pass, 00h and 54h do not.
    struct Case {
        uint16_t key;
        bool accepted;
    } cases[] = {{0x0800, false}, {0x0854, false}, {0x08FF, false},
                 {0x0801, true},  {0x0853, true},  {0x0839, true}};
    for (const Case& c : cases) {
        Machine m(config_);
        TsrOptions options;
        options.hotkey = c.key;
        RunResult run = m.run<Tsr>("C:\\TSR.COM", "", LoadOptions{}, options);
        // The result of add_hotkey shows in how the program ends: it stays resident when the key
        // is accepted and exits when it is refused.
        EXPECT_EQ(run.outcome, c.accepted ? Outcome::resident : Outcome::exited)
            << std::hex << c.key;
    }
    // Both start as true so that the checks fail if before_resident is never called.
    bool second = true, same_key = true;
    TsrOptions options;
    options.before_resident = [&](Tsr& t, Pc&) {
        // By now the start-up has added the default 0x0839. 0x0820 differs from it in scan code,
        // 0x0439 only in the shift byte.
        second = t.fw.add_hotkey(0x0820, nullptr, nullptr, platform::kNil, false);
        same_key = t.fw.add_hotkey(0x0439, nullptr, nullptr, platform::kNil, false);
    };
    ASSERT_EQ(machine().run<Tsr>("C:\\TSR.COM", "", LoadOptions{}, options).outcome,
              Outcome::resident);
    EXPECT_FALSE(second) << "the one procedure slot is taken";
    EXPECT_FALSE(same_key) << "the scan code has a hotkey";
}

TEST_F(HotkeysTest, HotkeyWithoutShiftOrWithBitsAboveTheFourKeysIsNeverRecognised) {
    // add_hotkey accepts both values, as the resident outcome shows, yet neither ever matches.
    // 0x0039 has an empty shift byte; 0x1839 is Alt-Space with bit 10h added, above the four shift
    // keys.
    for (uint16_t key : {uint16_t(0x0039), uint16_t(0x1839)}) {
        Machine m(config_);
        TsrOptions options;
        options.hotkey = key;
        RunResult tsr = m.run<Tsr>("C:\\TSR.COM", "", LoadOptions{}, options);
        ASSERT_EQ(tsr.outcome, Outcome::resident);
        // Plain Space would set off 0x0039 if an empty shift byte could match, and Alt-Space would
        // set off 0x1839 if the extra bit were ignored, so both are tried against each.
        m.events().press(scan::kSpace);
        alt_space(m.events());
        m.run<TextProgram>("C:\\VIEW.COM", "", LoadOptions{}, TextProgram::Options{});
        EXPECT_EQ(m.program<Tsr>(tsr.psp)->popups, 0) << std::hex << key;
    }
}

} // namespace
} // namespace framework_test
