/*
 * Builds small dictionaries in a temporary folder, reads them back through read_stardict, and
 * compares the entries given to its callback, or the text of the ImportError thrown, with what is
 * expected. The test class ties the writing fixture and the reader to one base path, so a test
 * must call the fixture's write() before it reads. The .ifo parser and the definition decoder are
 * also called straight on strings, where a header or one entry's data is enough. Errors are
 * compared as whole messages, with entry number and file name.
 */
#include "importer/stardict_reader.h"
#include "tests/support/process.h"
#include "tests/support/temp_folder.h"

#include "importer/import_error.h"
#include "stardict_fixture.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <vector>

namespace importer {
namespace {

using test::binary_field;
using test::StarDictFixture;
using test::text_field;

// NUL-terminated texts of a same-type sequence, the last without its NUL.
std::string fields(std::initializer_list<std::string> texts) {
    std::string data;
    // The NUL is built as a one-character string because a "\0" literal would be taken as an empty
    // text and add nothing.
    for (const std::string& text : texts)
        data += text + std::string(1, '\0');
    // Needs at least one text, since pop_back() must not meet an empty string. Two texts "a" and
    // "bc" give four bytes: a, NUL, b, c.
    data.pop_back();
    return data;
}

class StarDictReader : public testing::Test {
  protected:
    // Names the uncompressed files. The .syn name is passed even by tests that add no synonym; the
    // test of compressed files lists its own names.
    StarDictFiles files() const {
        return {base + ".ifo", base + ".idx", base + ".dict", base + ".syn"};
    }

    // The callback gets a reference, so each entry is copied into the vector. An ImportError
    // passes through to the caller, and the entries gathered before it are lost.
    std::vector<RawEntry> read_all() const {
        std::vector<RawEntry> entries;
        read_stardict(files(), [&](const RawEntry& entry) { entries.push_back(entry); });
        return entries;
    }

    // Turns the outcome into a text that one EXPECT_EQ can compare: when nothing is thrown, "no
    // error" differs from the expected message and the test fails with both shown.
    std::string error() const {
        try {
            read_all();
        } catch (const ImportError& error) {
            return error.what();
        }
        return "no error";
    }

    // The order of these three matters: members are initialised as declared, base is made from
    // folder and dictionary from base. The folder is also destroyed last.
    support::TempFolder folder;
    std::string base = folder.file("words");
    StarDictFixture dictionary{base};
};

TEST_F(StarDictReader, ReadsWordsOfASameTypeSequenceInIdxOrder) {
    dictionary.set("sametypesequence", "m");
    // The words go in against the alphabet, so a reader that sorted them would fail here.
    dictionary.add_word("zebra", "зебра");
    dictionary.add_word("apple", "яблоко\nфрукт");
    dictionary.write();
    const std::vector<RawEntry> entries = read_all();
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].headword, U"zebra");
    EXPECT_EQ(entries[0].definition, U"зебра");
    EXPECT_EQ(entries[1].headword, U"apple");
    EXPECT_EQ(entries[1].defined_word, U"apple");
    EXPECT_EQ(entries[1].definition, U"яблоко\nфрукт");
    EXPECT_FALSE(entries[1].headword_is_search_key);
    EXPECT_FALSE(entries[1].information);
}

TEST_F(StarDictReader, TakesTheTextFieldsOfASequenceAndLeavesOutTheBinaryOnes) {
    // The NUL that fields() puts after kæt ends the t field, the W field is stepped over by its
    // size of 3, and the h field runs to the end of the data. The two texts are joined by one line
    // feed; W leaves no empty line behind.
    dictionary.set("sametypesequence", "tWh");
    // In a sequence an upper-case field other than the last has its size in front.
    dictionary.add_word("cat", fields({"kæt", test::big_endian(3, 4) + "RIF" + "<b>кот</b>"}));
    dictionary.write();
    const std::vector<RawEntry> entries = read_all();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].definition, U"kæt\nкот");
}

