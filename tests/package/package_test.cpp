// The Debian package of this build, unpacked into a scratch root (the test zant_package_made):
// its control fields, its files, and the installed zant as a user starts it, with a fresh
// $XDG_DATA_HOME, in tmux.
#include "tests/support/process.h"
#include "tests/support/temp_folder.h"
#include "tmux_driver.h"

#include <gtest/gtest.h>

#include <cctype>

namespace terminal::testing {
namespace {

namespace fs = std::filesystem;

const char kLoaded[] = "ZANT загружен, для вызова нажмите Alt-пробел.";
const char kTopLine[] = "ESC - Выход  ^D - Удалить из памяти";
const fs::path kPackageFolder = PACKAGE_FOLDER;
const fs::path kRoot = kPackageFolder / "root";
const fs::path kZant = kRoot / "usr/bin/zant";

// Takes the first .deb the iterator meets, in no set order, so the folder is expected to hold one
// package. Without any it gives an empty path.
fs::path the_package() {
    for (const auto& entry : fs::directory_iterator(kPackageFolder))
        if (entry.path().extension() == ".deb") return entry.path();
    return {};
}

// Asked for a single field, dpkg-deb prints its value without the field's name and ends it with a
// newline, hence the newline in the expected values.
std::string control_field(const std::string& field) {
    return support::run_process("dpkg-deb", {"-f", the_package().string(), field}).output;
}

class InstalledPackage : public ::testing::Test {
  protected:
    // A fatal failure in SetUp skips the test's body, so a missing package is reported with the
    // hint below instead of as a row of unrelated errors.
    void SetUp() override {
        ASSERT_TRUE(fs::is_regular_file(kZant))
            << "the package is unpacked by the test zant_package_made (run through ctest)";
    }
};

TEST_F(InstalledPackage, DependsOnTheLibrariesItLinksAndRecommendsMueller) {
    EXPECT_EQ(control_field("Package"), "zant\n");
    EXPECT_EQ(control_field("Version"), std::string(ZANT_DEBIAN_VERSION) + "\n");
    std::string depends = control_field("Depends");
    // Searched for by name, since a library in this field may carry a version bound that depends
    // on the machine of the build.
    for (const char* library : {"libc6", "libstdc++6", "libvterm0", "zlib1g"})
        EXPECT_NE(depends.find(library), std::string::npos) << depends;
    EXPECT_EQ(control_field("Recommends"), "mueller7-dict\n");
}

TEST_F(InstalledPackage, PutsTheProgramsTheirFilesAndManualPagesInPlace) {
    for (const char* file :
         {"usr/bin/zant", "usr/bin/VocMake", "usr/bin/VocJoin", "usr/bin/VocList",
          "usr/bin/VocImport", "usr/share/zant/ZANT.COM", "usr/share/zant/WORDS.DIC"})
        EXPECT_TRUE(fs::is_regular_file(kRoot / file)) << file;
    for (const char* page : {"zant", "VocMake", "VocJoin", "VocList", "VocImport"}) {
        // -M points man at the unpacked pages, so that a zant installed on the host can't answer
        // in their place; the locale and the width are fixed to keep the user's settings out.
        const support::ProcessResult man =
            support::run_process("env", {"LC_ALL=C.UTF-8", "MANWIDTH=80", "man", "-M",
                                         (kRoot / "usr/share/man").string(), page});
        EXPECT_EQ(man.exit_code, 0) << page;
        EXPECT_NE(man.output.find("SYNOPSIS"), std::string::npos) << page << ": " << man.output;
    }
}

TEST_F(InstalledPackage, PassesLintianWithoutErrorOrWarning) {
    // lintian leaves a cache file in its temporary folder: one of the test's own, removed after.
    const support::TempFolder lintian_temp;
    const support::ProcessResult lintian =
        support::run_process("env",
                             {"TMPDIR=" + lintian_temp.path(), "lintian", "--fail-on",
                              "error,warning", the_package().string()},
                             {.with_errors = true});
    EXPECT_EQ(lintian.exit_code, 0) << lintian.output;
    for (const char* level : {"E: ", "W: "})
        EXPECT_EQ(lintian.output.find(level), std::string::npos) << lintian.output;
}

// The doc folder, the lowercase names of the tools and the completion, each name of a tool
// leading to its own program, page and completion.
TEST_F(InstalledPackage, NamesTheToolsInLowercaseAndCompletesThem) {
    for (const char* file : {"copyright", "changelog.Debian.gz", "README.md"})
        EXPECT_TRUE(fs::is_regular_file(kRoot / "usr/share/doc/zant" / file)) << file;
    const fs::path completions = kRoot / "usr/share/bash-completion/completions";
    EXPECT_TRUE(fs::is_regular_file(completions / "zant"));
    for (const std::string tool : {"VocMake", "VocJoin", "VocList", "VocImport"}) {
        std::string lower = tool;
        for (char& c : lower)
            c = char(std::tolower(static_cast<unsigned char>(c)));
        // read_symlink gives the target as written in the link. It must be the bare name, such as
        // VocMake: a relative link holds in the scratch root and in /usr alike, while an absolute
        // one would lead out of the root.
        EXPECT_EQ(fs::read_symlink(kRoot / "usr/bin" / lower), tool);
        EXPECT_EQ(fs::read_symlink(kRoot / "usr/share/man/man1" / (lower + ".1.gz")),
                  tool + ".1.gz");
        for (const std::string& name : {tool, lower})
            EXPECT_TRUE(fs::equivalent(completions / name, completions / "zant")) << name;
        const support::ProcessResult version =
            support::run_process((kRoot / "usr/bin" / lower).string(), {"--version"});
        EXPECT_EQ(version.exit_code, 0) << lower;
        // rfind from position 0 asks whether the output begins with this text. Started through the
        // link vocmake, the program still has to call itself VocMake.
        EXPECT_EQ(version.output.rfind(tool + " (zant) " ZANT_VERSION "\n", 0), 0u)
            << version.output;
    }
}

TEST_F(InstalledPackage, ZantAnswersHelpAndVersionOnStandardOutput) {
    const support::ProcessResult run_help = support::run_process(kZant.string(), {"--help"});
    EXPECT_EQ(run_help.exit_code, 0);
    const std::string& help = run_help.output;
    // The data folder is expected under the scratch root, so a path fixed as /usr/share/zant would
    // fail here.
    for (const std::string& part :
         {std::string("usage: zant [--drive DIR] [--hotkey KEY] [--keep-nbsp] [DICTIONARY]"),
          std::string("Keys in the window:"), std::string("Ctrl-L"), std::string("Files:"),
          (kRoot / "usr/share/zant").string() + "\n", std::string("Example:\n  zant ")})
        EXPECT_NE(help.find(part), std::string::npos) << part << " in\n" << help;
    const support::ProcessResult run_version = support::run_process(kZant.string(), {"--version"});
    EXPECT_EQ(run_version.exit_code, 0);
    const std::string& version = run_version.output;
    EXPECT_EQ(version.rfind("zant " ZANT_VERSION "\n", 0), 0u) << version;
}

class InstalledZantInTmux : public InstalledPackage {
  protected:
    // The installed zant over bash, as a user with nothing in $XDG_DATA_HOME starts it.
    void start(const std::string& arguments) {
        // PS1 gives the prompt that the waits look for; --norc, --noprofile and INPUTRC=/dev/null
        // keep the host's startup files and key bindings from changing it. `arguments` goes into
        // the command line as it is, so callers quote it; what follows -- is the program zant
        // runs.
        tmux_.start("env HOME=" + shell_quoted(temp_.path()) + " XDG_DATA_HOME=" +
                    shell_quoted(data_.string()) + " PS1='$ ' INPUTRC=/dev/null " +
                    shell_quoted(kZant.string()) + " " + arguments + " -- bash --norc --noprofile");
        // The prompt on the line after the message shows that bash is ready for keys; a word typed
        // sooner could land ahead of it.
        ASSERT_TRUE(tmux_.wait_for_text(std::string(kLoaded) + "\n$")) << tmux_.screen();
    }
    // Alt-Space over a word typed at the prompt: the window, and the word's translation in it.
    void look_up(const std::string& word, const std::string& translation) {
        tmux_.type("echo " + word);
        ASSERT_TRUE(tmux_.wait_for_text("$ echo " + word)) << tmux_.screen();
        tmux_.keys({"M-Space"});
        EXPECT_TRUE(tmux_.wait_for([](const std::string& s) { return s.rfind(kTopLine, 0) == 0; }))
            << tmux_.screen();
        EXPECT_TRUE(tmux_.wait_for_text(translation)) << tmux_.screen();
    }

