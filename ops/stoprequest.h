#pragma once

// A stop asked by the user while a programmer command runs (Échap or
// Arrêter in the window, Ctrl+C on the command line). The command looks at
// it between frames, once the frame on the wire has been answered: a frame
// is never cut in the middle, and nothing more is written after it: a
// programming sends only "F", which takes the chip out of programming mode
// (no chip is left at 13 V for the user to pull out). A read-back
// stops taking blocks, then lets the rest of the blocks the programmer is
// already sending go by, so that the line is quiet for the next command.

#include <atomic>
#include <optional>

namespace valdrix::ops {

class StopRequest {
public:
    // Safe from a signal handler: it only sets the flag.
    void request() noexcept { requested_.store(true, std::memory_order_relaxed); }
    bool requested() const noexcept { return requested_.load(std::memory_order_relaxed); }
    // Before a new command: no stop asked, none honoured.
    void clear() noexcept {
        requested_.store(false, std::memory_order_relaxed);
        blocksWhenStopped_.reset();
    }

    // Before a command: what the last one honoured is forgotten, the
    // request stays (a Ctrl+C before the command's first frame stops it at
    // its first stop).
    void forgetHonoured() { blocksWhenStopped_.reset(); }
    // A read honoured the request after `blocks` blocks of the 514 had come.
    void honourInRead(int blocks) { blocksWhenStopped_ = blocks; }
    // The blocks a read had taken when it stopped; nothing when no read stopped.
    std::optional<int> blocksWhenStopped() const { return blocksWhenStopped_; }

private:
    static_assert(std::atomic<bool>::is_always_lock_free);
    std::atomic<bool> requested_{false};
    std::optional<int> blocksWhenStopped_;
};

} // namespace valdrix::ops