TEST_F(StarDictReader, ReadsTypedFieldsWithoutASequence) {
    // Without a sequence each field starts with its own type letter. The five zero bytes of the P
    // field would look like ends of text to a reader that did not skip it by its size.
    dictionary.add_word("dog", text_field('m', "собака") + binary_field('P', std::string(5, '\0')) +
                                   text_field('h', "пёс<br>&quot;дворняга&quot;") +
                                   text_field('r', "img:dog.png") + text_field('x', "<k>dog</k>"));
    dictionary.write();
    const std::vector<RawEntry> entries = read_all();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].definition, U"собака\nпёс\n\"дворняга\"\n\ndog\n")
        << "m as it is, P and r left out, h and x as text";
}

TEST_F(StarDictReader, TakesEveryTextTypeAndMarkupOnlyWhereItIsMarkup) {
    // One text with a tag in it goes through each type: plain types keep "<b>" as characters,
    // markup types lose the tag together with what it encloses here, and r gives nothing.
    const std::pair<char, std::u32string> cases[] = {
        {'m', U"a<b>c</b>"}, {'l', U"a<b>c</b>"}, {'t', U"a<b>c</b>"}, {'y', U"a<b>c</b>"},
        {'w', U"a<b>c</b>"}, {'n', U"a<b>c</b>"}, {'g', U"ac"},        {'x', U"ac"},
        {'h', U"ac"},        {'k', U"ac"},        {'r', U""},
    };
    for (const auto& [type, text] : cases) {
        // A one-letter sequence makes the whole data a single last field, so it needs neither a
        // type letter in front nor a NUL behind.
        EXPECT_EQ(stardict_definition("a<b>c</b>", std::string(1, type), 1, "w.dict"), text)
            << type << ": r (resource file names) is no text";
    }
}

TEST_F(StarDictReader, HandsOnSynonymsAfterTheWordsWithTheirWordsDefinition) {
    dictionary.set("sametypesequence", "m");
    dictionary.add_word("colour", "colour\nцвет");
    dictionary.add_word("grey", "серый");
    // A synonym points at its word by position, counted from 0: color belongs to colour, gray to
    // grey. The two words take places 0 and 1 of the result and the synonyms 2 and 3, with
    // defined_word still naming the word pointed at.
    dictionary.add_synonym("color", 0);
    dictionary.add_synonym("gray", 1);
    dictionary.write();
    const std::vector<RawEntry> entries = read_all();
    ASSERT_EQ(entries.size(), 4u);
    EXPECT_EQ(entries[2].headword, U"color");
    EXPECT_EQ(entries[2].defined_word, U"colour");
    EXPECT_EQ(entries[2].definition, U"colour\nцвет");
    EXPECT_EQ(entries[3].headword, U"gray");
    EXPECT_EQ(entries[3].definition, U"серый");
}

TEST_F(StarDictReader, ReadsSixtyFourBitOffsets) {
    dictionary.set("sametypesequence", "m");
    dictionary.use_64_bit_offsets();
    dictionary.add_word("one", "один");
    dictionary.add_word("two", "два");
    dictionary.write();
    const std::vector<RawEntry> entries = read_all();
    ASSERT_EQ(entries.size(), 2u);
    // The second word is the telling one: it is found only if the first entry's offset was stepped
    // over at its full width, and its data starts at 8, after the eight UTF-8 bytes of один, not
    // at 0.
    EXPECT_EQ(entries[1].definition, U"два");
}

TEST_F(StarDictReader, ReadsCompressedIdxAndDictFiles) {
    dictionary.set("sametypesequence", "m");
    dictionary.add_word("one", "один");
    dictionary.add_word("two", "два");
    dictionary.write();
    // gzip and dictzip replace the files they compress, so after both runs the plain .idx and
    // .dict are gone and cannot be read by mistake.
    const support::ProcessResult gzip =
        support::run_process("gzip", {"-n", base + ".idx"}, {.with_errors = true});
    ASSERT_EQ(gzip.exit_code, 0) << gzip.output;
    const support::ProcessResult zip =
        support::run_process("dictzip", {base + ".dict"}, {.with_errors = true});
    ASSERT_EQ(zip.exit_code, 0) << zip.output;
    std::vector<RawEntry> entries;
    read_stardict({base + ".ifo", base + ".idx.gz", base + ".dict.dz", base + ".syn"},
                  [&](const RawEntry& entry) { entries.push_back(entry); });
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].definition, U"один");
    EXPECT_EQ(entries[1].headword, U"two");
}

