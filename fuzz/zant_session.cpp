// A dictionary file of arbitrary bytes and a sequence of keys pressed in ZANT's pop-up over a
// foreground program on the simulated PC: browsing, searching, the translation panel, the screen
// pointer, typing into the program, notes, loading and removal. Whatever the file and the keys,
// the PC never comes to a state without a defined outcome, and once the pop-up is closed the
// foreground program's screen and cursor are exactly as they were.
#include "apps/script/session.h"
#include "fuzz/dictionary_fixups.h"
#include "fuzz/fuzz_input.h"
#include "fuzz/scratch.h"
#include "fuzz/session_keys.h"
#include "fuzz/targets.h"

#include <string_view>

namespace fuzz {

namespace {

namespace sim = platform::sim;

constexpr size_t kMostKeys = 48;
// Escapes enough to leave every mode: an error line, the file-name prompt, the screen pointer,
// the search field, the window; as many again for each Alt-Space among the keys, since one pressed
// while the window is open may open it once more after it closes.
constexpr int kEscapesAtTheEnd = 6;

const std::vector<std::string> kForeground{"the quick brown house by the sea", "",
                                           "a second line of words to pick"};

std::vector<std::string> screen_rows(sim::Machine& pc) {
    std::vector<std::string> rows;
    for (int r = 0; r < pc.rows(); ++r)
        rows.push_back(pc.row_text(r));
    return rows;
}

} // namespace

void zant_session(const uint8_t* data, size_t size) {
    const FuzzInput input = split_input(data, size, 2);
    const std::string& drive = fresh_scratch_directory();
    write_file(drive + "/D.DIC", repaired_dictionary(input.parts[0], input.options));
    sim::MachineConfig config;
    config.drives['C'] = drive;
    script::Session session(config);
    check(session.start_zant("D").outcome == sim::Outcome::resident, "ZANT goes resident");
    session.foreground().lines = kForeground;
    session.foreground().cursor_column = 10;

    std::vector<std::string> before;
    sim::Cursor cursor{};
    session.then([&] {
        before = screen_rows(session.machine());
        cursor = session.machine().cursor();
    });
    session.key("Alt-Space");
    session.then(
        [&] { check(screen_rows(session.machine()) != before, "Alt-Space shows the window"); });
    const std::string_view keys = input.parts[1];
    const std::vector<std::string_view>& names = session_keys();
    int windows = 1;
    for (size_t i = 0; i < keys.size() && i < kMostKeys; ++i) {
        std::string_view key = names[uint8_t(keys[i]) % names.size()];
        if (key == "Alt-Space") ++windows;
        session.key(key);
    }
    for (int i = 0; i < kEscapesAtTheEnd * windows; ++i)
        session.key("Esc");
    bool checked = false;
    session.then([&] {
        check(screen_rows(session.machine()) == before, "the foreground screen is as it was");
        const sim::Cursor now = session.machine().cursor();
        check(now.row == cursor.row && now.column == cursor.column &&
                  now.start_line == cursor.start_line && now.end_line == cursor.end_line,
              "the foreground cursor is as it was");
        checked = true;
    });
    session.run();
    check(checked, "the session ran to its end");
}

} // namespace fuzz

ZANT_FUZZ_TARGET(fuzz::zant_session)
