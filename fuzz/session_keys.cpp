/*
 * Builds the list of key names once, on the first call, and finds a name's byte by a linear search
 * of it, so both functions share one numbering for the life of the process.
 */
#include "fuzz/session_keys.h"

#include "apps/window_keys.h"

#include <algorithm>

namespace fuzz {

namespace {

// The hotkey again, the editing keys of the file-name prompt, and more letters for searches.
constexpr std::string_view kFurtherKeys[] = {"Alt-Space", "Backspace", "Del", "h", "o", "u", "s",
                                             "e",         "t",         "W",   "д", "о", "м", "Ж"};

} // namespace

const std::vector<std::string_view>& session_keys() {
    static const std::vector<std::string_view> keys = [] {
        std::vector<std::string_view> all;
        for (const window_keys::WindowKey& entry : window_keys::kWindowKeys)
            window_keys::for_each_key(entry, [&](std::string_view key) {
                // A key that several entries share keeps the position of its first.
                if (std::find(all.begin(), all.end(), key) == all.end()) all.push_back(key);
            });
        // These come last, so a new key in the table moves the bytes of them all.
        all.insert(all.end(), std::begin(kFurtherKeys), std::end(kFurtherKeys));
        return all;
    }();
    return keys;
}

size_t session_key_byte(std::string_view name) {
    const std::vector<std::string_view>& keys = session_keys();
    return size_t(std::find(keys.begin(), keys.end(), name) - keys.begin());
}

} // namespace fuzz