TEST(StarDictIfo, ReadsTheFieldsThatMatter) {
    // The header carries a byte order mark, CR LF line ends, a value with a second "=" and keys
    // that are not asked for. The CR must not stay on a value: the sequence has to be "tm"
    // exactly.
    const StarDictInfo info = parse_stardict_ifo("\xEF\xBB\xBFStarDict's dict ifo file\r\n"
                                                 "version=3.0.0\r\n"
                                                 "bookname=a=b\r\n"
                                                 "wordcount=12\r\n"
                                                 "synwordcount=3\r\n"
                                                 "idxfilesize=345\r\n"
                                                 "idxoffsetbits=64\r\n"
                                                 "sametypesequence=tm\r\n"
                                                 "description=x<br>y\r\n",
                                                 "w.ifo");
    EXPECT_EQ(info.word_count, 12u);
    EXPECT_EQ(info.synonym_count, 3u);
    EXPECT_EQ(info.idx_file_size, 345u);
    EXPECT_EQ(info.offset_bits, 64);
    EXPECT_EQ(info.same_type_sequence, "tm");
}

TEST(StarDictIfo, RefusesWhatIsNoIfoFileItCanRead) {
    // A good first line and version, so that the cases built on it fail by their later fields
    // alone. On its own it fails because wordcount is missing.
    const std::string head = "StarDict's dict ifo file\nversion=2.4.2\n";
    const std::pair<std::string, std::string> cases[] = {
        {"", "Неизвестный формат словаря : w.ifo"},
        {"StarDict dict ifo\nwordcount=1\n", "Неизвестный формат словаря : w.ifo"},
        {"StarDict's dict ifo file\nversion=4.0.0\nwordcount=1\n",
         "Неизвестный формат словаря : w.ifo"},
        {head, "Ошибочная структура файла : w.ifo"},
        {head + "wordcount=12x\n", "Ошибочная структура файла : w.ifo"},
        {head + "wordcount=\n", "Ошибочная структура файла : w.ifo"},
        {head + "wordcount=-1\n", "Ошибочная структура файла : w.ifo"},
        {head + "wordcount=1\nidxoffsetbits=16\n", "Ошибочная структура файла : w.ifo"},
    };
    for (const auto& [ifo, message] : cases) {
        try {
            parse_stardict_ifo(ifo, "w.ifo");
            // Reached only when nothing was thrown. ADD_FAILURE does not leave the test, so the
            // remaining cases still run.
            ADD_FAILURE() << ifo << ": no error";
        } catch (const ImportError& error) {
            EXPECT_EQ(error.what(), message) << ifo;
        }
    }
}

// One way to spoil a dictionary: damage runs after the intact files are written, and message is
// the complete text expected from the reader.
struct DamageCase {
    std::function<void(StarDictFixture&)> damage;
    std::string message;
    const char* what;
};

