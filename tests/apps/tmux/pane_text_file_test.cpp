// The pane's text file that the binding has tmux write: read once, and only from a folder and a
// file that are the user's alone.
#include "apps/tmux/pane_text_file.h"

#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace tmux {
namespace {

namespace fs = std::filesystem;

// Every test begins with folder_ already created by make_private_folder, while file_ is only a
// path: the test itself puts a text, a link or a FIFO there. temp_ must stay declared before
// folder_, and folder_ before file_, since each initializer uses the member above it.
class PaneTextFile : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(make_private_folder(folder_, error)) << error;
    }

    support::TempFolder temp_;
    fs::path folder_ = fs::path(temp_.path()) / "state" / "zant" / "tmux";
    fs::path file_ = folder_ / "%3-1234";
};

TEST_F(PaneTextFile, IsTakenOnceAndRemoved) {
    struct stat s;
    ASSERT_EQ(stat(folder_.c_str(), &s), 0);
    EXPECT_EQ(s.st_mode & 0777, 0700u);
    // temp_ takes a path relative to its own folder, so this string has to name the same file as
    // file_.
    temp_.write("state/zant/tmux/%3-1234", "$ echo house\n\x1b[31mred\n");
    EXPECT_EQ(read_pane_text(file_), "$ echo house\n\x1b[31mred\n");
    EXPECT_TRUE(fs::exists(file_)) << "read, it stays for the pop-up";
    EXPECT_EQ(take_pane_text(file_), "$ echo house\n\x1b[31mred\n");
    EXPECT_FALSE(fs::exists(file_));
    EXPECT_EQ(take_pane_text(file_), std::nullopt);
}

// The search bit alone for group and others, mode 0711, is enough for a refusal. The refused take
// must leave the file in place: the last line still gets its text once make_private_folder has
// tightened the mode.
TEST_F(PaneTextFile, AFolderOthersCanEnterIsMadePrivateAgain) {
    fs::permissions(folder_, fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);
    temp_.write("state/zant/tmux/%3-1234", "house");
    EXPECT_EQ(take_pane_text(file_), std::nullopt) << "not read from a folder others can enter";
    std::string error;
    EXPECT_TRUE(make_private_folder(folder_, error)) << error;
    EXPECT_EQ(take_pane_text(file_), "house");
}

TEST_F(PaneTextFile, ALinkIsNotFollowed) {
    temp_.write("elsewhere", "secret");
    fs::create_symlink(fs::path(temp_.path()) / "elsewhere", file_);
    EXPECT_EQ(take_pane_text(file_), std::nullopt);
    fs::path linked_folder = fs::path(temp_.path()) / "linked";
    fs::create_directory_symlink(folder_, linked_folder);
    // A plain file in a private folder, so the only ground left for refusing it is the link in the
    // folder's own path.
    temp_.write("state/zant/tmux/%4-1", "house");
    EXPECT_EQ(take_pane_text(linked_folder / "%4-1"), std::nullopt);
    std::string error;
    EXPECT_FALSE(make_private_folder(linked_folder, error));
    EXPECT_NE(error.find(linked_folder.string()), std::string::npos) << error;
}

// Nobody opens this FIFO for writing, so a plain blocking open for reading would hang the test. It
// yields no text, yet the take still removes it.
TEST_F(PaneTextFile, AFifoIsNotWaitedOn) {
    ASSERT_EQ(mkfifo(file_.c_str(), 0600), 0);
    EXPECT_EQ(take_pane_text(file_), std::nullopt);
    EXPECT_FALSE(fs::exists(file_));
}

TEST(PaneTextFolder, LiesInTheUsersStateFolder) {
    const char* was = std::getenv("XDG_STATE_HOME");
    // Copied into a string before the loop, since setenv and unsetenv may invalidate the pointer
    // that getenv returned.
    std::optional<std::string> state = was ? std::optional<std::string>(was) : std::nullopt;
    std::string home = std::getenv("HOME") ? std::getenv("HOME") : "";
    struct Case {
        const char* state;
        // A relative XDG_STATE_HOME counts as unset: both give the folder under HOME.
        fs::path folder;
    } cases[] = {{"/x/state", "/x/state/zant/tmux"},
                 {"relative", fs::path(home) / ".local/state/zant/tmux"},
                 {nullptr, fs::path(home) / ".local/state/zant/tmux"}};
    for (const Case& c : cases) {
        if (c.state)
            setenv("XDG_STATE_HOME", c.state, 1);
        else
            unsetenv("XDG_STATE_HOME");
        EXPECT_EQ(pane_text_folder(), c.folder) << (c.state ? c.state : "unset");
    }
    // The environment belongs to the whole test process, so later tests must find the variable as
    // it was, set or unset.
    if (state)
        setenv("XDG_STATE_HOME", state->c_str(), 1);
    else
        unsetenv("XDG_STATE_HOME");
}

} // namespace
} // namespace tmux
