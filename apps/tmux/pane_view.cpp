#include "apps/tmux/pane_view.h"

#include <sstream>

namespace tmux {

namespace {

// One line of numbers but the first word; copy mode's three come last, empty outside it.
constexpr char kViewFormat[] = "#{version} #{pane_width} #{pane_height} #{cursor_x} "
                               "#{cursor_y} #{cursor_flag} #{pane_in_mode} "
                               "#{==:#{pane_mode},copy-mode} #{copy_cursor_x} #{copy_cursor_y} "
                               "#{scroll_position}";

// A line longer than the screen stays on its row.
constexpr char kNoAutowrap[] = "\x1b[?7l";

} // namespace

const char* pane_view_format() {
    return kViewFormat;
}

TmuxCommand pane_view_query(const std::string& pane) {
    return {"display-message", "-p", "-t", pane, kViewFormat};
}

TmuxCommand pane_text_query(const std::string& pane, const PaneView& view, int top, int rows) {
    // capture-pane counts the lines of the pane's screen from 0, those of its history above it
    // from -1 up; copy mode shows its lines `scroll_position` up.
    int first = top - (view.copy_mode ? view.scroll_position : 0);
    return {"capture-pane", "-p",
            "-e",           "-N",
            "-t",           pane,
            "-S",           std::to_string(first),
            "-E",           std::to_string(first + rows - 1)};
}

std::optional<PaneView> parse_pane_view(const std::string& printed) {
    std::istringstream in(printed.substr(0, printed.find('\n')));
    PaneView v;
    int visible = 0, in_mode = 0, copy = 0;
    if (!(in >> v.version >> v.columns >> v.rows >> v.cursor.column >> v.cursor.row >> visible >>
          in_mode >> copy))
        return std::nullopt;
    v.in_mode = in_mode != 0;
    v.cursor.visible = visible != 0;
    if (copy) {
        int column = 0, row = 0;
        if (!(in >> column >> row >> v.scroll_position)) return std::nullopt;
        v.copy_mode = true;
        v.cursor = {row, column, true};
    }
    if (v.columns <= 0 || v.rows <= 0) return std::nullopt;
    return v;
}

bool has_popups(const std::string& version) {
    size_t at = version.find_first_of("0123456789");
    if (at == std::string::npos) return false;
    int major = 0, minor = 0;
    char dot = 0;
    std::istringstream in(version.substr(at));
    in >> major >> dot >> minor;
    return major > 3 || (major == 3 && dot == '.' && minor >= 2);
}

std::string captured_line(const std::string& captured, int n) {
    size_t start = 0;
    for (; n > 0 && start != std::string::npos; --n) {
        start = captured.find('\n', start);
        if (start != std::string::npos) ++start;
    }
    if (start == std::string::npos) return {};
    return captured.substr(start, captured.find('\n', start) - start);
}

void show_pane_text(const std::string& captured, terminal::ChildScreen& screen) {
    std::string bytes = kNoAutowrap;
    size_t start = 0;
    for (int row = 0; row < screen.rows() && start < captured.size(); ++row) {
        size_t end = captured.find('\n', start);
        if (end == std::string::npos) end = captured.size();
        // Each row from its first column; the colours run on from the row before, as tmux gives
        // them.
        bytes += "\x1b[" + std::to_string(row + 1) + ";1H";
        bytes.append(captured, start, end - start);
        start = end + 1;
    }
    screen.feed(bytes.data(), bytes.size());
}

} // namespace tmux
