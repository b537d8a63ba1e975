#include "tools/audio/ParallelDecoding.h"

#include <sys/mman.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <fstream>
#include <latch>
#include <memory>
#include <mutex>
#include <new>
#include <system_error>
#include <thread>

#include "tools/audio/SampleWriter.h"
#include "tools/audio/SndfileDecoder.h"
#include "tools/audio/VorbisFile.h"

namespace tools {
namespace {

// `count` zeros, on huge pages where the kernel has them: the memory of a long song is mapped 2 MB
// at a time instead of 4 KB, hundreds of times fewer page faults, and faulting the pages in is
// what zeroing a song's worth of samples mostly costs.
std::vector<float> Zeroed(std::size_t count) {
  std::vector<float> samples;
  samples.reserve(count);
  constexpr std::uintptr_t kHugePage = std::uintptr_t{1} << 21;
  const auto first = (reinterpret_cast<std::uintptr_t>(samples.data()) + kHugePage - 1) & ~(kHugePage - 1);
  const auto end = reinterpret_cast<std::uintptr_t>(samples.data() + count) & ~(kHugePage - 1);
  // NOLINTNEXTLINE(performance-no-int-to-ptr): madvise takes the page-aligned address itself
  if (end > first) ::madvise(reinterpret_cast<void*>(first), end - first, MADV_HUGEPAGE);
  samples.resize(count);
  return samples;
}

std::vector<unsigned char> Bytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::error_code error;
  const auto size = std::filesystem::file_size(file, error);
  std::vector<unsigned char> bytes(error ? 0 : static_cast<std::size_t>(size));
  in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  if (in.gcount() != static_cast<std::streamsize>(bytes.size())) bytes.clear();
  return bytes;
}

// Several pieces per thread where seeking is cheap (Vorbis, within bytes in memory), so that a
// thread slowed down holds back no more than one small piece.
constexpr std::size_t kPiecesPerVorbisPart = 3;

// Decodes a song of `frames` frames in `pieces` pieces on `workers` threads, each piece written
// in place into `audio.samples`: piece p holds frames [frames × p / pieces, frames × (p + 1) /
// pieces), the last reading on to wherever its decoder stops. A worker takes the next piece not
// yet taken, so one slowed down holds back no more than its own piece. `open(worker)` gives the
// worker's decoder (null when it cannot), which seeks to each piece it takes. False when a piece
// failed or fell short of its length.
template <typename Open>
bool DecodeInParts(sf_count_t frames, int channels, bool mixToMono, std::size_t workers, std::size_t pieces,
                   const Open& open, DecodedAudio& audio, const ParallelDecoding::Decoded& decoded) {
  const auto width = static_cast<std::size_t>(audio.channels);
  const auto start = [&](std::size_t p) {
    return frames * static_cast<sf_count_t>(p) / static_cast<sf_count_t>(pieces);
  };
  std::vector<float> samples;
  std::vector<SampleWriter> writers;
  std::atomic<std::size_t> next{0};
  std::atomic<bool> failed{false};
  std::atomic<bool> outOfMemory{false};
  std::atomic<std::int64_t> framesDecoded{0};
  std::mutex finishing;
  std::condition_variable finished;
  std::size_t workersDone = 0;
  // The workers open their decoders and seek to their first pieces while the room for the
  // samples is made.
  std::latch roomMade(1);
  const auto work = [&](std::size_t w) {
    std::size_t p = next++;
    if (p >= pieces) return;
    // Memory running out here (a decoder's own, or the last piece's frames past its end) fails
    // the decoding as a whole, never the program.
    try {
      // NOLINTNEXTLINE(clang-analyzer-cplusplus.NewDeleteLeaks): the decoder is a unique_ptr
      auto decoder = open(w);
      bool sought = decoder && decoder->Seek(start(p));
      roomMade.wait();
      while (!failed) {
        const bool last = p + 1 == pieces;
        SampleWriter& writer = writers[p];
        if (!sought || !decoder->Decode(writer, last ? -1 : start(p + 1) - start(p)) || (!last && writer.Room() > 0))
          failed = true;
        if ((p = next++) >= pieces) break;
        sought = decoder->Seek(start(p));
      }
    } catch (const std::bad_alloc&) {
      failed = true;
      outOfMemory = true;
    }
  };
  const auto workThenSay = [&](std::size_t w) {
    work(w);
    const std::lock_guard lock(finishing);
    ++workersDone;
    finished.notify_one();
  };
  std::vector<std::thread> threads;
  try {
    for (std::size_t w = 0; w < workers; ++w) threads.emplace_back(workThenSay, w);
    samples = Zeroed(static_cast<std::size_t>(frames) * width);
    writers.reserve(pieces);
    for (std::size_t p = 0; p < pieces; ++p) {
      writers.emplace_back(samples.data() + static_cast<std::size_t>(start(p)) * width,
                           static_cast<std::size_t>(start(p + 1) - start(p)), channels, mixToMono);
      if (decoded)
        writers.back().OnWritten(
            [&](std::size_t n) { framesDecoded.fetch_add(static_cast<std::int64_t>(n), std::memory_order_relaxed); });
    }
  } catch (const std::system_error&) {
    failed = true;  // a thread the system would not start: the song is left to one decoder
  } catch (const std::bad_alloc&) {
    failed = true;
    outOfMemory = true;
  }
  roomMade.count_down();
  const auto joinAll = [&] {
    for (auto& thread : threads) thread.join();
  };
  try {
    std::unique_lock lock(finishing);
    constexpr auto kReportEvery = std::chrono::milliseconds(50);
    while (!finished.wait_for(lock, kReportEvery, [&] { return workersDone == threads.size(); })) {
      lock.unlock();
      if (decoded) decoded(framesDecoded.load(std::memory_order_relaxed));
      lock.lock();
    }
  } catch (...) {
    failed = true;
    joinAll();
    throw;
  }
  joinAll();
  if (outOfMemory) throw std::bad_alloc();
  if (failed) return false;
  for (const SampleWriter& writer : writers) audio.peak = std::max(audio.peak, writer.peak());
  // The last piece may end short of the header's count (an estimate for MP3) or run past it.
  const SampleWriter& last = writers.back();
  samples.resize(samples.size() - last.Room() * width);
  samples.insert(samples.end(), last.beyond().begin(), last.beyond().end());
  audio.samples = std::move(samples);
  return true;
}

}  // namespace

