// zant's configuration file, $XDG_CONFIG_HOME/zant/config (~/.config/zant/config): a setting a
// line as `NAME = VALUE`, of hotkey, dictionary, drive and keep-nbsp; lines that begin with `#`
// and blank lines are skipped. The command line's options win over it.
#pragma once

#include "apps/terminal/terminal_options.h"

#include <filesystem>
#include <optional>
#include <string>

namespace terminal {

struct ZantConfig {
    std::optional<std::string> hotkey; // a name that parse_hotkey_name takes
    std::optional<std::string> dictionary;
    std::optional<std::string> drive;
    std::optional<bool> keep_nbsp;
};

// $XDG_CONFIG_HOME/zant/config, or ~/.config/zant/config when XDG_CONFIG_HOME is unset, empty or
// relative.
std::filesystem::path config_file_path();

// The settings of the file; a file that is not there holds none. False with `error` naming the
// file and the line ("FILE:LINE: ...") for a line that is no setting, an unknown name, a name
// given twice or a value that cannot be one, and naming the file when it cannot be read. A value
// of dictionary or drive that begins with "~/" is taken from the home folder.
bool read_config(const std::filesystem::path& file, ZantConfig& config, std::string& error);

// The settings of the file for the options that the command line did not give.
void apply_config(const ZantConfig& config, TerminalOptions& options);

} // namespace terminal
