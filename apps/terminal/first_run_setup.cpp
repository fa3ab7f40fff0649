#include "apps/terminal/first_run_setup.h"

#include "dictionary/format.h"
#include "importer/output_version.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <sys/wait.h>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace terminal {

namespace fs = std::filesystem;

namespace {

constexpr char kMuellerDatabase[] = "/usr/share/dictd/mueller7";
constexpr char kDataFromTools[] = "../share/zant";
constexpr char kSourceName[] = "SOURCE.TXT";
constexpr char kLogName[] = "TOOLS.LOG";
// The panel titles of the dictionaries the set-up makes, as VocMake takes them (UTF-8).
constexpr char kHeadwordTitle[] = "Слово";
constexpr char kMuellerTitle[] = "Мюллер";
// Carriage return and erase to the end of the line: the progress line's state before gives way.
constexpr char kRestartLine[] = "\r\x1b[K";

bool has_bytes(const fs::path& file) {
    std::error_code ec;
    return fs::is_regular_file(file, ec) && fs::file_size(file, ec) > 0;
}

// The VocImport output version written in the stamp, 0 when there is none.
int stamp_version(const fs::path& stamp) {
    std::ifstream in(stamp);
    int version = 0;
    return in >> version ? version : 0;
}

// The entries of a dictd index, one a line, without those about the database itself.
size_t dictd_entry_count(const fs::path& index) {
    std::ifstream in(index, std::ios::binary);
    size_t count = 0;
    for (std::string line; std::getline(in, line);)
        count += !line.starts_with("00-database-") && !line.starts_with("00database");
    return count;
}

// The record count of a dictionary file with the format's signature.
std::optional<uint16_t> record_count(const fs::path& file) {
    dictionary::DictionaryHeader header;
    std::ifstream in(file, std::ios::binary);
    if (!in.read(reinterpret_cast<char*>(&header), sizeof header)) return std::nullopt;
    if (std::memcmp(header.signature, dictionary::kSignature, dictionary::kSignatureSize) != 0)
        return std::nullopt;
    return header.record_count.get();
}

// A folder of its own inside drive C:, so that the finished file is moved into place in one
// rename and a set-up cut short leaves no half dictionary where zant would take it.
class WorkFolder {
  public:
    explicit WorkFolder(const fs::path& drive) {
        std::string name = (drive / ".setup-XXXXXX").string();
        if (mkdtemp(name.data())) path_ = name;
    }
    ~WorkFolder() {
        std::error_code ec;
        if (!path_.empty()) fs::remove_all(path_, ec);
    }
    WorkFolder(const WorkFolder&) = delete;
    WorkFolder& operator=(const WorkFolder&) = delete;
    const fs::path& path() const { return path_; }

