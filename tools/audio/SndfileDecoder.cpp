#include "tools/audio/SndfileDecoder.h"

#include "engine/audio/SndfileProblem.h"
#include "engine/platform/RegularFile.h"

#include <algorithm>
#include <vector>

namespace tools {

SndfileDecoder::SndfileDecoder(const std::filesystem::path& file) {
  // Opened by us, without waiting and only as a regular file: libsndfile would wait for ever on
  // a FIFO nobody writes, and read a device without end.
  const int fd = engine::RegularFile::Open(file, &openProblem_);
  if (fd < 0) {
    // Its words come after the file's name, which the caller gives already.
    const std::string named = file.string() + ": ";
    if (openProblem_.starts_with(named)) openProblem_ = openProblem_.substr(named.size());
    if (openProblem_.starts_with("is ")) openProblem_ = "it " + openProblem_;
    return;
  }
  file_.reset(engine::SndfileProblem::OpenFd(fd, SFM_READ, &info_, true, &openProblem_));
}

std::string SndfileDecoder::Problem() const { return engine::SndfileProblem::Of(file_.get()); }

bool SndfileDecoder::Decode(SampleWriter& to, sf_count_t frames) {
  constexpr sf_count_t kBlock = 4096;
  std::vector<float> block(static_cast<std::size_t>(kBlock) * static_cast<std::size_t>(std::max(info_.channels, 1)));
  // With a negative count only an empty read ends the loop.
  for (sf_count_t left = frames; frames < 0 || left > 0;) {
    const sf_count_t got = sf_readf_float(file_.get(), block.data(), frames < 0 ? kBlock : std::min(kBlock, left));
    if (got <= 0) break;
    left -= got;
    to.Interleaved(block.data(), static_cast<std::size_t>(got));
  }
  return sf_error(file_.get()) == SF_ERR_NO_ERROR;
}

}  // namespace tools
