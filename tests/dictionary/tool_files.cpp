#include "tests/dictionary/tool_files.h"

#include "dictionary/console.h"
#include "dictionary/dictionary_file.h"
#include "dictionary/host_file.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sys/wait.h>
#include <unistd.h>

namespace dictionary::testing {

ToolDirectory::ToolDirectory() {
    char pattern[] = "/tmp/zant_tool_XXXXXX";
    char* made = mkdtemp(pattern);
    EXPECT_NE(made, nullptr);
    path_ = made ? made : "/tmp";
}

ToolDirectory::~ToolDirectory() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

void ToolDirectory::write(const std::string& name, const std::string& bytes) const {
    std::ofstream out(file(name), std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), std::streamsize(bytes.size()));
}

void ToolDirectory::write(const std::string& name, const std::vector<uint8_t>& bytes) const {
    write(name, std::string(bytes.begin(), bytes.end()));
}

std::string ToolDirectory::read(const std::string& name) const {
    std::ifstream in(file(name), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::vector<uint8_t> ToolDirectory::read_bytes(const std::string& name) const {
    std::string bytes = read(name);
    return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

bool ToolDirectory::exists(const std::string& name) const {
    return std::filesystem::exists(file(name));
}

ToolResult ToolDirectory::run(const std::string& program,
                              const std::vector<std::string>& arguments) const {
    int pipe_ends[2];
    EXPECT_EQ(pipe(pipe_ends), 0);
    pid_t child = fork();
    if (child == 0) {
        dup2(pipe_ends[1], STDOUT_FILENO);
        close(pipe_ends[0]);
        close(pipe_ends[1]);
        if (chdir(path_.c_str()) != 0) _exit(126);
        std::vector<char*> argv;
        argv.push_back(const_cast<char*>(program.c_str()));
        for (const std::string& argument : arguments)
            argv.push_back(const_cast<char*>(argument.c_str()));
        argv.push_back(nullptr);
        execv(program.c_str(), argv.data());
        _exit(127);
    }
    close(pipe_ends[1]);
    ToolResult result;
    char buffer[4096];
    ssize_t got;
    while ((got = ::read(pipe_ends[0], buffer, sizeof buffer)) > 0)
        result.output.append(buffer, size_t(got));
    close(pipe_ends[0]);
    int status = 0;
    waitpid(child, &status, 0);
    result.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

void write_dictionary_file(const std::string& path, const DictionarySpec& spec) {
    DictionaryHeader header{};
    header.eof_mark = kMakerEofMark;
    std::memcpy(header.signature, kSignature, kSignatureSize);
    header.column_width.set(spec.column_width);
    header.record_count.set(uint16_t(spec.entries.size()));
    header.index_step.set(index_step_for(uint32_t(spec.entries.size())));
    header.title1.assign(spec.title1.c_str());
    header.title2.assign(spec.title2.c_str());
    clear_index(header);
    HostFile file;
    ASSERT_TRUE(file.open(path.c_str(), OpenMode::create));
    ASSERT_TRUE(file.seek(kHeaderSize));
    IndexBuilder index(header);
    for (const auto& [word, translation] : spec.entries) {
        Headword w;
        w.assign(reinterpret_cast<const uint8_t*>(word.data()), word.size());
        index.before_record(make_sort_key(w));
        uint16_t size = write_record(file, w, reinterpret_cast<const uint8_t*>(translation.data()),
                                     uint16_t(translation.size()));
        ASSERT_NE(size, 0);
        index.after_record(size);
    }
    ASSERT_TRUE(finish_dictionary(file, header, index.position()));
}

std::vector<Entry> read_dictionary_file(const std::string& path) {
    std::vector<Entry> entries;
    HostFile file;
    DictionaryHeader header;
    EXPECT_EQ(open_dictionary(file, path.c_str(), header), OpenResult::opened) << path;
    DictionaryRecord record;
    for (uint32_t n = 0; n < header.record_count.get(); ++n) {
        if (!read_record(file, record)) {
            ADD_FAILURE() << "record " << n << " of " << path;
            break;
        }
        entries.emplace_back(
            std::string(reinterpret_cast<const char*>(record.word.data()), record.word.length()),
            std::string(reinterpret_cast<const char*>(record.translation),
                        record.translation_length));
    }
    return entries;
}

std::string utf8(const std::string& cp866) {
    return console::to_utf8(reinterpret_cast<const uint8_t*>(cp866.data()), cp866.size());
}

DictionaryHeader header_of(const ToolDirectory& dir, const std::string& name) {
    DictionaryHeader header;
    std::vector<uint8_t> bytes = dir.read_bytes(name);
    EXPECT_GE(bytes.size(), kHeaderSize);
    if (bytes.size() >= kHeaderSize) std::memcpy(&header, bytes.data(), kHeaderSize);
    return header;
}

} // namespace dictionary::testing
