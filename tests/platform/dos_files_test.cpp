// DOS files by handle over a host folder.
#include "platform/sim/machine.h"

#include "platform/dos_functions.h"
#include "platform/interrupt_numbers.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

using namespace platform;
using namespace platform::sim;
namespace fs = std::filesystem;

namespace {

// A program whose main is the test's, with a buffer of its own for DOS calls.
struct Caller final : Program {
    explicit Caller(std::function<void(Caller&)> body) : body(std::move(body)) {}
    // `pc` is set here, before the body runs, so the helpers below that call DOS work only from
    // inside the body.
    void main(Pc& p) override {
        pc = &p;
        body(*this);
    }
    // Registers go in and come out by value: the interrupt changes the local copy, and the
    // caller's stays as it was. Of AX just the AH half is overwritten, so an AL set beforehand,
    // such as an open mode, reaches DOS.
    Registers dos(uint8_t function, Registers regs = {}) {
        regs.set_ah(function);
        pc->interrupt(vec::kDos, regs);
        return regs;
    }
    // Names lie in `buffer` with a closing zero, which leaves room for 127 characters. A later
    // call overwrites the name, so an address from here is good until the next text(), open() or
    // create().
    FarAddress text(std::string_view s) {
        for (size_t i = 0; i < s.size(); ++i)
            buffer[i] = uint8_t(s[i]);
        buffer[s.size()] = 0;
        return pc->far_address_of(buffer);
    }
    Registers open(std::string_view name, uint8_t mode) {
        FarAddress at = text(name);
        Registers r{};
        r.set_al(mode);
        r.dx = at.offset;
        r.ds = at.segment;
        return dos(dos_fn::kOpen, r);
    }
    Registers create(std::string_view name, uint16_t attributes = 0) {
        FarAddress at = text(name);
        Registers r{};
        r.cx = attributes;
        r.dx = at.offset;
        r.ds = at.segment;
        return dos(dos_fn::kCreate, r);
    }
    // Read and write take the same registers: BX the handle, CX the count and DS:DX the buffer.
    // `data` holds 4096 bytes, so neither call may ask for more.
    Registers transfer(uint8_t function, uint16_t handle, uint16_t count) {
        FarAddress at = pc->far_address_of(data);
        Registers r{};
        r.bx = handle;
        r.cx = count;
        r.dx = at.offset;
        r.ds = at.segment;
        return dos(function, r);
    }
    Registers write(uint16_t handle, std::string_view s) {
        for (size_t i = 0; i < s.size(); ++i)
            data[i] = uint8_t(s[i]);
        return transfer(dos_fn::kWrite, handle, uint16_t(s.size()));
    }
    // AX is the count DOS really read and may be below the one asked for: 100 asked with five
    // bytes left gives five. The bytes in `data` have no closing zero, so the string is built from
    // this count.
    std::string read(uint16_t handle, uint16_t count) {
        Registers r = transfer(dos_fn::kRead, handle, count);
        return r.carry() ? "error" : std::string(reinterpret_cast<char*>(data), r.ax);
    }
    Registers close(uint16_t handle) {
        Registers r{};
        r.bx = handle;
        return dos(dos_fn::kClose, r);
    }
    // DOS takes the offset in two halves, CX the high and DX the low: -5 is FFFFFFFBh, so CX is
    // FFFFh and DX is FFFBh. The new position comes back in DX:AX; the positions checked here are
    // small enough for AX alone to be compared.
    Registers seek(uint16_t handle, uint8_t origin, int32_t offset) {
        Registers r{};
        r.set_al(origin);
        r.bx = handle;
        r.cx = uint16_t(uint32_t(offset) >> 16);
        r.dx = uint16_t(offset);
        return dos(dos_fn::kSeek, r);
    }
    std::function<void(Caller&)> body;
    Pc* pc = nullptr;
    uint8_t buffer[128] = {};
    uint8_t data[4096] = {};
};

class DosFilesTest : public ::testing::Test {
  protected:
    DosFilesTest() {
        fs::create_directories(drive_ / "Sub");
        config_.drives['C'] = drive_;
    }
    void put(const fs::path& name, const std::string& bytes) {
        std::ofstream(drive_ / name, std::ios::binary) << bytes;
    }
    std::string get(const fs::path& name) {
        std::ifstream in(drive_ / name, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // Each call starts a fresh Caller, while the Machine and its drive stay, so a test can run two
    // programs one after the other. A program that ends in another way than a normal exit fails
    // the test here.
    void run(Machine& m, std::function<void(Caller&)> body) {
        ASSERT_EQ(m.run<Caller>("C:\\TEST.COM", "", LoadOptions{}, std::move(body)).outcome,
                  Outcome::exited);
    }
    support::TempFolder folder_;
    fs::path drive_ = folder_.path();
    MachineConfig config_;
};

TEST_F(DosFilesTest, CreateWriteSeekReadCloseAndDelete) {
    Machine m(config_);
    run(m, [](Caller& c) {
        Registers h = c.create("C:\\Sub\\new.txt");
        ASSERT_FALSE(h.carry());
        EXPECT_EQ(h.ax, 5) << "the first free handle after the standard ones";
        EXPECT_EQ(c.write(h.ax, "hello, world").ax, 12);
        Registers at = c.seek(h.ax, dos_value::kFromStart, 7);
        EXPECT_EQ(at.ax, 7);
        EXPECT_EQ(c.read(h.ax, 100), "world");
        // From the end, 12 - 5 = 7, wherever the read before left the position; the next call
        // starts from that 7 and goes back 2, to 5.
        EXPECT_EQ(c.seek(h.ax, dos_value::kFromEnd, -5).ax, 7);
        EXPECT_EQ(c.seek(h.ax, dos_value::kFromCurrent, -2).ax, 5);
        EXPECT_FALSE(c.close(h.ax).carry());
        EXPECT_EQ(c.close(h.ax).ax, dos_error::kInvalidHandle);
    });
    EXPECT_EQ(get("Sub/new.txt"), "hello, world");
    run(m, [](Caller& c) {
        FarAddress name = c.text("c:\\SUB\\NEW.TXT"); // names without regard to case
        Registers r{};
        r.dx = name.offset;
        r.ds = name.segment;
        EXPECT_FALSE(c.dos(dos_fn::kDeleteFile, r).carry());
        EXPECT_EQ(c.open("C:\\SUB\\NEW.TXT", 0).ax, dos_error::kFileNotFound);
        EXPECT_EQ(c.open("C:\\NOSUCH\\NEW.TXT", 0).ax, dos_error::kPathNotFound);
    });
    EXPECT_FALSE(fs::exists(drive_ / "Sub/new.txt"));
}

TEST_F(DosFilesTest, WriteOfNothingCutsTheFileAtThePosition) {
    put("NOTES", "one\r\ntwo\r\n\x1A\x1A");
    Machine m(config_);
    run(m, [](Caller& c) {
        uint16_t h = c.open("C:\\NOTES", 2).ax;
        // The two lines take 5 bytes each, so position 10 is that of the first 1Ah. The write of
        // nothing ends the file there, and the next write adds 7 bytes from the same position, 17
        // in all.
        c.seek(h, dos_value::kFromStart, 10);
        EXPECT_EQ(c.write(h, "").ax, 0);
        c.write(h, "three\r\n");
        c.close(h);
    });
    EXPECT_EQ(get("NOTES"), "one\r\ntwo\r\nthree\r\n");
}

TEST_F(DosFilesTest, ReadOnlyFileOpensForReadingOnly) {
    put("RO.DIC", "data");
    fs::permissions(drive_ / "RO.DIC", fs::perms::owner_read | fs::perms::group_read);
    Machine m(config_);
    run(m, [](Caller& c) {
        EXPECT_EQ(c.open("C:\\RO.DIC", 2).ax, dos_error::kAccessDenied);
        EXPECT_EQ(c.open("C:\\RO.DIC", 1).ax, dos_error::kAccessDenied);
        EXPECT_EQ(c.create("C:\\RO.DIC").ax, dos_error::kAccessDenied);
        Registers h = c.open("C:\\RO.DIC", 0);
        ASSERT_FALSE(h.carry());
        EXPECT_EQ(c.read(h.ax, 10), "data");
        EXPECT_EQ(c.write(h.ax, "x").ax, dos_error::kAccessDenied);
    });
    EXPECT_EQ(get("RO.DIC"), "data");
}

// A FIFO would hold the PC in open() (for reading, until a writer comes) or in a read or a
// write: only a regular file opens, anything else is refused as a file that cannot be opened.
TEST_F(DosFilesTest, OnlyARegularFileOpens) {
    ASSERT_EQ(mkfifo((drive_ / "NOTES.TXT").c_str(), 0644), 0);
    std::error_code linked;
    fs::create_symlink("/dev/zero", drive_ / "ZERO.DIC", linked);
    Machine m(config_);
    run(m, [&](Caller& c) {
        for (uint8_t access : {0, 1, 2})
            EXPECT_EQ(c.open("C:\\NOTES.TXT", access).ax, dos_error::kAccessDenied);
        EXPECT_EQ(c.create("C:\\NOTES.TXT").ax, dos_error::kAccessDenied);
        // An error code is true when it holds an error, so this part runs when the link was made
        // and is left out on a host that refused it.
        if (!linked) {
            EXPECT_EQ(c.open("C:\\ZERO.DIC", 0).ax, dos_error::kAccessDenied);
        }
    });
    EXPECT_TRUE(fs::is_fifo(drive_ / "NOTES.TXT"));
}

TEST_F(DosFilesTest, NamesNeverLeaveTheDrivesFolder) {
    fs::path outside = drive_.parent_path() / "Sub";
    // The folder above belongs to the host and may already hold such a file, so the test compares
    // before and after rather than demanding that it be absent.
    bool outside_existed = fs::exists(outside / "ESCAPE");
    Machine m(config_);
    run(m, [](Caller& c) {
        Registers h = c.create("C:\\..\\..\\Sub\\ESCAPE");
        ASSERT_FALSE(h.carry());
        c.close(h.ax);
        EXPECT_EQ(c.create("C:\\Sub\\a/b").ax, dos_error::kPathNotFound) << "no host separators";
    });
    EXPECT_TRUE(fs::exists(drive_ / "Sub" / "ESCAPE")) << "\"..\" stops at the drive's root";
    EXPECT_EQ(fs::exists(outside / "ESCAPE"), outside_existed);
}

TEST_F(DosFilesTest, SmallReadsAndWritesGoThroughSectorBuffers) {
    put("BIG", std::string(4096, 'x'));
    Machine m(config_);
    run(m, [](Caller& c) {
        uint16_t h = c.open("C:\\BIG", 2).ax;
        // 1024 reads of one byte cover bytes 0 to 1023, two sectors of 512. The 512 writes then
        // fill sector 0, which is still in its buffer, so nothing is read again and close writes
        // it once.
        for (int i = 0; i < 1024; ++i)
            ASSERT_EQ(c.read(h, 1), "x");
        c.seek(h, dos_value::kFromStart, 0);
        for (int i = 0; i < 512; ++i)
            c.write(h, "y");
        c.close(h);
    });
    EXPECT_EQ(m.host_file_reads(), 2u) << "two sectors, each read once";
    EXPECT_EQ(m.host_file_writes(), 1u) << "the one sector written back at close";
    EXPECT_EQ(get("BIG"), std::string(512, 'y') + std::string(3584, 'x'));
}

// The host file is read many sectors at a time beneath the sector buffers; what a buffer writes
// back, and what the host file holds when it is opened again, is what a later read gives.
TEST_F(DosFilesTest, ReadsSeeWhatWasWrittenBackAndWhatTheHostFileHoldsAtOpen) {
    put("BIG", std::string(8192, 'x'));
    Machine m(config_);
    run(m, [](Caller& c) {
        uint16_t h = c.open("C:\\BIG", 2).ax;
        ASSERT_EQ(c.read(h, 1), "x");
        c.seek(h, dos_value::kFromStart, 3 * 512);
        ASSERT_EQ(c.write(h, "yy").ax, 2);
        for (int sector = 4; sector <= 7; ++sector) { // the written buffer goes back to the file
            c.seek(h, dos_value::kFromStart, sector * 512);
            ASSERT_EQ(c.read(h, 1), "x");
        }
        // Position 1535 is the last byte of sector 2, so the four bytes cross into sector 3. A
        // copy of the host file read ahead before the write would give xxxx.
        c.seek(h, dos_value::kFromStart, 3 * 512 - 1);
        EXPECT_EQ(c.read(h, 4), "xyyx");
        c.close(h);
    });
    EXPECT_EQ(m.host_file_writes(), 1u);
    // The file changes behind the machine's back between the two runs; bytes kept from the first
    // open would give yyx in place of zzz.
    put("BIG", std::string(8192, 'z'));
    run(m, [](Caller& c) {
        uint16_t h = c.open("C:\\BIG", 0).ax;
        c.seek(h, dos_value::kFromStart, 3 * 512);
        EXPECT_EQ(c.read(h, 3), "zzz");
        c.close(h);
    });
}

// A transfer's bytes go from DS:DX on as the 8086 addresses them: past offset FFFFh to offset 0
// of the same segment, and past the end of the first megabyte to its start.
TEST_F(DosFilesTest, TransfersWrapWithinTheSegmentAndTheMegabyte) {
    put("DATA", "0123456789abcdef");
    Machine m(config_);
    static Machine* machine;
    machine = &m;
    run(m, [](Caller& c) {
        auto transfer = [&](uint8_t function, uint16_t handle, FarAddress at) {
            Registers r{};
            r.bx = handle;
            r.cx = 16;
            r.dx = at.offset;
            r.ds = at.segment;
            return c.dos(function, r);
        };
        auto bytes_at = [](FarAddress at, int count) {
            std::string text;
            for (int i = 0; i < count; ++i)
                text += char(machine->read_byte(at.plus(uint16_t(i))));
            return text;
        };
        uint16_t h = c.open("C:\\DATA", 2).ax;
        ASSERT_EQ(transfer(dos_fn::kRead, h, {0xFFF8, 0x9000}).ax, 16);
        EXPECT_EQ(bytes_at({0xFFF8, 0x9000}, 8), "01234567");
        EXPECT_EQ(bytes_at({0x0000, 0x9000}, 8), "89abcdef");
        // 9000h:10000h would be A0000h, the address of A000:0000, so a transfer that ran straight
        // on would leave the character 8 there.
        EXPECT_EQ(machine->read_byte({0x0000, 0xA000}), 0) << "not on past the segment";

        // The first eight bytes of the vector table are put back before anything needs them.
        std::string vectors = bytes_at({0, 0}, 8);
        c.seek(h, dos_value::kFromStart, 0);
        // FFFF:0008 is FFFF0h + 8 = FFFF8h, eight bytes short of one megabyte; the other eight
        // land at address 0, on the vectors of interrupts 0 and 1. That is why the result is
        // copied to `wrapped` at once and checked after the vectors are back.
        ASSERT_EQ(transfer(dos_fn::kRead, h, {0x0008, 0xFFFF}).ax, 16);
        std::string wrapped = bytes_at({0, 0}, 8);
        c.seek(h, dos_value::kFromStart, 0);
        // 9000:FFF8 still holds the wrapped bytes of the first read. Writing them over the file
        // leaves it unchanged only if the write wraps in the same way.
        ASSERT_EQ(transfer(dos_fn::kWrite, h, {0xFFF8, 0x9000}).ax, 16);
        for (uint16_t i = 0; i < 8; ++i)
            machine->write_byte({i, 0}, uint8_t(vectors[i]));
        EXPECT_EQ(bytes_at({0x0008, 0xFFFF}, 8), "01234567");
        EXPECT_EQ(wrapped, "89abcdef");
        c.close(h);
    });
    EXPECT_EQ(get("DATA"), "0123456789abcdef");
}

TEST_F(DosFilesTest, FaultsForTestsDiskFullWriteFaultAndReadError) {
    put("DATA", "0123456789");
    Machine m(config_);
    // Five bytes fit: abc takes 3, and of defgh the two bytes de go in, which gives abcde.
    m.set_file_fault("C:\\FULL", {FileFault::Kind::disk_full, 5});
    m.set_file_fault("C:\\DATA", {FileFault::Kind::read_error});
    run(m, [](Caller& c) {
        uint16_t full = c.create("C:\\FULL").ax;
        EXPECT_EQ(c.write(full, "abc").ax, 3);
        Registers short_write = c.write(full, "defgh");
        EXPECT_FALSE(short_write.carry());
        EXPECT_EQ(short_write.ax, 2) << "a full disk: a short count, no error";
        c.close(full);
        uint16_t data = c.open("C:\\DATA", 0).ax;
        EXPECT_EQ(c.read(data, 4), "error") << "failed by DOS's own critical-error handler";
    });
    EXPECT_EQ(get("FULL"), "abcde");
    EXPECT_EQ(m.critical_error_prompts(), 1u);
    EXPECT_NE(m.console_output().find("Abort, Retry, Ignore, Fail?"), std::string::npos);
}

// A sector that the BIOS disk service fails to read is DOS's critical error (a read fault), which
// DOS's own handler fails; once the disk works again, the same read succeeds.
TEST_F(DosFilesTest, FailedDiskTransferIsACriticalErrorOfDos) {
    put("DATA", "0123456789");
    Machine m(config_);
    m.fail_disk_transfers(1);
    run(m, [](Caller& c) {
        uint16_t data = c.open("C:\\DATA", 0).ax;
        EXPECT_EQ(c.read(data, 4), "error");
        // The second try reads from the start of the file, so the failed one left the position at
        // 0.
        EXPECT_EQ(c.read(data, 4), "0123");
        c.close(data);
    });
    EXPECT_EQ(m.critical_error_prompts(), 1u);
}

TEST_F(DosFilesTest, InjectedCriticalErrorReachesTheHandlerWithInDosDownAndTheFlagUp) {
    put("DATA", "abc");
    Machine m(config_);
    m.inject_critical_error(1, 0x02);
    // The starting values differ from those expected, so a handler that never ran fails the
    // checks: FFh is neither 0 nor 1, code 0 isn't 2, and an `allowed` of 0 lacks the bit.
    struct Seen {
        uint8_t indos = 0xFF, critical = 0xFF;
        uint16_t code = 0;
        uint8_t allowed = 0;
    };
    // Static, because the handler is a lambda without captures and can reach nothing local;
    // cleared by hand, as a static outlives one run of the test.
    static Seen seen;
    seen = {};
    run(m, [&m](Caller& c) {
        static Machine* machine;
        machine = &m;
        FarAddress handler = c.pc->bind_handler(
            [](void*, Registers& regs) {
                seen.indos = machine->read_byte(machine->indos_address());
                seen.critical = machine->read_byte(machine->critical_error_address());
                seen.code = regs.di;
                seen.allowed = regs.ah();
                regs.set_al(dos_value::kRetry);
            },
            nullptr);
        Registers set{};
        set.set_al(vec::kCriticalError);
        set.dx = handler.offset;
        set.ds = handler.segment;
        c.dos(dos_fn::kSetVector, set);
        Registers h = c.open("C:\\DATA", 0);
        EXPECT_FALSE(h.carry()) << "retried, and the second try works";
        EXPECT_EQ(c.read(h.ax, 3), "abc");
    });
    EXPECT_EQ(seen.indos, 0);
    EXPECT_EQ(seen.critical, 1);
    EXPECT_EQ(seen.code, 0x02);
    EXPECT_NE(seen.allowed & 0x08, 0) << "fail is allowed on DOS 5";
    // No prompt, since the vector set above put this handler in the place of the one that asks.
    EXPECT_EQ(m.critical_error_prompts(), 0u);
}

} // namespace