bool ParallelDecoding::WithSndfile(const std::filesystem::path& file, const SF_INFO& info, bool mixToMono,
                                   std::size_t parts, DecodedAudio& audio, const Decoded& decoded) {
  const auto open = [&](std::size_t) {
    auto part = std::make_unique<SndfileDecoder>(file);
    return *part && part->info().channels == info.channels ? std::move(part) : nullptr;
  };
  return DecodeInParts(info.frames, info.channels, mixToMono, parts, parts, open, audio, decoded);
}

bool ParallelDecoding::WithVorbis(const std::filesystem::path& file, const SF_INFO& info, bool mixToMono,
                                  std::size_t parts, DecodedAudio& audio, const Decoded& decoded) {
  if ((info.format & SF_FORMAT_TYPEMASK) != SF_FORMAT_OGG || (info.format & SF_FORMAT_SUBMASK) != SF_FORMAT_VORBIS)
    return false;
  const std::vector<unsigned char> bytes = Bytes(file);
  std::unique_ptr<VorbisFile> first = VorbisFile::Open(bytes);
  if (!first || first->channels() != info.channels || first->sampleRate() != info.samplerate ||
      first->frames() != info.frames)
    return false;
  const auto open = [&](std::size_t worker) { return worker == 0 ? std::move(first) : VorbisFile::Open(bytes); };
  return DecodeInParts(info.frames, info.channels, mixToMono, parts, parts * kPiecesPerVorbisPart, open, audio,
                       decoded);
}

}  // namespace tools
