/*
 * Answers the software interrupts of a simulated DOS. The constructor fills a table indexed by AH,
 * boot hooks the vectors and builds the shell, and after that dos_service looks up a handler that
 * takes arguments from the registers and leaves results and carry there. Memory, file and console
 * work goes to member objects, tied together by the current PSP, which decides who owns new memory
 * and which process ends. create_process fills a PSP, start_process makes it current, and
 * end_process or keep leaves it by throwing ProgramEnd, so state on the way must be undone by
 * destructors.
 */
#include "platform/sim/dos_kernel.h"

#include "platform/dos_functions.h"
#include "platform/int21.h"
#include "platform/interrupt_numbers.h"
#include "platform/memory_map.h"
#include "platform/psp.h"
#include "platform/sim/machine_parts.h"

#include <algorithm>
#include <cctype>

namespace platform::sim {

namespace {

constexpr uint16_t kShellParagraphs = 0x0100;
// The last word of the shell's block: 0100h paragraphs are 1000h bytes, so the top word lies at
// 0FFEh.
constexpr uint16_t kShellStackTop = 0x0FFE;
constexpr uint16_t kDeviceHeader = 0x0700; // the header a critical-error handler gets in BP:SI
constexpr uint8_t kDriveC = 2;
constexpr uint16_t kMinimumKept = 6; // paragraphs: DOS keeps at least the PSP's first 96 bytes
constexpr uint16_t kSectorSize = 512;
constexpr char kShellPath[] = "C:\\COMMAND.COM";
// The literal's own terminator follows the written one after PATH, and so forms the empty string
// that closes the list.
constexpr char kEnvironmentStrings[] = "COMSPEC=C:\\COMMAND.COM\0PATH=C:\\\0";

// Raises a DOS byte (InDOS) by one for as long as it lives, however the call is left.
class Raised {
  public:
    Raised(Memory& m, FarAddress at, int by) : m_(m), at_(at), by_(by) {
        m_.set_byte(at_, uint8_t(m_.byte(at_) + by_));
    }
    // Subtracts from the byte as it is now instead of restoring a saved value, so nested raises
    // and lowerings add up correctly. It also runs while ProgramEnd unwinds a service that does
    // not return.
    ~Raised() { m_.set_byte(at_, uint8_t(m_.byte(at_) - by_)); }
    Raised(const Raised&) = delete;
    Raised& operator=(const Raised&) = delete;

