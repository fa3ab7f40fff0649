// The control sequences zant sends to the user's terminal (xterm and its kin), each named once.
#pragma once

namespace terminal::seq {

// Alternate screen with the cursor saved, cleared, default colours, cursor home.
constexpr const char kEnterAlternateScreen[] = "\x1b[?1049h\x1b[0m\x1b[H\x1b[2J";
// Default colours and a visible cursor, then back to the user's own screen and cursor.
constexpr const char kLeaveAlternateScreen[] = "\x1b[0m\x1b[?25h\x1b[?1049l";
constexpr const char kClearScreen[] = "\x1b[0m\x1b[H\x1b[2J";
constexpr const char kHideCursor[] = "\x1b[?25l";
constexpr const char kShowCursor[] = "\x1b[?25h";
constexpr const char kBell[] = "\a";

} // namespace terminal::seq
