#include "engine/audio/Resampler.h"

#include <soxr.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "engine/base/Assert.h"

namespace engine {

std::vector<float> Resampler::Convert(std::span<const float> interleaved, int channels, int fromRate, int toRate) {
  RB_ASSERT(channels > 0 && fromRate > 0 && toRate > 0, "Resampler needs channels and rates > 0");
  const std::size_t frames = interleaved.size() / static_cast<std::size_t>(channels);
  const auto wanted = static_cast<std::size_t>(
      std::llround(static_cast<double>(frames) * static_cast<double>(toRate) / static_cast<double>(fromRate)));
  std::vector<float> out(wanted * static_cast<std::size_t>(channels));
  if (frames == 0 || wanted == 0) return out;
  const soxr_io_spec_t io = soxr_io_spec(SOXR_FLOAT32_I, SOXR_FLOAT32_I);
  const soxr_quality_spec_t quality = soxr_quality_spec(SOXR_HQ, 0);
  const soxr_runtime_spec_t runtime = soxr_runtime_spec(1);  // the game thread alone: no pool of threads spun up
  soxr_error_t problem = nullptr;
  const std::unique_ptr<soxr, decltype(&soxr_delete)> resampler(
      soxr_create(fromRate, toRate, static_cast<unsigned>(channels), &problem, &io, &quality, &runtime), soxr_delete);
  RB_ASSERT(!problem && resampler, std::string("resampler not made: ") + (problem ? problem : ""));

  // Fed a block at a time and drained as it goes, so the resampler's own buffers stay one block
  // long instead of growing with the clip (a whole song handed over at once grows them in small
  // steps, copying the song over and over).
  constexpr std::size_t kBlockFrames = 16384;
  const auto width = static_cast<std::size_t>(channels);
  std::size_t taken = 0, made = 0;
  while (made < wanted) {
    const bool draining = taken == frames;
    const std::size_t block = std::min(kBlockFrames, frames - taken);
    std::size_t used = 0, produced = 0;
    problem = soxr_process(resampler.get(), draining ? nullptr : interleaved.data() + taken * width, block, &used,
                           out.data() + made * width, wanted - made, &produced);
    RB_ASSERT(!problem, std::string("resampling failed: ") + (problem ? problem : ""));
    taken += used;
    made += produced;
    if (draining && produced == 0) break;  // everything it held is out
  }
  out.resize(made * static_cast<std::size_t>(channels));
  out.resize(wanted * static_cast<std::size_t>(channels), 0.0f);  // the last fraction of a frame, if soxr kept it
  return out;
}

}  // namespace engine
