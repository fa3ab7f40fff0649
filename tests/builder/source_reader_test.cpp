/*
 * Feeds SourceReader texts held in a memory file and compares the headword and translation pairs
 * it gives back. A headword is read first and then its translation, over and over, until no
 * headword is left or one has no translation. The cases pin down how blank lines, trimming, the
 * cuts at 40 and 512 bytes, CR, LF and Ctrl-Z act together, and that the place where the reader's
 * buffer ends changes nothing.
 */
#include "builder/source_reader.h"

#include "tests/dictionary/memory_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace builder {
namespace {

using Entries = std::vector<std::pair<std::string, std::string>>;

struct Reading {
    Entries entries;
    bool translation_missing = false; // a headword without a translation before the end
};

// Reads to the end of `text`. The same word and translation buffers serve every entry, so each
// pair is copied out by its length before the next read.
Reading read_source(const std::string& text) {
    dictionary::testing::MemoryFile file;
    file.bytes.assign(text.begin(), text.end());
    file.open("source", dictionary::OpenMode::read_only);
    SourceReader reader(file);
    Reading reading;
    dictionary::Headword word;
    uint8_t translation[dictionary::kTranslationCapacity];
    uint16_t length = 0;
    while (reader.read_headword(word)) {
        if (!reader.read_translation(translation, length)) {
            // The headword just read is not added to the entries; only this flag tells of it.
            reading.translation_missing = true;
            break;
        }
        reading.entries.emplace_back(
            std::string(reinterpret_cast<const char*>(word.data()), word.length()),
            std::string(reinterpret_cast<const char*>(translation), length));
    }
    return reading;
}

TEST(SourceReader, EntriesOfTheSourceText) {
    // Exactly 40 letters, 26 and 14. With five spaces in front, the cut at 40 keeps 35 of them,
    // since the spaces count before they are trimmed.
    const std::string letters40 = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMN";
    // 510 letters and two spaces fill the 512 bytes, so "rest" is cut off; trimming then leaves
    // the 510 letters.
    const std::string long_translation = std::string(510, 't') + "  " + "rest";
    const struct {
        const char* what;
        std::string text;
        Entries entries;
    } cases[] = {
        {"empty", "", {}},
        {"blank lines only", "\r\n   \r\n\r\n", {}},
        {"the example of blank lines and spaces",
         "apple\r\n  \xef\xa1\xab\xae\xaa\xae \r\n\r\nbook\r\n\xaa\xad\xa8\xa3\xa0\r\n",
         {{"apple", "\xef\xa1\xab\xae\xaa\xae"}, {"book", "\xaa\xad\xa8\xa3\xa0"}}},
        {"blank lines between headword and translation",
         "\r\n  \r\ncat\r\n \r\n\r\n  cot  \r\n",
         {{"cat", "cot"}}},
        {"headword line cut to 40 before trimming",
         "     " + letters40 + "XYZ\r\nt\r\n",
         {{letters40.substr(0, 35), "t"}}},
        {"translation cut to 512, trailing spaces removed, next line next entry",
         "w\r\n" + long_translation + "\r\nnext\r\nn\r\n",
         {{"w", std::string(510, 't')}, {"next", "n"}}},
        {"two headword-like lines make one entry", "one\r\ntwo\r\n", {{"one", "two"}}},
        {"a tab line is not blank", "cat\r\n\t\r\n", {{"cat", "\t"}}},
        {"tabs are not trimmed", "\tcat \r\n \tx\t \r\n", {{"\tcat", "\tx\t"}}},
        {"headword on the last line is dropped", "cat\r\ncot\r\ndog\r\n", {{"cat", "cot"}}},
        {"headword on the last line without line end", "cat\r\ncot\r\ndog", {{"cat", "cot"}}},
        {"headword before a Ctrl-Z is dropped", "cat\r\ncot\r\ndog\r\n\x1a", {{"cat", "cot"}}},
        {"Ctrl-Z at the start of a headword line ends the text",
         "cat\r\ncot\r\n\x1a"
         "dog\r\nsob\r\n",
         {{"cat", "cot"}}},
        {"Ctrl-Z inside a headword line ends the text",
         "cat\r\ncot\r\ndo\x1ag\r\nsob\r\n",
         {{"cat", "cot"}}},
        {"Ctrl-Z inside a translation ends it; a new headword line follows",
         "cat\r\nco \x1a"
         "dog\r\nsob\r\nx\r\n",
         {{"cat", "co"}, {"dog", "sob"}}},
        {"translation ended by the end of the file", "cat\r\ncot", {{"cat", "cot"}}},
        {"LF alone ends no line", "cat\ncot\ndog\nsob\n", {}},
        {"a lone LF is part of a translation", "cat\r\nc\not\r\nx\r\n", {{"cat", "c\not"}}},
        {"a CR without LF stays in the translation", "cat\r\nc\rot\r\nx\r\n", {{"cat", "c\rot"}}},
        {"a CR ends a headword line without LF", "cat\rcot\r\n", {{"cat", "cot"}}},
        {"a translation line cut in the middle of its CR LF",
         "w\r\n" + std::string(512, 'q') + "\r\nnext\r\nn\r\n",
         {{"w", std::string(512, 'q')}, {"next", "n"}}},
    };
    for (const auto& c : cases) {
        Reading reading = read_source(c.text);
        // A headword on the very last line ends the reading as if it were not there: read_headword
        // itself returns false, so the flag stays clear in these cases.
        EXPECT_FALSE(reading.translation_missing) << c.what;
        EXPECT_EQ(reading.entries, c.entries) << c.what;
    }
}

// Here blank lines follow the headword's line, so the headword is given out and it is
// read_translation that fails, unlike a headword on the last line.
TEST(SourceReader, HeadwordFollowedOnlyByBlankLinesHasNoTranslation) {
    for (const std::string text :
         {"cat\r\n\r\n  \r\n", "cat\r\n\r\n\x1a", "a\r\nb\r\ncat\r\n \r\n"}) {
        EXPECT_TRUE(read_source(text).translation_missing) << text;
    }
}

// The first 512 bytes trim to nothing and so count as blank, yet the rest of the line is not
// skipped as it is after a cut translation that has text.
TEST(SourceReader, TranslationOfOnly512SpacesGoesOnInTheSameLine) {
    // The byte after 512 spaces does not fit and is dropped; reading goes on in the line.
    Reading reading = read_source("w\r\n" + std::string(512, ' ') + "XYZ\r\n");
    ASSERT_EQ(reading.entries.size(), 1u);
    EXPECT_EQ(reading.entries[0].second, "YZ");
}

TEST(SourceReader, CutTranslationLineSkipsToItsCrLfNotToALoneLf) {
    Reading reading = read_source("w\r\n" + std::string(513, 'a') + "\nstill\r\nnext\r\nn\r\n");
    ASSERT_EQ(reading.entries.size(), 2u);
    // Were the lone LF taken as the line's end, the second entry would be "still" with "next". The
    // count would be 2 even then, so this check is the one that tells.
    EXPECT_EQ(reading.entries[1], std::make_pair(std::string("next"), std::string("n")));
}

// The reader takes the file in large pieces: every line, line end and Ctrl-Z reads the same
// when the end of a piece falls inside it or next to it.
TEST(SourceReader, EntriesAcrossTheEndsOfTheReadersPieces) {
    // The shifts below put the tail across a boundary only while this equals the size of the
    // reader's pieces.
    constexpr size_t kPiece = 32768;
    const std::string tail =
        "  head word \r\n tr\ran\nslation \r\nkey\r\nva\x1alue\r\nlast\r\nx\x1aZ";
    // Ctrl-Z ends the translation "va", so "lue" becomes the next headword; the one inside the
    // last headword line ends the text and drops "x".
    const Entries expected = {{"head word", "tr\ran\nslation"}, {"key", "va"}, {"lue", "last"}};
    // Shift 0 starts the tail exactly at byte 32768; the last shift ends it there, so each byte
    // between comes first in the second piece once.
    for (size_t shift = 0; shift <= tail.size(); ++shift) {
        // A blank line puts the tail's byte number `shift` first in the second piece.
        std::string text = std::string(kPiece - shift - 2, ' ') + "\r\n" + tail;
        Reading reading = read_source(text);
        EXPECT_FALSE(reading.translation_missing) << "shift " << shift;
        EXPECT_EQ(reading.entries, expected) << "shift " << shift;
    }
}

TEST(SourceReader, ReadErrorEndsTheTextThere) {
    // A file that cannot be read (never opened) reads as an empty text.
    dictionary::testing::MemoryFile file;
    SourceReader reader(file);
    dictionary::Headword word;
    // This is the same answer as at an ordinary end of text, so the return value alone does not
    // tell a caller which it was.
    EXPECT_FALSE(reader.read_headword(word));
}

} // namespace
} // namespace builder