    // The order of these members matters: the path and the driver are built from temp_, and tmux_,
    // declared last, is destroyed first, while temp_ still exists. data_ is a name only; the
    // folder itself is left for zant to make.
    support::TempFolder temp_;
    fs::path data_ = fs::path(temp_.path()) / "data";
    TmuxDriver tmux_{temp_.path()};
};

TEST_F(InstalledZantInTmux, OpensTheWindowWithTheInstalledSample) {
    start(shell_quoted((kRoot / "usr/share/zant/WORDS.DIC").string()));
    look_up("house", "дом, здание; жилище");
    EXPECT_TRUE(fs::is_directory(data_ / "zant")); // drive C:, made for NOTES
}

TEST_F(InstalledZantInTmux, MakesItsDictionaryOnTheFirstStart) {
    start("");
    // The result depends on the host: with the index of mueller7-dict there, the dictionary is
    // MUELLER.DIC and a MUELLER.VER is made; without it the sample is used and MUELLER.VER must be
    // absent. The lookup of water has to succeed either way.
    bool mueller = fs::exists("/usr/share/dictd/mueller7.index");
    look_up("water", "вода");
    EXPECT_TRUE(fs::is_regular_file(data_ / "zant" / (mueller ? "MUELLER.DIC" : "WORDS.DIC")))
        << (mueller ? "from Debian's mueller7-dict" : "the installed sample");
    EXPECT_EQ(fs::exists(data_ / "zant" / "MUELLER.VER"), mueller);
}

} // namespace
} // namespace terminal::testing
