// Where SourceReader says an entry's headword and translation stand in the file: the bytes there
// must be the very bytes it read, whatever the spaces, blank lines, cut lines, lone CRs and LFs,
// and wherever the reader's buffer ends.
#include "builder/source_reader.h"

#include "tests/dictionary/memory_file.h"

#include <gtest/gtest.h>

#include <string>

namespace builder {
namespace {

// Checks every entry of `text`; gives how many it read.
int check_places(const std::string& text) {
    dictionary::testing::MemoryFile file;
    file.bytes.assign(text.begin(), text.end());
    file.open("source", dictionary::OpenMode::read_only);
    SourceReader reader(file);
    dictionary::Headword word;
    uint8_t translation[dictionary::kTranslationCapacity];
    uint16_t length = 0;
    int entries = 0;
    while (reader.read_headword(word) && reader.read_translation(translation, length)) {
        ++entries;
        EXPECT_EQ(text.substr(reader.headword_offset(), word.length()),
                  std::string(reinterpret_cast<const char*>(word.data()), word.length()))
            << "entry " << entries;
        EXPECT_EQ(text.substr(reader.translation_offset(), length),
                  std::string(reinterpret_cast<const char*>(translation), length))
            << "entry " << entries;
    }
    return entries;
}

const std::string kEntries[] = {
    "cat\r\nkot\r\n",
    "   spaced   \r\n   both ends   \r\n",
    "\r\n\r\nafter blank lines\r\n  \r\n\r\n   after blank translation lines\r\n",
    std::string(50, 'w') + "\r\n" + "cut at forty\r\n",
    "long\r\n" + std::string(600, 't') + "\r\n",
    "spaces past the limit\r\n" + std::string(520, ' ') + "then text\r\n",
    "lone\r\nwith\ra CR\nand an LF\r\n",
    "  \x01 control\r\n\x02 bytes \r\n",
    "tab\t\r\n\tx\r\n",
};

TEST(SourcePlaces, AreWhereTheBytesReadStand) {
    for (const std::string& entry : kEntries)
        EXPECT_EQ(check_places(entry), 1) << entry;
}

// Enough entries that lines and runs of spaces straddle the reader's buffer, at every shift.
TEST(SourcePlaces, HoldAcrossTheReadersBuffer) {
    std::string text;
    for (int round = 0; text.size() < 200000; ++round) {
        text += std::string(size_t(round % 7), ' ');
        text += kEntries[size_t(round) % std::size(kEntries)];
    }
    text += "last\r\nentry\x1A";
    EXPECT_GT(check_places(text), 1000);
}

} // namespace
} // namespace builder
