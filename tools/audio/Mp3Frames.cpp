#include "tools/audio/Mp3Frames.h"

#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cstring>
#include <string_view>
#include <vector>

#include "engine/platform/RegularFile.h"

namespace tools {
namespace {

// Bit rates in kbit/s by header index, for MPEG-1 layers I, II, III and MPEG-2/2.5 layers I, II and III.
constexpr std::array<std::array<int, 16>, 5> kBitRates{{
    {0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448, 0},
    {0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384, 0},
    {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 0},
    {0, 32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256, 0},
    {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160, 0},
}};
constexpr std::array<int, 3> kMpeg1Rates{44100, 48000, 32000};

// What a frame header says: the stream's kind (version, layer, rate; alike in every frame of
// one stream) and the frame's length in bytes.
struct Header {
  int version = 0;  // 3: MPEG-1, 2: MPEG-2, 0: MPEG-2.5
  int layer = 0;    // 1..3
  int rate = 0;
  std::int64_t bytes = 0;
  int samples = 0;  // audio frames in the frame

  bool SameStream(const Header& other) const {
    return version == other.version && layer == other.layer && rate == other.rate;
  }
};

// The header in these four bytes, or nullopt when they are none (or one of a free-format bit
// rate, whose frames' lengths no header gives).
std::optional<Header> Parse(const unsigned char* b) {
  if (b[0] != 0xFF || (b[1] & 0xE0) != 0xE0) return std::nullopt;
  Header h;
  h.version = (b[1] >> 3) & 3;
  const int layerBits = (b[1] >> 1) & 3;
  const int rateIndex = (b[2] >> 2) & 3, bitRateIndex = b[2] >> 4, padding = (b[2] >> 1) & 1;
  if (h.version == 1 || layerBits == 0 || rateIndex == 3 || bitRateIndex == 0 || bitRateIndex == 15)
    return std::nullopt;
  h.layer = 4 - layerBits;
  h.rate = kMpeg1Rates[static_cast<std::size_t>(rateIndex)] >> (h.version == 3 ? 0 : h.version == 2 ? 1 : 2);
  const std::size_t table = h.version == 3 ? static_cast<std::size_t>(h.layer - 1) : h.layer == 1 ? 3 : 4;
  const std::int64_t bitRate = std::int64_t{1000} * kBitRates[table][static_cast<std::size_t>(bitRateIndex)];
  const bool halfFrames = h.layer == 3 && h.version != 3;  // MPEG-2 and 2.5 layer III
  if (h.layer == 1)
    h.bytes = (12 * bitRate / h.rate + padding) * 4;
  else
    h.bytes = (halfFrames ? 72 : 144) * bitRate / h.rate + padding;
  h.samples = h.layer == 1 ? 384 : halfFrames ? 576 : 1152;
  return h;
}

// The file's bytes read a window at a time where the frames are followed.
class Bytes {
 public:
  Bytes(int fd, std::int64_t size) : fd_(fd), size_(size) {}
  std::int64_t size() const { return size_; }
  // `count` bytes at `at` (up to 16), or null when the file ends first or cannot be read.
  const unsigned char* At(std::int64_t at, std::int64_t count) {
    if (at < 0 || at + count > size_) return nullptr;
    if (at < start_ || at + count > start_ + static_cast<std::int64_t>(window_.size())) {
      window_.resize(kWindow);
      const ssize_t got = ::pread(fd_, window_.data(), window_.size(), at);
      window_.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
      start_ = at;
      if (at + count > start_ + static_cast<std::int64_t>(window_.size())) return nullptr;
    }
    return window_.data() + (at - start_);
  }

 private:
  static constexpr std::size_t kWindow = 1 << 16;
  int fd_;
  std::int64_t size_;
  std::int64_t start_ = 0;
  std::vector<unsigned char> window_;
};

bool StartsWith(Bytes& bytes, std::int64_t at, std::string_view text) {
  const unsigned char* b = bytes.At(at, static_cast<std::int64_t>(text.size()));
  return b && std::memcmp(b, text.data(), text.size()) == 0;
}

// Where the audio starts: past an ID3v2 tag at the file's start.
std::int64_t PastLeadingTag(Bytes& bytes) {
  const unsigned char* b = bytes.At(0, 10);
  if (!b || std::memcmp(b, "ID3", 3) != 0) return 0;
  const std::int64_t size =
      (std::int64_t{b[6] & 0x7F} << 21) | ((b[7] & 0x7F) << 14) | ((b[8] & 0x7F) << 7) | (b[9] & 0x7F);
  return 10 + size + ((b[5] & 0x10) != 0 ? 10 : 0);
}

// The first frame: a header whose frame is followed by another of the same stream (or by the
// end), within the first bytes after the leading tag; a lone pattern of sync bits is no frame.
std::optional<std::int64_t> FirstFrame(Bytes& bytes, std::int64_t from, Header& first) {
  constexpr std::int64_t kSearched = 1 << 16;
  for (std::int64_t at = from; at < from + kSearched; ++at) {
    const unsigned char* b = bytes.At(at, 4);
    if (!b) return std::nullopt;
    const std::optional<Header> h = Parse(b);
    if (!h) continue;
    const std::int64_t next = at + h->bytes;
    const unsigned char* n = bytes.At(next, 4);
    const std::optional<Header> following = n ? Parse(n) : std::nullopt;
    if (next >= bytes.size() || (following && following->SameStream(*h))) {
      first = *h;
      return at;
    }
  }
  return std::nullopt;
}

// Whether what starts at `at` is a tag players put after the audio (ID3v1, APE, Lyrics3 or an
// appended ID3v2), to be left aside.
bool TrailingTag(Bytes& bytes, std::int64_t at) {
  if (StartsWith(bytes, at, "TAG")) return at + 128 <= bytes.size();
  return StartsWith(bytes, at, "APETAGEX") || StartsWith(bytes, at, "LYRICSBEGIN") || StartsWith(bytes, at, "ID3");
}

}  // namespace

std::optional<Mp3Frames::Followed> Mp3Frames::Follow(const std::filesystem::path& file) {
  const int fd = engine::RegularFile::Open(file, nullptr);
  if (fd < 0) return std::nullopt;
  struct stat info {};
  std::optional<std::int64_t> shortBy;
  std::int64_t audioFrames = 0;
  if (::fstat(fd, &info) == 0) {
    Bytes bytes(fd, info.st_size);
    Header stream;
    std::optional<std::int64_t> at = FirstFrame(bytes, PastLeadingTag(bytes), stream);
    while (at && *at < bytes.size()) {
      const unsigned char* b = bytes.At(*at, 4);
      const std::optional<Header> h = b ? Parse(b) : std::nullopt;
      if (!h || !h->SameStream(stream)) {
        // A header cut short leaves fewer than its four bytes, the first of them its sync.
        const bool cutHeader = !b && bytes.size() - *at < 4 && bytes.At(*at, 1)[0] == 0xFF;
        if (cutHeader) shortBy = 4 - (bytes.size() - *at);
        if (cutHeader || TrailingTag(bytes, *at)) at = bytes.size();
        break;
      }
      if (*at + h->bytes > bytes.size()) {
        shortBy = *at + h->bytes - bytes.size();
        at = bytes.size();
        break;
      }
      audioFrames += h->samples;
      *at += h->bytes;
    }
    if (!shortBy && at && *at >= bytes.size()) shortBy = 0;
  }
  ::close(fd);
  if (!shortBy) return std::nullopt;
  return Followed{*shortBy, audioFrames};
}

}  // namespace tools
