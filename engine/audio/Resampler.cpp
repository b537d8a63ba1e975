#include "engine/audio/Resampler.h"

#include <soxr.h>

#include <cmath>
#include <string>

#include "engine/core/Assert.h"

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
  std::size_t made = 0;
  const soxr_error_t problem = soxr_oneshot(fromRate, toRate, static_cast<unsigned>(channels), interleaved.data(), frames,
                                            nullptr, out.data(), wanted, &made, &io, &quality, &runtime);
  RB_ASSERT(!problem, std::string("resampling failed: ") + (problem ? problem : ""));
  out.resize(made * static_cast<std::size_t>(channels));
  out.resize(wanted * static_cast<std::size_t>(channels), 0.0f);  // the last fraction of a frame, if soxr kept it
  return out;
}

}  // namespace engine
