#pragma once
// What a piece of the text tells the pieces after it: first how many lines start in it, as soon as
// it has counted them, then how many start up to its end, once it knows its own place; or that it
// stopped, and no later piece is needed. Each is said once, and a piece that asks waits until the
// piece it asks has said something.
#include <atomic>
#include <cstddef>

namespace Reader_Internals {

class Piece_Place {
public:
  enum State : int { Unknown, Counted, Placed, Stopped };

  void Count(size_t lines) {
    lines_ = lines;
    Tell(Counted);
  }
  void Place(size_t through) {
    through_ = through;
    Tell(Placed);
  }
  void Stop() {
    if (state_.load(std::memory_order_relaxed) != Placed) Tell(Stopped);
  }

  // Counted, Placed or Stopped, once the piece has said it.
  State Wait_Known() const {
    int state = state_.load(std::memory_order_acquire);
    // The piece before is nearly always counted already or about to be: a short spin first.
    for (int spin = 0; state == Unknown; state = state_.load(std::memory_order_acquire)) {
      if (++spin < 256) {
#if defined(__x86_64__) || defined(__i386__)
        __builtin_ia32_pause();
#endif
      } else {
        state_.wait(Unknown, std::memory_order_acquire);
      }
    }
    return static_cast<State>(state);
  }
  // Valid once the piece is known to be counted (or placed).
  size_t Lines() const { return lines_; }
  // Valid once the piece is known to be placed.
  size_t Through() const { return through_; }

private:
  void Tell(State state) {
    state_.store(state, std::memory_order_release);
    state_.notify_all();
  }

  std::atomic<int> state_{Unknown};
  size_t lines_ = 0, through_ = 0;
};

}  // namespace Reader_Internals
