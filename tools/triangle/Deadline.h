#pragma once

#include "Errors.h"
#include "NumberText.h"

#include <chrono>
#include <cmath>
#include <string>

namespace tri {

// The run-time limit of the whole run, from the start of the program. Long loops
// of every phase poll it; the clock is read at every 256th poll, which keeps a
// stop within a few milliseconds of the limit while costing next to nothing.
class Deadline {
public:
  explicit Deadline(double seconds) : seconds_(seconds) {}

  double limit() const { return seconds_; }
  double elapsed() const
  {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
  }

  // Throws tri::Error naming the phase when the limit has passed.
  void check(const char* phase) const
  {
    const double s = elapsed();
    if (s > seconds_)
      throw Error("stopped in " + std::string(phase) + " after " + formatDouble(std::round(s * 10) / 10) +
                  " s (the limit is " + formatDouble(seconds_) +
                  " s): the maximum area is too small for the domain or the input is too large");
  }

  void poll(const char* phase) const
  {
    if ((++polls_ & 255u) == 0)
      check(phase);
  }

private:
  std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
  double seconds_;
  mutable unsigned polls_ = 0;
};

}  // namespace tri
