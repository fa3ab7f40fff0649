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
// Unambiguous keys where the terminal offers them: xterm's modifyOtherKeys at level 2 (modified
// keys as CSI 27 ; modifiers ; key ~) and the first level of kitty's progressive keyboard
// protocol (Esc and the keys that are otherwise ambiguous as CSI key ; modifiers u). Terminals
// without them ignore both.
constexpr const char kAskKeyReports[] = "\x1b[>4;2m\x1b[>1u";
// The same again after zant was stopped and continued: kitty's level set on the stack's top
// rather than pushed once more.
constexpr const char kRenewKeyReports[] = "\x1b[>4;2m\x1b[=1;1u";
// modifyOtherKeys back to the terminal's own setting; kitty's level taken off its stack.
constexpr const char kEndKeyReports[] = "\x1b[>4m\x1b[<u";

// tmux's extended keys (modifyOtherKeys at level 1), which a program in tmux's pop-up must ask for
// to receive Ctrl-Enter, and back to tmux's default.
constexpr const char kAskExtendedKeys[] = "\x1b[>4;1m";
constexpr const char kEndExtendedKeys[] = "\x1b[>4m";

} // namespace terminal::seq
