// Ctrl-Enter: the first character through the BIOS keyboard buffer, the rest through the hook on
// the keyboard service, one character a read.
#include "zant_test.h"

#include "platform/bios_data_area.h"
#include "platform/bios_functions.h"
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

// A program that reads through the enhanced keyboard's service (10h), as most programs written for
// the 101-key keyboard do, gets the whole headword as a program reading through 00h does.
using Reading = platform::sim::TextProgram::Reading;
class TypingByReader : public Typing, public testing::WithParamInterface<Reading> {};

TEST_P(TypingByReader, HeadwordArrivesWithScanCodeZero) {
    session().foreground().reading = GetParam();
    pop_up_over("words", "a house", 3);
    session().key("Ctrl-Enter");
    session().then([&] {
        EXPECT_EQ(typed(), "house");
        EXPECT_EQ(key_words(), (std::vector<uint16_t>{'h', 'o', 'u', 's', 'e'}));
        EXPECT_EQ(zant().typing().remaining(), 0);
        EXPECT_EQ(row(0), "a house"); // the window is closed
    });
    session().run();
}

INSTANTIATE_TEST_SUITE_P(ReadServices, TypingByReader,
                         testing::Values(Reading::bios_read, Reading::bios_read_extended),
                         [](const auto& info) {
                             return info.param == Reading::bios_read ? "Function00h"
                                                                     : "Function10h";
                         });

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

TEST_F(Typing, FullBiosBufferLosesTheFirstCharacterOnly) {
    make_dictionary("words", "DICT");
    start("DICT", {""});
    session().then([&] {
        bios_keys("0123456789abcde"); // 15 keys: the buffer is full
        type_house();
    });
    session().wait(1); // the program reads
    session().then([&] { EXPECT_EQ(typed(), "0123456789abcdeouse"); });
    session().run();
}

TEST_F(Typing, KeyTypedMeanwhileComesFirst) {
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

// The peek services, 01h and the enhanced keyboard's 11h, show the next character of the text
// without taking it.
TEST_F(Typing, BothPeekServicesShowTheNextCharacterWithoutTakingIt) {
    make_dictionary("words", "DICT");
    start("DICT", {""});
    session().then([&] {
        type_house();
        for (uint8_t function :
             {platform::keyboard_fn::kPeek, platform::keyboard_fn::kPeekExtended}) {
            platform::Registers regs{};
            regs.set_ah(function);
            pc().interrupt(platform::vec::kKeyboardService, regs);
            EXPECT_EQ(regs.ax, 'o') << int(function);
            EXPECT_FALSE(regs.zero()) << int(function);
        }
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
