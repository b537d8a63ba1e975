// A one-line progress bar on a terminal: redrawn in place as the work advances, cleared when
// done. Draws nothing when disabled (the stream is not a terminal).
#pragma once

#include <ostream>
#include <string>
#include <string_view>

namespace tools {

class ProgressBar {
 public:
  ProgressBar(std::ostream& out, bool enabled) : out_(out), enabled_(enabled) {}
  ~ProgressBar() { Finish(); }
  ProgressBar(const ProgressBar&) = delete;
  ProgressBar& operator=(const ProgressBar&) = delete;

  // `done` 0..1; redraws only when the shown percentage or the stage changes.
  void Update(std::string_view stage, double done);
  // Clears the bar's line.
  void Finish();

 private:
  std::ostream& out_;
  bool enabled_;
  bool drawn_ = false;
  int shownPercent_ = -1;
  std::string shownStage_;
};

}  // namespace tools
