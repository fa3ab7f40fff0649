// The program that runs under zant: a child process on the slave side of a pseudo-terminal, whose
// master side zant reads the program's output from and writes its keys to.
#pragma once

#include <string>
#include <sys/types.h>
#include <vector>

namespace terminal {

class ChildProcess {
  public:
    ChildProcess() = default;
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;
    // Hangs up the program (SIGHUP to its process group, as a closing terminal does) if it still
    // runs, and closes the master.
    ~ChildProcess();

    // Starts `argv` (argv[0] looked up in PATH) in a new session whose controlling terminal is a
    // new pseudo-terminal of `columns` x `rows`, with TERM set to `term`. The child gets default
    // signal dispositions and an empty signal mask. False with `error` set when the terminal or the
    // process cannot be made; a program that cannot be executed ends with exit code 127, as in a
    // shell.
    bool start(const std::vector<std::string>& argv, int columns, int rows, const char* term,
               std::string& error);

    // Gives the pseudo-terminal a new size; the kernel tells the program with SIGWINCH.
    void resize(int columns, int rows);

    int master() const { return master_; }
    pid_t pid() const { return pid_; }

    // Non-blocking read of the program's output: the byte count, 0 when nothing is waiting, -1 when
    // the slave side is closed (every process holding it has gone).
    ssize_t read_output(char* buffer, size_t size);
    // Writes all of `size` bytes, waiting while the terminal's input queue is full. False when the
    // slave side is closed.
    bool write_input(const char* bytes, size_t size);
    // Writes what the terminal's input queue takes now: the byte count (0 when it is full), -1
    // when the slave side is closed.
    ssize_t write_some(const char* bytes, size_t size);

    // Collects the child's exit if it has ended; true once it has.
    bool poll_exit();
    bool exited() const { return exited_; }
    // The exit code as a shell reports it: the status, or 128 + the signal that killed it.
    int exit_code() const { return exit_code_; }

    // Sends `signal` to the child's process group.
    void signal_group(int signal);
    // Waits for the child's end (after a hang-up), at most `timeout_ms`, then kills it.
    void wait_for_exit(int timeout_ms);

  private:
    void hang_up();

    int master_ = -1;
    pid_t pid_ = -1;
    bool exited_ = false;
    int exit_code_ = 0;
};

// The shell's code for a wait status: the exit status, or 128 + the terminating signal.
int exit_code_of_status(int status);

} // namespace terminal
