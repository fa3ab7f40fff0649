// How often pictures go to the user's terminal: at most one in each frame interval (about 60 a
// second). Only a picture that was sent counts: a look that found nothing to send leaves the next
// picture free to go at once, so that an echo is not held back behind a look that came too early.
#pragma once

namespace terminal {

constexpr long long kFrameIntervalMs = 16;

class FramePacer {
  public:
    // May a picture be sent at `now_ms`?
    bool due(long long now_ms) const { return now_ms >= next_ms_; }
    // The earliest time of the next picture.
    long long next_ms() const { return next_ms_; }
    // A picture has been sent at `now_ms`.
    void sent(long long now_ms) { next_ms_ = now_ms + kFrameIntervalMs; }

  private:
    long long next_ms_ = 0;
};

} // namespace terminal
