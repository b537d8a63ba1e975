/*
 * Redraws one terminal line by returning to its start and overwriting it, remembering what is
 * shown to skip identical updates.
 */
#include "tools/import/ProgressBar.h"

#include <algorithm>
#include <cmath>

namespace tools {
namespace {

constexpr int kWidth = 30;

}  // namespace

void ProgressBar::Update(std::string_view stage, double done) {
  if (!enabled_) return;
  const int percent = static_cast<int>(std::floor(std::clamp(done, 0.0, 1.0) * 100.0));
  if (percent == shownPercent_ && stage == shownStage_) return;
  shownPercent_ = percent;
  shownStage_ = stage;
  // Both steps round down: 0.456 shows 45% and 13 of 30 marks, and the bar fills only at 100%.
  const int filled = percent * kWidth / 100;
  out_ << "\r[" << std::string(static_cast<std::size_t>(filled), '#')
       << std::string(static_cast<std::size_t>(kWidth - filled), '-') << "] " << percent << "% " << stage << "\x1b[K"
       << std::flush;
  drawn_ = true;
}

void ProgressBar::Finish() {
  if (!drawn_) return;
  out_ << "\r\x1b[K" << std::flush;
  drawn_ = false;
}

}  // namespace tools
