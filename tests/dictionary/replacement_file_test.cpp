// A file written in place of an earlier one: the earlier one stays whole until the new one is
// complete, and nothing of the new one is left when it is not.
#include "dictionary/replacement_file.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>

#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace dictionary {
namespace {

class ReplacementFileTest : public ::testing::Test {
  protected:
    // The names in the folder, hidden ones included, with their bytes.
    std::map<std::string, std::string> files() const { return folder_.snapshot(); }
    void write_new(ReplacementFile& file, const std::string& bytes) {
        ASSERT_TRUE(file.open(name_.c_str(), OpenMode::create));
        ASSERT_TRUE(file.write(bytes.data(), uint16_t(bytes.size())));
    }

    support::TempFolder folder_;
    std::string name_ = folder_.file("OUT.DIC");
};

TEST_F(ReplacementFileTest, TakesThePlaceOfTheEarlierFileOnlyWhenClosed) {
    folder_.write("OUT.DIC", "earlier");
    ASSERT_EQ(chmod(name_.c_str(), 0640), 0);
    ReplacementFile file;
    write_new(file, "the new bytes");
    EXPECT_EQ(folder_.read("OUT.DIC"), "earlier") << "untouched while the new one is written";
    EXPECT_EQ(files().size(), 2u) << "the new one beside it";
    ASSERT_TRUE(file.close());
    EXPECT_EQ(files(), (std::map<std::string, std::string>{{"OUT.DIC", "the new bytes"}}));
    struct stat info {};
    ASSERT_EQ(stat(name_.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0640u) << "the earlier file's permissions";
}

TEST_F(ReplacementFileTest, ANewFileThatIsNotClosedLeavesNothingBehind) {
    folder_.write("OUT.DIC", "earlier");
    {
        ReplacementFile file;
        write_new(file, "partial");
    }
    EXPECT_EQ(files(), (std::map<std::string, std::string>{{"OUT.DIC", "earlier"}}));
    {
        ReplacementFile file;
        ASSERT_TRUE(file.open(folder_.file("NEW.DIC").c_str(), OpenMode::create));
    }
    EXPECT_FALSE(folder_.exists("NEW.DIC"));
}

TEST_F(ReplacementFileTest, ReplacesTheFileALinkLeadsToAndRefusesOneItMayNotWrite) {
    folder_.write("real.dic", "earlier");
    ASSERT_EQ(symlink("real.dic", name_.c_str()), 0);
    ReplacementFile file;
    write_new(file, "new");
    ASSERT_TRUE(file.close());
    EXPECT_EQ(folder_.read("real.dic"), "new");
    EXPECT_EQ(std::filesystem::read_symlink(name_), "real.dic") << "the link stays a link";

    ASSERT_EQ(chmod(folder_.file("real.dic").c_str(), 0444), 0);
    if (geteuid() != 0) { // root may write it
        EXPECT_FALSE(file.open(name_.c_str(), OpenMode::create));
    }
}

// What cannot be replaced (a device, the program's own output) is written where it leads.
TEST_F(ReplacementFileTest, WritesADeviceDirectly) {
    ReplacementFile file;
    ASSERT_TRUE(file.open("/dev/null", OpenMode::create));
    ASSERT_TRUE(file.write("x", 1));
    EXPECT_TRUE(file.close());
    EXPECT_FALSE(file.open(folder_.path().c_str(), OpenMode::create)) << "a folder";
    EXPECT_FALSE(file.open(folder_.file("no/such/folder").c_str(), OpenMode::create));
}

TEST_F(ReplacementFileTest, AWorkFileHasNoNameAndIsTheRunsAlone) {
    const int descriptor = make_private_work_file(folder_.path(), "TEMPXYZ0.");
    ASSERT_GE(descriptor, 0);
    EXPECT_TRUE(files().empty());
    ASSERT_EQ(write(descriptor, "abc", 3), 3);
    struct stat info {};
    ASSERT_EQ(fstat(descriptor, &info), 0);
    EXPECT_EQ(info.st_mode & 077, 0u) << "no one else may open it";
    close(descriptor);
    EXPECT_LT(make_private_work_file(folder_.file("no/such"), "TEMPXYZ0."), 0);
}

} // namespace
} // namespace dictionary
