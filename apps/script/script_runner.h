// Runs a key script on a fresh simulated PC: ZANT as C:\ZANT.EXE on drive C: (a host folder), a
// foreground program that shows a text and reads keys through INT 16h, keys and ticks from the
// script's steps, and what the script asks for printed as UTF-8.
#pragma once

#include "apps/script/script.h"

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

namespace script {

struct RunnerOptions {
    std::filesystem::path drive;       // drive C:
    std::filesystem::path script_path; // names the script in messages; `text` files are beside it
};

// 0 when every step ran; 2, after naming the step's line on `err`, when one could not.
int run_script(const Script& script, const RunnerOptions& options, std::ostream& out,
               std::ostream& err);

// zant --script FILE [--drive DIR]: reads and runs the script.
int script_main(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err);

} // namespace script
