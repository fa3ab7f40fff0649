#include "test_support.h"

#include "dictionary/cp866.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/wait.h>

namespace importer::test {

ScratchFolder::ScratchFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "vocimport-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    root_ = pattern;
}

ScratchFolder::~ScratchFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(root_, ignored);
}

std::string ScratchFolder::path(std::string_view name) const {
    return root_ + "/" + std::string(name);
}

void write_file(const std::string& name, std::string_view bytes) {
    std::ofstream file(name, std::ios::binary | std::ios::trunc);
    file.write(bytes.data(), std::streamsize(bytes.size()));
    if (!file) throw std::runtime_error("cannot write " + name);
}

std::string read_file(const std::string& name) {
    std::ifstream file(name, std::ios::binary);
    std::ostringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

std::string cp866(std::u8string_view utf8) {
    const auto* data = reinterpret_cast<const uint8_t*>(utf8.data());
    std::string bytes;
    size_t at = 0;
    while (at < utf8.size()) {
        uint32_t code_point = 0;
        uint8_t byte = 0;
        if (!dictionary::cp866::decode_utf8(data, utf8.size(), at, code_point) ||
            !dictionary::cp866::from_unicode(code_point, byte)) {
            throw std::invalid_argument("text outside CP866 in a test expectation");
        }
        bytes.push_back(char(byte));
    }
    return bytes;
}

ProgramRun run_command(const std::string& command_line) {
    ProgramRun run;
    std::FILE* pipe = ::popen((command_line + " 2>&1").c_str(), "r");
    if (pipe == nullptr) return run;
    char block[4096];
    size_t got = 0;
    while ((got = std::fread(block, 1, sizeof block, pipe)) > 0)
        run.output.append(block, got);
    const int status = ::pclose(pipe);
    run.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

std::string shell_quoted(std::string_view word) {
    std::string result = "'";
    for (const char c : word)
        result += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return result + "'";
}

void make_dictd(const std::string& name, std::string_view j_form_text, bool compress,
                std::string_view options) {
    const std::string source = name + ".source";
    write_file(source, j_form_text);
    const ProgramRun format =
        run_command("dictfmt -j " + std::string(options) + " -s test -u test " +
                    shell_quoted(name) + " < " + shell_quoted(source));
    ASSERT_EQ(format.exit_code, 0) << "dictfmt (scripts/setup installs it): " << format.output;
    if (compress) {
        const ProgramRun zip = run_command("dictzip " + shell_quoted(name + ".dict"));
        ASSERT_EQ(zip.exit_code, 0) << "dictzip (scripts/setup installs it): " << zip.output;
    }
}

} // namespace importer::test
