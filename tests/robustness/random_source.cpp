#include "tests/robustness/random_source.h"

#include <random>
#include <vector>

namespace robustness {

namespace {

// Letters to draw from: Latin and Cyrillic of both cases, Ё (F0h) and ё (F1h), the shade block
// B0h that folds into Р, a line-drawing byte, digits, punctuation, a tab and a control byte.
const std::string kLetters =
    "abcABCxyzXYZ\x80\x81\x8F\x90\x9F\xA0\xA1\xAF\xE0\xE1\xEF\xF0\xF1\xB0\xB1\xC4"
    "019-'.\t\x01";

class Draw {
  public:
    explicit Draw(uint32_t seed) : random_(seed) {}

    // The same numbers on every platform, unlike the standard distributions.
    int number(int low, int high) { return low + int(random_() % uint32_t(high - low + 1)); }
    bool chance(int percent) { return number(1, 100) <= percent; }
    char letter() { return kLetters[size_t(number(0, int(kLetters.size()) - 1))]; }
    std::string spaces(int most) { return std::string(size_t(number(0, most)), ' '); }

  private:
    std::mt19937 random_;
};

std::string case_variant(std::string word, Draw& draw) {
    for (char& c : word) {
        const uint8_t b = uint8_t(c);
        if (draw.chance(50) && b >= 'a' && b <= 'z') c = char(b - 0x20);
        if (draw.chance(50) && b >= 0xA0 && b <= 0xAF) c = char(b - 0x20);
    }
    return word;
}

std::string new_word(Draw& draw, int longest) {
    std::string word(1, draw.letter() == '\t' ? 'q' : draw.letter());
    // Now and then one around the longest, else a short one.
    const int length = draw.chance(10) ? draw.number(longest * 5 / 6, longest) : draw.number(1, 8);
    while (int(word.size()) < length)
        word += draw.chance(8) ? ' ' : draw.letter();
    return word;
}

// A translation line: no CR LF inside and no Ctrl-Z; lone LFs and CRs among its bytes.
std::string new_translation(Draw& draw, int longest) {
    const int length = draw.chance(5) ? draw.number(longest * 5 / 6, longest) : draw.number(1, 40);
    std::string text(1, 'x');
    while (int(text.size()) < length) {
        if (draw.chance(3))
            text += '\n';
        else if (draw.chance(3))
            text += "\r-"; // a CR that no LF follows
        else
            text += draw.chance(10) ? ' ' : draw.letter();
    }
    return text;
}

} // namespace

std::string random_source(uint32_t seed, const SourceShape& shape) {
    Draw draw(seed);
    std::vector<std::string> words;
    std::string text;
    for (int i = 0; i < shape.entries; ++i) {
        std::string word;
        if (!words.empty() && draw.chance(15))
            word = case_variant(words[size_t(draw.number(0, int(words.size()) - 1))], draw);
        else if (!words.empty() && draw.chance(15))
            word = words[size_t(draw.number(0, int(words.size()) - 1))].substr(0, 3) +
                   new_word(draw, 8);
        else
            word = new_word(draw, shape.longest_word);
        words.push_back(word);
        text += draw.spaces(3) + word + draw.spaces(2) + "\r\n";
        if (draw.chance(10)) text += draw.spaces(4) + "\r\n";
        text += draw.spaces(3) + new_translation(draw, shape.longest_translation) + draw.spaces(2) +
                "\r\n";
        if (draw.chance(30)) text += "\r\n";
    }
    return text;
}

} // namespace robustness
