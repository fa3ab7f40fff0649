// The control sequences zant sends to the user's terminal (xterm and its kin), each named once.
#pragma once

namespace terminal::seq {

// Default colours and a visible cursor: the terminal as zant found it.
constexpr const char kRestoreDefaults[] = "\x1b[0m\x1b[?25h";
constexpr const char kDefaultStyle[] = "\x1b[0m";
constexpr const char kEraseToEndOfLine[] = "\x1b[K";
constexpr const char kEraseBelow[] = "\x1b[J";
constexpr const char kCursorHome[] = "\x1b[H";
// The scrolling region the whole screen, so that lines scrolled off its top reach the scrollback.
constexpr const char kFullScrollRegion[] = "\x1b[r";
constexpr const char kHideCursor[] = "\x1b[?25l";
constexpr const char kShowCursor[] = "\x1b[?25h";
constexpr const char kBell[] = "\a";

} // namespace terminal::seq
