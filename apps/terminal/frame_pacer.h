// How often pictures go to the user's terminal. Under sustained output, at most one in each frame
// interval (about 60 a second). Output that follows a pause goes at once, and for a short while
// after the user types, pictures follow the output closely, so that an echo or the screen after
// Ctrl-C is shown the moment it comes, whatever else the program writes. Only a picture that was
// sent counts: a look that found nothing to send leaves the next picture free to go at once.
#pragma once

#include <algorithm>

namespace terminal {

constexpr long long kFrameIntervalMs = 16;
// Output after this long without any is shown at once.
constexpr long long kOutputPauseMs = 4;
// For this long after a key, pictures may follow each other this closely.
constexpr long long kKeyWindowMs = 60;
constexpr long long kKeyFrameIntervalMs = 1;

class FramePacer {
  public:
    // May a picture be sent at `now_ms`?
    bool due(long long now_ms) const { return now_ms >= next_ms(); }
    // The earliest time of the next picture.
    long long next_ms() const {
        long long soon = last_sent_ms_ + kKeyFrameIntervalMs;
        return soon < key_window_end_ms_ ? std::min(next_ms_, soon) : next_ms_;
    }
    // A picture has been sent at `now_ms`.
    void sent(long long now_ms) {
        last_sent_ms_ = now_ms;
        next_ms_ = now_ms + kFrameIntervalMs;
    }
    // The user typed at `now_ms`.
    void key_typed(long long now_ms) { key_window_end_ms_ = now_ms + kKeyWindowMs; }
    // The program's output came at `now_ms`.
    void output_came(long long now_ms) {
        if (now_ms - last_output_ms_ >= kOutputPauseMs) next_ms_ = std::min(next_ms_, now_ms);
        last_output_ms_ = now_ms;
    }

  private:
    long long next_ms_ = 0;
    long long last_sent_ms_ = -kFrameIntervalMs;
    long long key_window_end_ms_ = 0;
    long long last_output_ms_ = 0;
};

} // namespace terminal
