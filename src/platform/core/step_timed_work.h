#pragma once
// Times pieces of work together with the physics step that follows each one. Some work hands
// part of its cost to the next step: a crater replaces the ground's collider, and the step after
// it pairs every new edge with the bodies around it. The run summary reports such totals.
//
//   { StepTimedWork::Piece p(rt.craterWork()); ...cut the crater... }   // the piece's own time
//   ... the runtime times its next fixed step and adds it to every piece waiting for one.
#include <chrono>
#include <vector>

namespace hf {

class StepTimedWork {
 public:
  using Clock = std::chrono::steady_clock;

  // Times one piece from construction to destruction; it then waits for the next step.
  class Piece {
   public:
    explicit Piece(StepTimedWork& w) : work_(w), start_(Clock::now()) {}
    ~Piece() { work_.waiting_.push_back(Ms(Clock::now() - start_)); }
    Piece(const Piece&) = delete;
    Piece& operator=(const Piece&) = delete;

   private:
    StepTimedWork& work_;
    Clock::time_point start_;
  };

  // Called by the runtime around each fixed physics step. A piece done during a step (a shell's
  // contact is delivered inside one) waits for the step after it.
  void StepBegan() {
    due_.swap(waiting_);
    waiting_.clear();
    stepStart_ = Clock::now();
  }
  void StepEnded() {
    if (due_.empty()) return;
    const double step = Ms(Clock::now() - stepStart_);
    for (double ms : due_) totals_.push_back(ms + step);
    due_.clear();
  }

  // Milliseconds per finished piece (its own time plus the step after it), in order.
  const std::vector<double>& totals() const { return totals_; }

 private:
  static double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

  std::vector<double> waiting_;  // done, waiting for the next step to begin
  std::vector<double> due_;      // done before the step now running
  std::vector<double> totals_;
  Clock::time_point stepStart_{};
};

}  // namespace hf
