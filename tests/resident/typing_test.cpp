// Ctrl-Enter: the text goes through the BIOS keyboard buffer one character at a time, the next as
// soon as the one before is taken.
#include "zant_test.h"

#include "platform/bios_data_area.h"
#include "platform/bios_functions.h"
#include "platform/dos_functions.h"
#include "platform/interrupt_numbers.h"
#include "resident/zant.h"

#include <cstring>

namespace zant_test {
namespace {

namespace bda = platform::bda;

class Typing : public ZantTest {
  protected:
    void pop_up_over(const std::string& source, const std::string& line, uint8_t column) {
        make_dictionary(source, "DICT");
        start("DICT", {line}, 0, column);
        session().key("Alt-Space");
    }
    // Puts key words into the BIOS buffer as the keyboard interrupt does.
    void bios_keys(const std::string& characters) {
        for (char c : characters) {
            platform::FarAddress tail{bda::kKeyboardTail, bda::kSegment};
            uint16_t slot = pc().read_word(tail);
            pc().write_word({slot, bda::kSegment}, uint16_t(uint8_t(c)));
            slot = uint16_t(slot + 2 == bda::kKeyboardBufferEnd ? bda::kKeyboardBuffer : slot + 2);
            pc().write_word(tail, slot);
        }
    }
    // "house" into the text buffer and typed, as Ctrl-Enter does.
    void type_house() {
        std::memcpy(zant().dictionary().text_buffer(), "house", 5);
        zant().typing().type_text(5);
    }
    std::vector<uint16_t> key_words() { return session().foreground_program()->keys(); }
};

// Every way a DOS program reads keys gets the whole text, in order, and a peek shows the key that
// the read after it returns. A line read (0Ah, 3Fh) ends with the Enter pressed after the text. A
// program that polls in a loop of its own (06h, the BIOS buffer itself) calls no guarded service:
// the window opens at the next tick, and one that takes keys from the BIOS buffer itself finds the
// next one there a tick later.
using Reading = platform::sim::TextProgram::Reading;
struct Reader {
    const char* name;
    Reading reading;
    const char* line_end = ""; // what a line read gives after the text
    bool polls = false;
};
constexpr Reader kReaders[] = {
    {"Int16Function00h", Reading::bios_read},
    {"Int16Functions01hAnd00h", Reading::bios_peek_read},
    {"Int16Function10h", Reading::bios_read_extended},
    {"Int16Functions11hAnd10h", Reading::bios_peek_read_extended},
    {"Int21Function01h", Reading::dos_read_echo},
    {"Int21Function06hPolling", Reading::dos_poll, "", true},
    {"Int21Function07h", Reading::dos_read_raw},
    {"Int21Function08h", Reading::dos_read},
    {"Int21Function0Ah", Reading::dos_read_line, "\r"},
    {"Int21Function3FhFromTheConsole", Reading::dos_read_handle, "\r\n"},
    {"BiosBufferHeadAndTail", Reading::bios_buffer, "", true},
};

class TypingByReader : public Typing, public testing::WithParamInterface<Reader> {
  protected:
    void pop_up_on_house() {
        session().foreground().reading = GetParam().reading;
        pop_up_over("words", "a house", 3);
        if (GetParam().polls) session().wait(1);
    }
    // Ctrl-Enter, then what the reader needs to receive all of it.
    void type_and_check(const std::string& expected) {
        session().key("Ctrl-Enter");
        if (*GetParam().line_end) session().key("Enter");
        if (GetParam().reading == Reading::bios_buffer)
            session().wait(uint16_t(expected.size() + 1));
        session().then([&, expected] {
            EXPECT_EQ(typed(), expected + GetParam().line_end);
            EXPECT_TRUE(session().foreground_program()->peek_mismatches().empty());
            EXPECT_EQ(zant().typing().remaining(), 0);
        });
        session().run();
    }
};

TEST_P(TypingByReader, GetsTheWholeHeadword) {
    pop_up_on_house();
    type_and_check("house");
}

TEST_P(TypingByReader, GetsTheWholeTranslation) {
    pop_up_on_house();
    session().key("Tab");
    type_and_check(
        "\xA4\xAE\xAC, \xA7\xA4\xA0\xAD\xA8\xA5; \xA6\xA8\xAB\xA8\xE9\xA5"); // дом, здание; жилище
}

INSTANTIATE_TEST_SUITE_P(Readers, TypingByReader, testing::ValuesIn(kReaders),
                         [](const auto& info) { return std::string(info.param.name); });

// Through the keyboard service every character comes with scan code 0.
TEST_F(Typing, HeadwordArrivesWithScanCodeZero) {
    pop_up_over("words", "a house", 3);
    session().key("Ctrl-Enter");
    session().then([&] {
        EXPECT_EQ(key_words(), (std::vector<uint16_t>{'h', 'o', 'u', 's', 'e'}));
        EXPECT_EQ(row(0), "a house"); // the window is closed
    });
    session().run();
}

TEST_F(Typing, OneCharacterHeadwordGoesThroughTheBiosBufferAlone) {
    pop_up_over("long", "a", 0);
    session().key("Ctrl-Enter");
    session().then([&] {
        EXPECT_EQ(typed(), "a");
        EXPECT_EQ(zant().typing().remaining(), 0);
    });
    session().run();
}

// Ctrl-J is the same key as Ctrl-Enter.
TEST_F(Typing, CtrlJTypesToo) {
    pop_up_over("words", "a tree", 3);
    session().key("Ctrl-J");
    session().then([&] { EXPECT_EQ(typed(), "tree"); });
    session().run();
}

// The text waits for room: it follows the 15 keys of a full buffer whole.
TEST_F(Typing, FullBiosBufferDelaysTheTextAndLosesNothing) {
    make_dictionary("words", "DICT");
    start("DICT", {""});
    session().then([&] {
        bios_keys("0123456789abcde"); // 15 keys: the buffer is full
        type_house();
        EXPECT_EQ(zant().typing().remaining(), 5);
    });
    session().wait(1); // the program reads
    session().then([&] { EXPECT_EQ(typed(), "0123456789abcdehouse"); });
    session().run();
}

// A key typed meanwhile comes after the character already waiting and before the rest.
TEST_F(Typing, KeyTypedMeanwhileComesBeforeTheRest) {
    make_dictionary("words", "DICT");
    start("DICT", {""});
    session().then([&] {
        type_house();
        bios_keys("z");
    });
    session().wait(1);
    session().then([&] { EXPECT_EQ(typed(), "hzouse"); });
    session().run();
}

// The peek services, 01h and the enhanced keyboard's 11h, show the key the next read returns, and
// DOS's console status, which looks at the BIOS buffer itself, finds it there.
TEST_F(Typing, PeeksAndTheConsoleStatusShowTheNextCharacterWithoutTakingIt) {
    make_dictionary("words", "DICT");
    start("DICT", {""});
    session().then([&] {
        type_house();
        for (uint8_t function :
             {platform::keyboard_fn::kPeek, platform::keyboard_fn::kPeekExtended}) {
            platform::Registers regs{};
            regs.set_ah(function);
            pc().interrupt(platform::vec::kKeyboardService, regs);
            EXPECT_EQ(regs.ax, 'h') << int(function);
            EXPECT_FALSE(regs.zero()) << int(function);
        }
        platform::Registers status{};
        status.set_ah(platform::dos_fn::kInputStatus);
        pc().interrupt(platform::vec::kDos, status);
        EXPECT_EQ(status.al(), 0xFF);
        EXPECT_EQ(zant().typing().remaining(), 4);
    });
    session().wait(1);
    session().then([&] { EXPECT_EQ(typed(), "house"); });
    session().run();
}

// A translation of length 0 (no tool writes one) types nothing.
TEST_F(Typing, EmptyTranslationTypesNothing) {
    make_dictionary("five", "FIVE");
    std::vector<uint8_t> bytes = read_file("FIVE.DIC");
    // The last record, "two" with "два": its translation cut off.
    size_t length_at = bytes.size() - 3 - 2;
    bytes[length_at] = 0;
    bytes[length_at + 1] = 0;
    bytes.resize(bytes.size() - 3);
    uint32_t size = uint32_t(bytes.size());
    for (int i = 0; i < 4; ++i)
        bytes[26 + size_t(i)] = uint8_t(size >> (8 * i));
    write_file("FIVE.DIC", bytes);
    start("FIVE", {"two"}, 0, 1);
    session().key("Alt-Space");
    session().key("Tab");
    session().then([&] { EXPECT_EQ(cells(6, 9, 3), "│  "); });
    session().key("Ctrl-Enter");
    session().then([&] {
        EXPECT_EQ(typed(), "");
        EXPECT_EQ(zant().typing().remaining(), 0);
        EXPECT_EQ(row(0), "two");
    });
    session().run();
}

} // namespace
} // namespace zant_test
