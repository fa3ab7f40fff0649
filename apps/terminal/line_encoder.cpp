/*
 * Collects lines into batches, encodes them on a worker thread and gives the results back in the
 * order added. add fills filling_, hand_over queues it, run encodes queued batches into bytes_,
 * and take joins that output with the tail it encodes itself. mutex_ guards the queue, the spares
 * and the flags; the worker writes bytes_ and starts_ unlocked, with busy_ marking them as its
 * own.
 */
#include "apps/terminal/line_encoder.h"

#include <utility>

namespace terminal {

LineEncoder::~LineEncoder() {
    if (!thread_.joinable()) return;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    thread_.join();
}

void LineEncoder::add(const VTermScreenCell* cells, int columns) {
    filling_.cells.insert(filling_.cells.end(), cells, cells + columns);
    filling_.sizes.push_back(size_t(columns));
    ++count_;
    // At 80 columns this happens at the 205th line: 16400 cells against 16384.
    if (filling_.cells.size() >= kBatchCells) hand_over();
}

void LineEncoder::hand_over() {
    if (filling_.sizes.empty()) return;
    if (!thread_.joinable()) thread_ = std::thread([this] { run(); });
    Batch next;
    {
        std::unique_lock<std::mutex> lock(mutex_);
        changed_.wait(lock, [&] { return queued_.size() < kMostQueued; });
        queued_.push_back(std::move(filling_));
        if (!spare_.empty()) {
            next = std::move(spare_.back());
            spare_.pop_back();
        }
    }
    changed_.notify_all();
    filling_ = std::move(next);
}

void LineEncoder::take(std::string& bytes, std::vector<size_t>& starts) {
    count_ = 0;
    encode(filling_, tail_, tail_starts_);
    clear(filling_);
    auto append = [&](std::string& from, std::vector<size_t>& from_starts) {
        size_t base = bytes.size();
        for (size_t start : from_starts)
            starts.push_back(base + start);
        bytes += from;
        from.clear();
        from_starts.clear();
    };
    {
        std::unique_lock<std::mutex> lock(mutex_);
        // The worker's lines are older than those in tail_, so they must be appended first.
        changed_.wait(lock, [&] { return queued_.empty() && !busy_; });
        append(bytes_, starts_);
    }
    append(tail_, tail_starts_);
}

void LineEncoder::run() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        changed_.wait(lock, [&] { return stopping_ || !queued_.empty(); });
        // Testing the queue rather than stopping_ lets batches still waiting at destruction be
        // encoded before the thread ends.
        if (queued_.empty()) return;
        Batch batch = std::move(queued_.front());
        queued_.pop_front();
        // Set under the same lock as the pop, or take could see an empty queue and read bytes_
        // during encoding.
        busy_ = true;
        lock.unlock();
        encode(batch, bytes_, starts_);
        clear(batch);
        lock.lock();
        busy_ = false;
        spare_.push_back(std::move(batch));
        changed_.notify_all();
    }
}

void LineEncoder::encode(const Batch& batch, std::string& bytes,
                         std::vector<size_t>& starts) const {
    const VTermScreenCell* line = batch.cells.data();
    for (size_t size : batch.sizes) {
        starts.push_back(bytes.size());
        encode_(line, size, bytes);
        line += size;
    }
}

void LineEncoder::clear(Batch& batch) {
    batch.cells.clear();
    batch.sizes.clear();
}

} // namespace terminal
