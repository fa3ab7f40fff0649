#include "resident/notes.h"

#include "resident/texts.h"

namespace resident {

namespace {

// How far back from the end an editor's end mark is looked for.
constexpr uint16_t kEndMarkReach = 128;

// The notes file's path, NUL-ended, in the line buffer (free once row 13 is restored).
const char* notes_path(Screen& screen, const LoadedDictionary& dictionary) {
    LineBuffer& path = screen.line();
    path.assign(dictionary.program_directory());
    for (size_t i = 0; i < text::kNotesName.length(); ++i)
        path.push_back(text::kNotesName[i]);
    path.push_back(0);
    return reinterpret_cast<const char*>(path.data());
}

// Positions at the end, or at the first end mark among the last bytes, cutting the file there.
// The text buffer serves as scratch: every user of the current record fetches it again.
bool position_for_append(DosFile& file, uint8_t* scratch) {
    uint32_t length = 0;
    if (!file.length(length)) return false;
    uint16_t tail = length < kEndMarkReach ? uint16_t(length) : kEndMarkReach;
    uint32_t tail_start = length - tail;
    if (!file.seek(tail_start) || !dictionary::read_exact(file, scratch, tail)) return false;
    for (uint16_t i = 0; i < tail; ++i)
        if (scratch[i] == character::kTextEnd) return file.seek(tail_start + i) && file.truncate();
    return file.seek(length);
}

bool write_note(const PickedWord& word, const char* path, DosFile& file, uint8_t* scratch) {
    static constexpr uint8_t kLineEnd[] = {character::kCarriageReturn, character::kLineFeed};
    if (file.open(path, dictionary::OpenMode::read_only)) {
        if (!file.close() || !file.open(path, dictionary::OpenMode::read_write) ||
            !position_for_append(file, scratch))
            return false;
    } else if (!file.open(path, dictionary::OpenMode::create)) {
        return false;
    }
    bool written =
        file.write(word.data(), uint16_t(word.length())) && file.write(kLineEnd, sizeof kLineEnd);
    return file.close() && written;
}

} // namespace

void append_note(const PickedWord& word, Screen& screen, LoadedDictionary& dictionary,
                 DosFile& file) {
    bool written = write_note(word, notes_path(screen, dictionary), file, dictionary.text_buffer());
    if (file.is_open()) file.close();
    if (!written) screen.show_error(text::kInputOutputError, dictionary.loaded());
}

} // namespace resident
