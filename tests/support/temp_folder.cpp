/*
 * Makes a private directory on disk for one test and clears it away afterwards. The constructor
 * creates it and keeps its path, which every other method builds on. Writes fail by throwing,
 * while reading a file that cannot be opened gives empty contents.
 */
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cctype>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace support {

namespace fs = std::filesystem;

namespace {

// The running test's name as a file name, cut short so that paths stay short enough to show on
// one row of a terminal ("Faults/3" -> "Faults_3").
std::string test_name() {
    constexpr size_t kLongest = 24;
    const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
    // Outside a running test gtest gives null here, and the plain word "test" stands in.
    std::string name = test ? test->name() : "test";
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-') c = '_';
    return name.substr(0, kLongest);
}

} // namespace

TempFolder::TempFolder() {
    std::string pattern =
        (fs::temp_directory_path() / ("zant-" + test_name() + "-XXXXXX")).string();
    // mkdtemp overwrites the six X characters in place, so the pattern holds the real path
    // afterwards.
    if (mkdtemp(pattern.data()) == nullptr)
        throw std::runtime_error("cannot make a temporary folder " + pattern);
    path_ = pattern;
}

TempFolder::~TempFolder() {
    std::error_code ignored;
    fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ignored);
    // The iterator enters a directory only when it advances, after the body has restored the
    // owner's access to it. Links are skipped because changing permissions follows them, possibly
    // to a target outside the folder.
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(path_, ignored))
        if (!entry.is_symlink())
            fs::permissions(entry.path(), fs::perms::owner_all, fs::perm_options::add, ignored);
    fs::remove_all(path_, ignored);
}

void TempFolder::write(const std::string& name, const std::string& bytes) const {
    std::ofstream out(file(name), std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), std::streamsize(bytes.size()));
    // A failed open also leaves the stream failed, so this check covers it too.
    if (!out) throw std::runtime_error("cannot write " + file(name));
}

void TempFolder::write(const std::string& name, const std::vector<uint8_t>& bytes) const {
    write(name, std::string(bytes.begin(), bytes.end()));
}

std::string TempFolder::read(const std::string& name) const {
    std::ifstream in(file(name), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::vector<uint8_t> TempFolder::read_bytes(const std::string& name) const {
    std::string bytes = read(name);
    return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

bool TempFolder::exists(const std::string& name) const {
    std::error_code ignored;
    // symlink_status looks at the link itself instead of following it.
    return fs::exists(fs::symlink_status(file(name), ignored));
}

std::map<std::string, std::string> TempFolder::snapshot() const {
    std::map<std::string, std::string> files;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(path_)) {
        const std::string name = fs::relative(entry.path(), path_).string();
        // Links are tested first because is_directory follows them and would report a linked
        // directory as "<dir>".
        if (entry.is_symlink())
            files[name] = "-> " + fs::read_symlink(entry.path()).string();
        else if (entry.is_directory())
            files[name] = "<dir>";
        else
            files[name] = read(name);
    }
    return files;
}

bool TempFolder::open_up(std::string& why_not) const {
    fs::permissions(path_, fs::perms::all);
    // Checks each parent below the root: for /tmp/a/b that is /tmp/a, then /tmp. Passing through a
    // directory needs its execute bit, not read.
    for (fs::path above = fs::path(path_).parent_path(); above != above.root_path();
         above = above.parent_path()) {
        const fs::perms perms = fs::status(above).permissions();
        if ((perms & fs::perms::others_exec) == fs::perms::none) {
            why_not = above.string() + " is closed to other users";
            return false;
        }
    }
    return true;
}

} // namespace support
