// The lines that scroll off the program's screen unseen, encoded for the user's terminal on a
// thread of their own: the main thread only copies each line's cells and goes on with the
// program's output, and takes the bytes when it draws. A line takes several times longer to
// encode than to copy, so on output that scrolls without pause this is a large part of the main
// thread's work taken off it.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>
#include <vterm.h>

namespace terminal {

class LineEncoder {
  public:
    // Appends one line of `size` cells, encoded, to `out`.
    using Encode = void (*)(const VTermScreenCell* cells, size_t size, std::string& out);

    explicit LineEncoder(Encode encode) : encode_(encode) {}
    LineEncoder(const LineEncoder&) = delete;
    LineEncoder& operator=(const LineEncoder&) = delete;
    ~LineEncoder();

    // The cells handed to the thread at once: a wake-up costs as much as encoding a few lines.
    static constexpr size_t kBatchCells = 16 * 1024;
    // Batches that may wait for the thread. Lines given faster than the thread encodes them (a
    // run of plain lines taken in without emulating them) wait here for their turn, as they would
    // be encoded here: what waits for a draw stays small, and so does the time a draw waits.
    static constexpr size_t kMostQueued = 2;

    void add(const VTermScreenCell* cells, int columns);
    // Lines added since the last `take`.
    size_t count() const { return count_; }
    // Appends the bytes of every line added to `bytes` and where each begins in it to `starts`:
    // those not handed over yet are encoded here while the thread finishes the rest.
    void take(std::string& bytes, std::vector<size_t>& starts);

  private:
    struct Batch {
        std::vector<VTermScreenCell> cells;
        std::vector<size_t> sizes; // of each line
    };
    void hand_over();
    void run();
    void encode(const Batch& batch, std::string& bytes, std::vector<size_t>& starts) const;
    static void clear(Batch& batch);

    Encode encode_;
    size_t count_ = 0;
    Batch filling_; // the caller's, until handed over
    std::string tail_;
    std::vector<size_t> tail_starts_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<Batch> queued_;
    std::vector<Batch> spare_;
    bool busy_ = false, stopping_ = false;
    // The thread's while it encodes, the caller's once it is idle with nothing queued.
    std::string bytes_;
    std::vector<size_t> starts_;
    std::thread thread_; // started with the first batch
};

} // namespace terminal
