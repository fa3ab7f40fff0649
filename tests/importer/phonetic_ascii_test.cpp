/*
 * Checks the ASCII spellings of phonetic letters, first against a fixed table and then for clashes
 * over a range of code points. Two more tests read the real dictionaries, if they are installed,
 * and look for characters that have no spelling or no CP866 form. These depend on the machine:
 * they are skipped when neither dictionary is there and run on one if only one is.
 */
#include "importer/phonetic_ascii.h"

#include "importer/cp866_transliteration.h"
#include "importer/file_bytes.h"
#include "importer/utf8_decoder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <string>

namespace importer {
namespace {

TEST(PhoneticAscii, SpellsTheLettersOfEnglishTranscriptionsByXSampa) {
    const std::pair<char32_t, const char*> cases[] = {
        {U'æ', "{"},  {U'ɑ', "A"}, {U'ɒ', "Q"},  {U'ʌ', "V"},   {U'ə', "@"}, {U'ɜ', "3"},
        {U'ɛ', "E"},  {U'ɪ', "I"}, {U'ʊ', "U"},  {U'ɔ', "O"},   {U'θ', "T"}, {U'ð', "D"},
        {U'ʃ', "S"},  {U'ʒ', "Z"}, {U'ŋ', "N"},  {U'ɹ', "r\\"}, {U'ɘ', "O"}, {U'ː', ":"},
        {U'ˈ', "\""}, {U'ˌ', "%"}, {U'↗', "\""}, {U'↘', "%"},
    };
    for (const auto& [letter, spelling] : cases) {
        // The spelling is a null pointer for a letter without one, so this stops at the first gap
        // and names the letter's code point.
        ASSERT_NE(phonetic_ascii(letter), nullptr) << "U+" << std::hex << unsigned(letter);
        EXPECT_STREQ(phonetic_ascii(letter), spelling) << "U+" << std::hex << unsigned(letter);
    }
    EXPECT_STREQ(phonetic_ascii(U'ɘ'), phonetic_ascii(U'ɔ')) << "Mueller's ɘ stands for ɔ";
    EXPECT_STREQ(phonetic_ascii(U'↗'), phonetic_ascii(U'ˈ'));
    EXPECT_EQ(phonetic_ascii(U'a'), nullptr) << "ASCII stands for itself";
    EXPECT_EQ(phonetic_ascii(U'я'), nullptr);
}

// Different letters get different spellings, so that a transcription keeps its sounds apart; only
// Mueller's stress arrows and its "ɘ" share the spellings of the IPA's letters they stand for.
TEST(PhoneticAscii, NoTwoLettersShareASpelling) {
    const std::set<char32_t> muellers_letters = {U'↗', U'↘', U'ɘ'};
    std::map<std::string, char32_t> letter_of;
    // Starts above ASCII, which has no spellings of its own, and ends before U+3000, which takes
    // in the IPA letters, the modifier letters and the arrows.
    for (char32_t c = 0x80; c < 0x3000; ++c) {
        const char* spelling = phonetic_ascii(c);
        if (spelling == nullptr || muellers_letters.count(c) > 0) continue;
        // A spelling may hold only visible ASCII; a space inside one would look like the end of a
        // word.
        for (const char* at = spelling; *at != 0; ++at)
            EXPECT_TRUE(*at > 0x20 && *at < 0x7F) << "U+" << std::hex << unsigned(c);
        // emplace leaves an earlier entry in place and returns it, so when a spelling is taken the
        // message can name both letters.
        const auto [place, fresh] = letter_of.emplace(spelling, c);
        EXPECT_TRUE(fresh) << spelling << " for U+" << std::hex << unsigned(c) << " and U+"
                           << unsigned(place->second);
    }
}

// The transcriptions of the two English-Russian dictionaries that Debian installs: Mueller's
// between brackets anywhere, FreeDict's between slashes after the headword.
struct InstalledDictionary {
    const char* data;
    char32_t open;
    char32_t close;
};

constexpr InstalledDictionary kInstalled[] = {
    {"/usr/share/dictd/mueller7.dict.dz", U'[', U']'},
    {"/usr/share/dictd/freedict-eng-rus.dict.dz", U'/', U'/'},
};

// The characters that stand between `open` and `close` on one line of `text`.
std::set<char32_t> transcription_characters(std::u32string_view text, char32_t open,
                                            char32_t close) {
    std::set<char32_t> found;
    bool inside = false;
    std::u32string run;
    for (const char32_t c : text) {
        if (c == U'\n') {
            inside = false;
            run.clear();
        } else if (inside && c == close) {
            found.insert(run.begin(), run.end());
            inside = false;
            run.clear();
        } else if (inside) {
            run.push_back(c);
        } else if (c == open) {
            inside = true;
        }
    }
    return found;
}

TEST(PhoneticAscii, EveryLetterOfTheInstalledDictionariesTranscriptionsHasASpelling) {
    bool scanned = false;
    for (const InstalledDictionary& dictionary : kInstalled) {
        if (!std::filesystem::exists(dictionary.data)) continue;
        scanned = true;
        const std::u32string text = decode_utf8(read_data_file(dictionary.data));
        std::ostringstream missing;
        std::size_t non_ascii = 0;
        for (const char32_t c : transcription_characters(text, dictionary.open, dictionary.close)) {
            if (c < 0x80) continue;
            ++non_ascii;
            // Both spellings are required, the exact one and the learner's, because a letter
            // missing from either table would be lost in the text made with it.
            if (phonetic_ascii(c) == nullptr || learners_ascii(c) == nullptr)
                missing << " U+" << std::hex << unsigned(c);
        }
        EXPECT_EQ(missing.str(), "") << dictionary.data;
        // Guards against passing for nothing: if the marks were wrong, the set would be empty and
        // no letter would be reported as missing. The number counts different characters, since a
        // set is scanned.
        EXPECT_GT(non_ascii, 10u) << dictionary.data << ": the scan found its transcriptions";
    }
    if (!scanned) {
        GTEST_SKIP() << "neither mueller7-dict nor dict-freedict-eng-rus is installed "
                        "(scripts/setup installs them)";
    }
}

// No character of the two dictionaries is lost for want of a CP866 form.
TEST(PhoneticAscii, NoCharacterOfTheInstalledDictionariesIsDropped) {
    bool scanned = false;
    for (const InstalledDictionary& dictionary : kInstalled) {
        if (!std::filesystem::exists(dictionary.data)) continue;
        scanned = true;
        std::set<char32_t> seen;
        for (const char32_t c : decode_utf8(read_data_file(dictionary.data))) {
            // Control characters such as line ends are left out, and seen lets each character
            // through once, so a lost one is reported once and not at every place it stands.
            if (c < 0x20 || !seen.insert(c).second) continue;
            std::string form;
            // append_cp866 adds to the string it is given, so form has to start empty for each
            // character; if it is still empty afterwards, the character was dropped.
            append_cp866(c, form);
            EXPECT_FALSE(form.empty()) << dictionary.data << ": U+" << std::hex << unsigned(c);
        }
    }
    if (!scanned) GTEST_SKIP() << "neither mueller7-dict nor dict-freedict-eng-rus is installed";
}

} // namespace
} // namespace importer