TEST_F(StarDictReader, DamagedInputGivesAClearMessage) {
    const auto write = [](const std::string& name, const std::string& bytes) {
        test::write_file(name, bytes);
    };
    const std::string idx = base + ".idx";
    const std::string dict = base + ".dict";
    const std::string syn = base + ".syn";
    // The words' data is 8 bytes for один and 6 for два. With the last of these 14 bytes cut off,
    // the first entry still fits and the second, bytes 8 to 13, does not, which is why that
    // message names entry 2.
    const DamageCase cases[] = {
        {[&](StarDictFixture& d) { write(idx, d.idx().substr(0, d.idx().size() - 2)); },
         "Файл оборван : " + idx, "idx shorter than idxfilesize"},
        {[&](StarDictFixture& d) {
             // With idxfilesize blanked the total length no longer gives the cut away, so the
             // reader gets as far as the broken entry and can name it. In the case before, the
             // size check comes first and no entry is named.
             d.set("idxfilesize", "");
             write(base + ".ifo", d.ifo());
             write(idx, d.idx().substr(0, d.idx().size() - 2));
         },
         "Запись 2. Файл оборван : " + idx, "idx cut inside an entry"},
        {[&](StarDictFixture& d) {
             d.set("wordcount", "3");
             write(base + ".ifo", d.ifo());
         },
         "Файл оборван : " + idx, "fewer words than wordcount"},
        {[&](StarDictFixture& d) {
             d.set("wordcount", "1");
             write(base + ".ifo", d.ifo());
         },
         "Ошибочная структура файла : " + idx, "more words than wordcount"},
        {[&](StarDictFixture& d) { write(idx, d.idx() + "x"); },
         "Ошибочная структура файла : " + idx, "idx longer than idxfilesize"},
        {[&](StarDictFixture& d) { write(dict, d.dict().substr(0, d.dict().size() - 1)); },
         "Запись 2. Статья за концом файла : " + dict, "data past the end of the dict file"},
        {[&](StarDictFixture& d) { write(syn, d.syn().substr(0, d.syn().size() - 1)); },
         "Запись 1. Файл оборван : " + syn, "syn cut inside an entry"},
        {[&](StarDictFixture& d) {
             // Only the .ifo is written again: it now counts two synonyms while the .syn file on
             // disk still holds one.
             d.add_synonym("more", 0);
             write(base + ".ifo", d.ifo());
         },
         "Файл оборван : " + syn, "fewer synonyms than synwordcount"},
        {[&](StarDictFixture& d) {
             // Positions 0 and 1 are the two words, so 2 is the first one past the end.
             write(syn, d.syn() + "wrong" + std::string(1, '\0') + test::big_endian(2, 4));
         },
         "Запись 2. Ошибочная структура файла : " + syn, "synonym of a word that is not there"},
        {[&](StarDictFixture&) { std::remove(syn.c_str()); }, "Файл не найден : " + syn,
         "synwordcount without a syn file"},
    };
    for (const DamageCase& c : cases) {
        // A new fixture writes the files afresh in each round, which undoes the damage of the
        // round before. The damage must come after write(), or it would be overwritten.
        StarDictFixture fixture(base);
        fixture.set("sametypesequence", "m");
        fixture.add_word("one", "один");
        fixture.add_word("two", "два");
        fixture.add_synonym("uno", 0);
        fixture.write();
        c.damage(fixture);
        EXPECT_EQ(error(), c.message) << c.what;
    }
}

TEST_F(StarDictReader, FieldsThatDoNotFitTheirDataGiveAClearMessage) {
    const std::string nul(1, '\0');
    // Each pair is a sequence, empty for typed fields, and the data. Sizes of 9, 2 and 10 are
    // claimed where 3, 1 and 3 bytes follow; "W" with two zero bytes and "ab" are too short for
    // the four-byte size itself; "1" is no type letter.
    const std::pair<std::string, std::string> cases[] = {
        {"", "mtext" + nul + "W" + test::big_endian(9, 4) + "abc"},
        {"", "W" + test::big_endian(2, 4) + "x"},
        {"", "W" + nul + nul},
        {"", "1abc"},
        {"Wm", test::big_endian(10, 4) + "abc"},
        {"Wm", "ab"},
    };
    for (const auto& [sequence, data] : cases) {
        try {
            stardict_definition(data, sequence, 7, "w.dict");
            ADD_FAILURE() << "no error for " << data;
        } catch (const ImportError& error) {
            // Both sides are C strings here, so EXPECT_STREQ is needed to compare the characters
            // and not the pointers.
            EXPECT_STREQ(error.what(), "Запись 7. Ошибочная структура файла : w.dict") << data;
        }
    }
}

TEST_F(StarDictReader, ATextFieldWithoutItsNulRunsToTheEnd) {
    // A text field is treated more mildly than a sized one: with no NUL it takes what is left. In
    // the second call the first m takes all of "kot", the second finds nothing, and the line feed
    // between them remains.
    EXPECT_EQ(stardict_definition("mkot", "", 1, "w.dict"), U"kot");
    EXPECT_EQ(stardict_definition("kot", "mm", 1, "w.dict"), U"kot\n")
        << "the missing second field is empty";
}

} // namespace
} // namespace importer