  private:
    Memory& m_;
    FarAddress at_;
    int by_;
};

} // namespace

DosKernel::DosKernel(Machine& machine, const MachineConfig& config, Memory& memory)
    : machine_(machine), version_(config.dos), memory_(memory, kFirstBlock, segment::kMemoryTop),
      files_(machine, config), console_(machine) {
    // locate_flags reads this offset and version_, so both must be set before it runs.
    indos_offset_ = config.indos_offset;
    locate_flags();
    install_services();
}

// Where the version keeps its InDOS and critical-error bytes.
void DosKernel::locate_flags() {
    uint16_t v = int21::version_number(version_.major, version_.minor);
    // An offset of 0 in the configuration asks for the default. For 3.00 that is 019Ch, which puts
    // the critical-error byte at 019Bh; a 2.x version gets 0321h and 0322h.
    if (indos_offset_ == 0) indos_offset_ = v == 0x0300 ? 0x019C : 0x0321;
    if (v >= 0x0200 && v < 0x0300)
        critical_offset_ = uint16_t(indos_offset_ + 1);
    else if (v == 0x0300 && indos_offset_ != 0x019C)
        critical_offset_ = uint16_t(indos_offset_ - 0x01AA);
    else
        critical_offset_ = uint16_t(indos_offset_ - 1);
    // Below 01AAh the subtraction above would wrap: 0100h would put the critical-error byte at
    // FF56h. The exception leaves the constructor, so no kernel exists with such an offset.
    if (v == 0x0300 && indos_offset_ != 0x019C && indos_offset_ < 0x01AA)
        throw std::invalid_argument("DOS 3.00 keeps InDOS at 019Ch or at 01AAh or above");
}

void DosKernel::install_services() {
    // The three helpers differ only in the object that gets the call. The closures keep this
    // kernel's address, so the kernel must stay where it was built. A function number without an
    // entry keeps an empty slot, which dos_service reports as invalid.
    auto on = [this](uint8_t function, void (DosKernel::*service)(Registers&)) {
        services_[function] = [this, service](Registers& r) { (this->*service)(r); };
    };
    auto console = [this](uint8_t function, void (DosConsole::*service)(Registers&)) {
        services_[function] = [this, service](Registers& r) { (console_.*service)(r); };
    };
    auto files = [this](uint8_t function, void (DosFiles::*service)(Registers&)) {
        services_[function] = [this, service](Registers& r) { (files_.*service)(r); };
    };
    on(dos_fn::kOldTerminate, &DosKernel::old_terminate);
    console(dos_fn::kReadWithEcho, &DosConsole::read_with_echo);
    console(dos_fn::kDisplayCharacter, &DosConsole::display_character);
    console(dos_fn::kDirectConsole, &DosConsole::direct_console);
    console(dos_fn::kReadRaw, &DosConsole::read_raw);
    console(dos_fn::kReadNoEcho, &DosConsole::read_no_echo);
    console(dos_fn::kPrintString, &DosConsole::print_string);
    console(dos_fn::kReadLine, &DosConsole::read_line);
    console(dos_fn::kInputStatus, &DosConsole::input_status);
    files(dos_fn::kSelectDrive, &DosFiles::select_drive);
    files(dos_fn::kCurrentDrive, &DosFiles::current_drive);
    on(dos_fn::kSetDta, &DosKernel::set_dta);
    on(dos_fn::kSetVector, &DosKernel::set_vector);
    on(dos_fn::kGetDta, &DosKernel::get_dta);
    on(dos_fn::kVersion, &DosKernel::version);
    on(dos_fn::kKeep, &DosKernel::keep);
    on(dos_fn::kBreak, &DosKernel::break_state);
    on(dos_fn::kInDosAddress, &DosKernel::indos);
    on(dos_fn::kGetVector, &DosKernel::get_vector);
    files(dos_fn::kChangeDirectory, &DosFiles::change_directory);
    files(dos_fn::kCreate, &DosFiles::create);
    files(dos_fn::kOpen, &DosFiles::open);
    files(dos_fn::kClose, &DosFiles::close);
    files(dos_fn::kRead, &DosFiles::read);
    files(dos_fn::kWrite, &DosFiles::write);
    files(dos_fn::kDeleteFile, &DosFiles::remove);
    files(dos_fn::kSeek, &DosFiles::seek);
    files(dos_fn::kAttributes, &DosFiles::attributes);
    files(dos_fn::kCurrentDirectory, &DosFiles::current_directory);
    on(dos_fn::kAllocate, &DosKernel::allocate);
    on(dos_fn::kFree, &DosKernel::free);
    on(dos_fn::kResize, &DosKernel::resize);
    on(dos_fn::kExit, &DosKernel::exit);
    on(dos_fn::kExitCode, &DosKernel::exit_code);
    on(dos_fn::kSetPsp, &DosKernel::set_psp);
    on(dos_fn::kGetPsp, &DosKernel::get_psp);
    // Two function numbers share one handler.
    on(dos_fn::kGetPspAlias, &DosKernel::get_psp);
}

// Must run before a program can use DOS. The shell made here is the root of the process tree: it
// is its own parent, and end_process and keep refuse to end it.
void DosKernel::boot() {
    Machine::Parts& p = machine_.parts();
    CodeArea& code = p.dos_code;
    p.hook_machine(0x20, code, call_member<DosKernel, &DosKernel::terminate_service>, this);
    p.hook_machine(vec::kDos, code, call_member<DosKernel, &DosKernel::dos_service>, this);
    p.hook_machine(vec::kCtrlC, code, call_member<DosKernel, &DosKernel::default_ctrl_c>, this);
    p.hook_machine(vec::kCriticalError, code,
                   call_member<DosKernel, &DosKernel::default_critical_error>, this);
    p.hook_machine(vec::kAbsoluteRead, code, call_member<DosKernel, &DosKernel::absolute_read>,
                   this);
    p.hook_machine(vec::kAbsoluteWrite, code, call_member<DosKernel, &DosKernel::absolute_write>,
                   this);

    uint16_t environment = create_environment(kShellPath);
    uint16_t shell = *memory_.allocate(kShellParagraphs, kSystemOwner);
    // A process owns its blocks under its PSP segment, which is known only once the block is
    // allocated. Both blocks therefore start with the system owner and change hands here.
    memory_.set_owner(shell, shell);
    memory_.set_owner(environment, shell);
    // Set before create_process, which then finds the shell already current, makes it its own
    // parent and inherits no handles. That is why the standard handles are given separately below.
    shell_psp_ = current_psp_ = shell;
    create_process(kShellPath, "", shell, environment);
    files_.give_standard_handles(shell);
    ProgramRecord& record = p.programs.add(shell);
    record.environment = environment;
    record.main_running = true; // it never ends
    start_process(shell);
    p.stack = {kShellStackTop, shell};
}

// Builds the environment in a host string, then copies it to a new block at offset 0. The block
// belongs to the system until the caller passes it to a process with set_owner; until then
// free_all_of for that process would miss it.
uint16_t DosKernel::create_environment(std::string_view path) {
    std::string block(kEnvironmentStrings, sizeof kEnvironmentStrings); // ends with the empty one
    // From DOS 3 on, the strings are followed by a word holding 1 and the program's full path,
    // from which a program can learn where it was loaded.
    if (version_.major >= 3) {
        block += '\x01';
        block += '\0';
        for (char c : path)
            block += char(std::toupper(uint8_t(c)));
        block += '\0';
    }
    // Rounds up to whole paragraphs. The strings take 33 bytes, so version 2 needs 3 paragraphs;
    // with the shell's path the block has 50 bytes and needs 4.
    auto segment = memory_.allocate(uint16_t((block.size() + 15) / 16), kSystemOwner);
    if (!segment) fault("no memory for an environment");
    Memory& m = machine_.parts().memory;
    for (size_t i = 0; i < block.size(); ++i)
        m.set_byte({uint16_t(i), *segment}, uint8_t(block[i]));
    return *segment;
}

// Fills the PSP at the start of a block that must already be allocated, since its size is read
// from the control block. The process does not become current here; start_process does that.
uint16_t DosKernel::create_process(std::string_view, std::string_view arguments, uint16_t psp,
                                   uint16_t environment) {
    Memory& m = machine_.parts().memory;
    m.fill({0, psp}, 0, psp::kSize);
    m.set_word({0, psp}, 0x20CD); // INT 20h
    // The first segment past the block, by which a program finds how much memory it has.
    m.set_word({psp::kMemoryTop, psp}, uint16_t(psp + memory_.size(psp)));
    // The three vectors are saved as they stand now, and end_process and keep put them back from
    // here. Whatever the new process should return to must be in the vectors before this call.
    m.set_far({psp::kTerminateAddress, psp}, sim::get_vector(m, vec::kTerminateAddress));
    m.set_far({psp::kCtrlCAddress, psp}, sim::get_vector(m, vec::kCtrlC));
    m.set_far({psp::kCriticalErrorAddress, psp}, sim::get_vector(m, vec::kCriticalError));
    m.set_word({psp::kParent, psp}, current_psp_ ? current_psp_ : psp);
    // Entries start out closed, and this has to come before the handles are inherited.
    m.fill({psp::kHandleTable, psp}, psp::kClosedHandle, psp::kHandles);
    if (current_psp_ != 0 && current_psp_ != psp) files_.inherit_handles(current_psp_, psp);
    m.set_word({psp::kEnvironment, psp}, environment);
    m.set_word({psp::kHandleCount, psp}, psp::kHandles);
    m.set_far({psp::kHandleTablePointer, psp}, {psp::kHandleTable, psp});
    std::string tail;
    // A command tail normally begins with the blank after the program name, so "A" becomes " A"
    // with length 2.
    if (!arguments.empty() && arguments.front() != ' ') tail += ' ';
    tail += arguments;
    // Cut to the capacity before the length byte is written, so that the length, the text and the
    // carriage return agree.
    tail.resize(std::min<size_t>(tail.size(), psp::kCommandTailCapacity));
    m.set_byte({psp::kCommandTail, psp}, uint8_t(tail.size()));
    for (size_t i = 0; i < tail.size(); ++i)
        m.set_byte({uint16_t(psp::kCommandTail + 1 + i), psp}, uint8_t(tail[i]));
    // The carriage return ends the text but is not counted in the length byte.
    m.set_byte({uint16_t(psp::kCommandTail + 1 + tail.size()), psp}, '\r');
    return psp;
}

void DosKernel::start_process(uint16_t psp) {
    current_psp_ = psp;
    // The default transfer area lies over the command tail, so a disk call that uses it overwrites
    // the arguments.
    dta_ = {psp::kCommandTail, psp};
}

// Ends the current process and does not return: the parent becomes current and ProgramEnd unwinds
// the host stack. Exit, Ctrl-C, INT 20h and an aborted critical error come through here.
void DosKernel::end_process(uint8_t exit_code, uint8_t how) {
    Machine::Parts& p = machine_.parts();
    Memory& m = p.memory;
    uint16_t psp = current_psp_;
    ProgramRecord* record = p.programs.find(psp);
    // Checked before anything changes, because set_psp can make any number current, even one with
    // no program behind it.
    if (!record || !record->main_running || psp == shell_psp_)
        fault("DOS ends process " + hex({0, psp}) +
              ", which is not a running program (the PC would crash)");
    files_.close_all(psp);
    files_.flush_all();
    // The program may have replaced these vectors, and its handlers go away with its memory. The
    // copies in its PSP lead back to the state before it started.
    sim::set_vector(m, vec::kTerminateAddress, m.far({psp::kTerminateAddress, psp}));
    sim::set_vector(m, vec::kCtrlC, m.far({psp::kCtrlCAddress, psp}));
    sim::set_vector(m, vec::kCriticalError, m.far({psp::kCriticalErrorAddress, psp}));
    // Frees what the process owns except the block of the PSP itself, which is only marked for
    // release on the next line.
    memory_.free_all_of(psp, psp);
    record->release_pending = true;
    start_process(m.word({psp::kParent, psp}));
    // The way of ending goes in the high byte and the code in the low one: way 1 with code 5 gives
    // 0105h. exit_code hands this to the parent.
    last_exit_ = uint16_t(how << 8 | exit_code);
    throw ProgramEnd{psp, false, exit_code};
}

uint8_t DosKernel::critical_error(bool writing, uint16_t code) {
    Machine::Parts& p = machine_.parts();
    namespace ce = critical_error;
    // DOS 2 knows no Fail answer, so the handler is not offered it, and below such an answer
    // counts as invalid there.
    uint8_t allowed = ce::kRetryAllowed | ce::kIgnoreAllowed | (version_2() ? 0 : ce::kFailAllowed);
    Registers regs{};
    regs.set_ah(uint8_t((writing ? ce::kWriting : 0) | allowed));
    regs.set_al(kDriveC);
    regs.di = code;
    regs.bp = kDataSegment;
    regs.si = kDeviceHeader;
    uint8_t answer;
    {
        // The handler runs as if outside DOS, so the InDOS count of the current call is taken back
        // while the critical-error byte is up. The inner scope restores both before end_process
        // can throw.
        Raised in_error(p.memory, critical_error_address(), 1);
        Raised out_of_dos(p.memory, indos_address(), -1);
        machine_.interrupt(vec::kCriticalError, regs);
        answer = regs.al();
    }
    bool valid = answer == dos_value::kIgnore || answer == dos_value::kRetry ||
                 (answer == dos_value::kFail && !version_2());
    // Abort lands here, as does any answer the version does not accept; neither reaches the
    // caller.
    if (!valid) end_process(0, dos_value::kEndedByCriticalError);
    return answer;
}

// --- handlers ---------------------------------------------------------------------------------

void DosKernel::dos_service(Registers& regs) {
    Raised busy(machine_.parts().memory, indos_address(), 1);
    // An interrupt enters with interrupts off. Without this, timer and keyboard would stand still
    // for the whole call.
    machine_.enable_interrupts();
    // Cleared before the dispatch, so a service touches carry only when it fails.
    regs.set_flag(flag::kCarry, false);
    const Service& service = services_[regs.ah()];
    if (service) {
        service(regs);
    } else {
        regs.ax = dos_error::kInvalidFunction;
        regs.set_flag(flag::kCarry, true);
    }
}

void DosKernel::terminate_service(Registers&) {
    end_process(0, dos_value::kEndedNormally);
}
void DosKernel::old_terminate(Registers&) {
    end_process(0, dos_value::kEndedNormally);
}

void DosKernel::default_ctrl_c(Registers&) {
    end_process(0, dos_value::kEndedByCtrlC);
}

// Answers at once without waiting for a key: Ignore on version 2, Fail otherwise, each an answer
// critical_error accepts for that version.
void DosKernel::default_critical_error(Registers& regs) {
    ++prompts_;
    const char* prompt = version_2() ? "Abort, Retry, Ignore? " : "Abort, Retry, Ignore, Fail? ";
    for (const char* c = prompt; *c; ++c)
        console_.put(uint8_t(*c));
    console_.put('\r');
    console_.put('\n');
    regs.set_al(version_2() ? dos_value::kIgnore : dos_value::kFail);
}

void DosKernel::absolute_read(Registers& regs) {
    absolute_disk(regs, false);
}
void DosKernel::absolute_write(Registers& regs) {
    absolute_disk(regs, true);
}

// The drives are host folders, so there are no raw sectors: a read gives zeros, a write is
// dropped; the transfer still goes through the BIOS disk service with its time and failures.
void DosKernel::absolute_disk(Registers& regs, bool writing) {
    Machine::Parts& p = machine_.parts();
    Raised busy(p.memory, indos_address(), 1);
    machine_.enable_interrupts();
    Registers disk{};
    disk.set_ah(writing ? 0x03 : 0x02);
    disk.set_al(uint8_t(regs.cx));
    machine_.interrupt(vec::kDisk, disk);
    regs.set_flag(flag::kCarry, disk.carry());
    if (disk.carry()) {
        // AH passes on the status of the disk service. The early return leaves the caller's buffer
        // untouched.
        regs.ax = uint16_t(disk.ah() << 8 | critical_error::kGeneralFailure);
        return;
    }
    // The product needs 32 bits, as 128 sectors already make 65536 bytes. The fill wraps inside
    // the segment of DS.
    if (!writing) p.memory.fill({regs.bx, regs.ds}, 0, uint32_t(regs.cx) * kSectorSize);
}

// --- services ---------------------------------------------------------------------------------

void DosKernel::set_vector(Registers& regs) {
    sim::set_vector(machine_.parts().memory, regs.al(), {regs.dx, regs.ds});
}

void DosKernel::get_vector(Registers& regs) {
    FarAddress v = sim::get_vector(machine_.parts().memory, regs.al());
    regs.bx = v.offset;
    regs.es = v.segment;
}

void DosKernel::version(Registers& regs) {
    // Major in AL, minor in AH: version 3.30 gives 1E03h. Versions before 2 report 0.
    regs.ax = version_.major < 2 ? 0 : uint16_t(version_.minor << 8 | version_.major);
    regs.bx = 0;
    regs.cx = 0;
}

// Ends the current program but leaves its memory in place. Unlike end_process it closes no handles
// and frees no other blocks, so the environment stays allocated too.
void DosKernel::keep(Registers& regs) {
    Machine::Parts& p = machine_.parts();
    Memory& m = p.memory;
    uint16_t psp = current_psp_;
    ProgramRecord* record = p.programs.find(psp);
    if (!record || !record->main_running || psp == shell_psp_)
        fault("keep process for " + hex({0, psp}) + ", which is not a running program");
    uint16_t largest = 0;
    // DX counts paragraphs from the PSP on, and a request below 6 is raised to 6. If the block
    // cannot grow that far, the program goes on running and gets the error with the largest size.
    if (!memory_.resize(psp, std::max(regs.dx, kMinimumKept), largest)) {
        regs.ax = dos_error::kInsufficientMemory;
        regs.bx = largest;
        regs.set_flag(flag::kCarry, true);
        return;
    }
    files_.flush_all();
    sim::set_vector(m, vec::kTerminateAddress, m.far({psp::kTerminateAddress, psp}));
    sim::set_vector(m, vec::kCtrlC, m.far({psp::kCtrlCAddress, psp}));
    sim::set_vector(m, vec::kCriticalError, m.far({psp::kCriticalErrorAddress, psp}));
    start_process(m.word({psp::kParent, psp}));
    last_exit_ = uint16_t(dos_value::kEndedResident << 8 | regs.al());
    // The second field, true here and false in end_process, marks the program as resident.
    throw ProgramEnd{psp, true, regs.al()};
}

void DosKernel::break_state(Registers& regs) {
    if (regs.al() == dos_value::kGetBreak)
        regs.set_dl(break_ ? 1 : 0);
    else if (regs.al() == dos_value::kSetBreak)
        break_ = regs.dl() != 0;
    else
        regs.set_al(0xFF);
}

void DosKernel::indos(Registers& regs) {
    regs.bx = indos_offset_;
    regs.es = kDataSegment;
}

void DosKernel::set_dta(Registers& regs) {
    dta_ = {regs.dx, regs.ds};
}

void DosKernel::get_dta(Registers& regs) {
    regs.bx = dta_.offset;
    regs.es = dta_.segment;
}

void DosKernel::set_psp(Registers& regs) {
    // Takes the value unchecked. Later allocations belong to this PSP, and an exit would end it;
    // unlike start_process, the transfer address stays as it was.
    current_psp_ = regs.bx;
}
void DosKernel::get_psp(Registers& regs) {
    regs.bx = current_psp_;
}

void DosKernel::allocate(Registers& regs) {
    auto segment = memory_.allocate(regs.bx, current_psp_);
    if (segment) {
        regs.ax = *segment;
        return;
    }
    regs.ax = dos_error::kInsufficientMemory;
    // Programs ask for FFFFh paragraphs, which cannot fit, just to learn this number.
    regs.bx = memory_.largest_free();
    regs.set_flag(flag::kCarry, true);
}

void DosKernel::free(Registers& regs) {
    // A block with owner 0 is already free, so freeing it twice is an error.
    if (!memory_.is_block(regs.es) || memory_.owner(regs.es) == 0) {
        regs.ax = dos_error::kInvalidBlock;
        regs.set_flag(flag::kCarry, true);
        return;
    }
    Machine::Parts& p = machine_.parts();
    // A program's own block may still hold running code, so it is released only when idle. Other
    // blocks, and the shell's, are freed at once.
    if (p.programs.find(regs.es) && regs.es != shell_psp_)
        p.release_when_idle(regs.es);
    else
        memory_.free(regs.es);
}

void DosKernel::resize(Registers& regs) {
    uint16_t largest = 0;
    if (!memory_.is_block(regs.es)) {
        regs.ax = dos_error::kInvalidBlock;
        regs.set_flag(flag::kCarry, true);
    } else if (!memory_.resize(regs.es, regs.bx, largest)) {
        regs.ax = dos_error::kInsufficientMemory;
        regs.bx = largest;
        regs.set_flag(flag::kCarry, true);
    }
}

void DosKernel::exit(Registers& regs) {
    end_process(regs.al(), dos_value::kEndedNormally);
}
void DosKernel::exit_code(Registers& regs) {
    // The value is not cleared, so asking again gives the same answer.
    regs.ax = last_exit_;
}

} // namespace platform::sim