  private:
    fs::path path_;
};

// The last line that a tool wrote, without the bell and the line end.
std::string last_line(const fs::path& log) {
    std::ifstream in(log, std::ios::binary);
    std::string line, last;
    while (std::getline(in, line)) {
        line.erase(
            std::remove_if(line.begin(), line.end(), [](char c) { return c == '\a' || c == '\r'; }),
            line.end());
        if (!line.empty()) last = line;
    }
    return last;
}

// Runs a tool in the work folder, its output into the log; false with `error` when it fails.
bool run_tool(const fs::path& tool, const std::vector<std::string>& arguments,
              const fs::path& folder, std::string& error) {
    const fs::path log = folder / kLogName;
    pid_t child = fork();
    if (child < 0) {
        error = "cannot start " + tool.string();
        return false;
    }
    if (child == 0) {
        int out = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        int in = open("/dev/null", O_RDONLY);
        if (out < 0 || in < 0 || chdir(folder.c_str()) != 0) _exit(127);
        dup2(in, STDIN_FILENO);
        dup2(out, STDOUT_FILENO);
        dup2(out, STDERR_FILENO);
        std::vector<char*> argv{const_cast<char*>(tool.c_str())};
        for (const std::string& a : arguments)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(tool.c_str(), argv.data());
        _exit(127);
    }
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {}
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return true;
    std::string said = last_line(log);
    error =
        tool.filename().string() + (WIFEXITED(status) && WEXITSTATUS(status) == 127 && said.empty()
                                        ? " cannot be run (looked for at " + tool.string() + ")"
                                        : " failed" + (said.empty() ? std::string() : ": " + said));
    return false;
}

bool move_into_drive(const fs::path& file, const fs::path& drive, std::string& error) {
    std::error_code ec;
    fs::rename(file, drive / file.filename(), ec);
    if (ec) error = "cannot put " + file.filename().string() + " in " + drive.string();
    return !ec;
}

// VocImport, then VocMake, in a work folder; the dictionary and then its stamp moved into drive
// C: (a stamp without its dictionary is never left behind, a dictionary without one is remade).
bool make_mueller(const SetupPlaces& places, const SetupProgress& progress, bool again,
                  std::string& error) {
    WorkFolder work(places.drive);
    if (work.path().empty()) {
        error = "cannot make a work folder in " + places.drive.string();
        return false;
    }
    // Short enough for one row of an 80-column terminal, where it is rewritten in place.
    std::string doing =
        std::string(again ? "remaking " : "making ") + kMuellerName + " from mueller7-dict (" +
        std::to_string(dictd_entry_count(places.mueller.string() + ".index")) + " entries): ";
    progress(doing + "1 of 2, VocImport", false);
    if (!run_tool(places.tools / "VocImport", {places.mueller.string(), kSourceName}, work.path(),
                  error))
        return false;
    progress(doing + "2 of 2, VocMake", false);
    if (!run_tool(places.tools / "VocMake",
                  {kSourceName, kMuellerName, kHeadwordTitle, kMuellerTitle}, work.path(), error))
        return false;
    std::optional<uint16_t> records = record_count(work.path() / kMuellerName);
    if (!records) {
        error = std::string("VocMake wrote no dictionary ") + kMuellerName;
        return false;
    }
    std::ofstream(work.path() / kMuellerStamp) << importer::kOutputVersion << "\n";
    if (!move_into_drive(work.path() / kMuellerName, places.drive, error) ||
        !move_into_drive(work.path() / kMuellerStamp, places.drive, error))
        return false;
    progress(std::string("made ") + kMuellerName + " of " + std::to_string(*records) +
                 " records in " + places.drive.string() + "; later starts use it at once",
             true);
    return true;
}

bool copy_sample(const SetupPlaces& places, const SetupProgress& progress, std::string& error) {
    std::optional<uint16_t> records = record_count(places.sample);
    WorkFolder work(places.drive);
    std::error_code ec;
    if (!records || work.path().empty() ||
        !fs::copy_file(places.sample, work.path() / kSampleName, ec)) {
        error = "the sample dictionary cannot be had from " + places.sample.string();
        return false;
    }
    if (!move_into_drive(work.path() / kSampleName, places.drive, error)) return false;
    progress(std::string("using the sample dictionary ") + kSampleName + " (" +
                 std::to_string(*records) + " words) in " + places.drive.string() +
                 "; install mueller7-dict for Debian's English-Russian Mueller dictionary",
             true);
    return true;
}

} // namespace

SetupProgress progress_line(std::FILE* out) {
    const bool terminal = isatty(fileno(out)) == 1;
    return [out, terminal](const std::string& line, bool done) {
        std::fprintf(out, "%szant: %s%s", terminal ? kRestartLine : "", line.c_str(),
                     done || !terminal ? "\n" : "");
        std::fflush(out);
    };
}

std::filesystem::path installed_data_folder() {
    std::error_code ec;
    fs::path self = fs::read_symlink("/proc/self/exe", ec);
    return (self.parent_path() / kDataFromTools).lexically_normal();
}

SetupPlaces installed_places(const fs::path& drive) {
    std::error_code ec;
    fs::path tools = fs::read_symlink("/proc/self/exe", ec).parent_path();
    return {drive, tools, installed_data_folder() / kSampleName, kMuellerDatabase};
}

std::optional<fs::path> set_up_dictionary(const SetupPlaces& places, const SetupProgress& progress,
                                          std::string& error) {
    const fs::path mueller = places.drive / kMuellerName;
    const bool made = has_bytes(mueller);
    std::error_code ec;
    if (fs::is_regular_file(places.mueller.string() + ".index", ec) &&
        (!made || stamp_version(places.drive / kMuellerStamp) < importer::kOutputVersion)) {
        std::string failure;
        if (!make_mueller(places, progress, made, failure))
            progress("could not make " + std::string(kMuellerName) + ": " + failure, true);
    }
    if (has_bytes(mueller)) return mueller;
    const fs::path sample = places.drive / kSampleName;
    if (has_bytes(sample) || copy_sample(places, progress, error)) return sample;
    return std::nullopt;
}

} // namespace terminal
