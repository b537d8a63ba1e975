/*
 * Turns a recording into line-based text and back, and carries that text to and from a file.
 * Writing folds frames that merely hold the state of the one before into a repeat count, and
 * reading unfolds them by the same rule, so the two sides must change together. Parsing fills a
 * local recording and hands it over only after the last line, so bad text leaves the caller's
 * recording as it was.
 */
#include "engine/input/InputRecording.h"

#include "engine/platform/RegularFile.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <sstream>

#include "engine/platform/OutputFile.h"

namespace engine {
namespace {

constexpr const char* kMagic = "rallybeat-input";
constexpr int kVersion = 1;

// Codes come out in ascending order, so A and Left held together give "65,128". An empty set
// becomes "-" because the reader splits fields at blanks, and an empty field would vanish.
std::string KeysToText(const KeySet& keys) {
  std::string text;
  for (Key k : keys.Keys()) {
    if (!text.empty()) text += ',';
    text += std::to_string(static_cast<int>(k));
  }
  return text.empty() ? "-" : text;
}

// Each code must be a whole number from 1 to 255: "65x", "0" and the gap in "65,,66" are refused.
// On failure `keys` may already hold the codes before the bad one.
bool KeysFromText(const std::string& text, KeySet& keys) {
  keys.Clear();
  if (text == "-") return true;
  std::stringstream in(text);
  std::string code;
  while (std::getline(in, code, ',')) {
    int value = -1;
    auto [end, ec] = std::from_chars(code.data(), code.data() + code.size(), value);
    if (ec != std::errc() || end != code.data() + code.size() || value <= 0 || value > 255) return false;
    keys.Set(static_cast<Key>(value));
  }
  return true;
}

std::string FrameLine(const InputRecording::Frame& f) {
  const InputFrame& in = f.input;
  // A press still held at the end of its frame gives 1 + 2 = 3; a quick tap within one frame gives
  // 2 + 4 = 6.
  const int flags = (in.pointerPressed ? 1 : 0) | (in.pointerDown ? 2 : 0) | (in.pointerUp ? 4 : 0);
  char buf[160];
  // Seventeen significant digits bring a double back exactly, and nine a float, so a replay gets
  // the same values.
  std::snprintf(buf, sizeof buf, "f %.17g %.9g %.9g %d %d %d ", f.delta, static_cast<double>(in.pointerX),
                static_cast<double>(in.pointerY), flags, in.screenWidth, in.screenHeight);
  std::string line = buf + KeysToText(in.keysHeld) + " " + KeysToText(in.keysDown);
  // The wheel moves in few frames: only those carry it, as a last field.
  if (in.wheel != 0.0f) {
    std::snprintf(buf, sizeof buf, " w%.9g", static_cast<double>(in.wheel));
    line += buf;
  }
  return line;
}

}  // namespace

std::string InputRecording::ToText() const {
  std::ostringstream out;
  out << kMagic << ' ' << kVersion << '\n' << "seed " << seed << '\n';
  for (const auto& [key, value] : meta) out << "meta " << key << ' ' << value << '\n';
  for (std::size_t i = 0; i < frames_.size();) {
    out << FrameLine(frames_[i]) << '\n';
    // The reader rebuilds repeats from the previous frame without its edges, so only frames equal
    // to that form may be folded. A press followed by three held frames of the same delta becomes
    // one "f" line with flags 3 and then "r 3".
    const Frame repeated{frames_[i].delta, frames_[i].input.WithoutEdges()};
    std::size_t n = 0;
    while (i + 1 + n < frames_.size() && frames_[i + 1 + n].delta == repeated.delta &&
           frames_[i + 1 + n].input == repeated.input)
      ++n;
    if (n > 0) out << "r " << n << '\n';
    i += 1 + n;
  }
  return out.str();
}

bool InputRecording::FromText(const std::string& text, InputRecording& out, std::string* error) {
  InputRecording rec;
  std::istringstream in(text);
  std::string line;
  int lineNo = 0;
  // Returns false so that a caller can report and leave in one statement; the line number stays 0
  // when there is no first line.
  auto fail = [&](const std::string& why) {
    if (error) *error = "line " + std::to_string(lineNo) + ": " + why;
    return false;
  };
  // A line as written on any system: its CR before the LF is no part of it.
  const auto next = [&] {
    if (!std::getline(in, line)) return false;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return true;
  };
  if (!next()) return fail("empty recording");
  ++lineNo;
  {
    std::istringstream head(line);
    std::string magic;
    int version = 0;
    if (!(head >> magic >> version) || magic != kMagic) return fail("not an input recording");
    if (version != kVersion) return fail("unsupported version " + std::to_string(version));
  }
  while (next()) {
    ++lineNo;
    if (line.empty()) continue;
    std::istringstream fields(line);
    std::string kind;
    fields >> kind;
    if (kind == "seed") {
      if (!(fields >> rec.seed)) return fail("bad seed");
    } else if (kind == "meta") {
      std::string key, value;
      if (!(fields >> key)) return fail("meta without a key");
      // The value runs to the end of the line, inner blanks included, and may be empty. A key
      // given twice keeps its last value.
      std::getline(fields >> std::ws, value);
      rec.meta[key] = value;
    } else if (kind == "f") {
      Frame f;
      int flags = 0;
      std::string held, down;
      if (!(fields >> f.delta >> f.input.pointerX >> f.input.pointerY >> flags >> f.input.screenWidth >>
            f.input.screenHeight >> held >> down))
        return fail("bad frame");
      // Written as a negated comparison so that NaN, which fails every ordering test, is refused
      // too.
      if (!(f.delta >= 0.0) || flags < 0 || flags > 7) return fail("bad frame values");
      if (!(f.delta >= kShortestFrame && f.delta <= kLongestFrame)) {
        std::ostringstream why;
        why << "a frame of " << f.delta << " s; a frame lasts " << kShortestFrame << " to " << kLongestFrame << " s";
        return fail(why.str());
      }
      f.input.pointerPressed = flags & 1;
      f.input.pointerDown = flags & 2;
      f.input.pointerUp = flags & 4;
      if (!KeysFromText(held, f.input.keysHeld) || !KeysFromText(down, f.input.keysDown)) return fail("bad key list");
      // The field is optional, and without it the wheel stays 0. A string just extracted has at
      // least one character, so substr(1) cannot throw; a lone "w" leaves nothing to parse and is
      // refused.
      if (std::string wheel; fields >> wheel) {
        std::istringstream value(wheel.substr(1));
        if (wheel[0] != 'w' || !(value >> f.input.wheel) || !std::isfinite(f.input.wheel)) return fail("bad wheel");
      }
      if (rec.frames_.size() >= kMaxFrames) return fail("more than " + std::to_string(kMaxFrames) + " frames");
      rec.frames_.push_back(f);
    } else if (kind == "r") {
      long long n = 0;
      if (!(fields >> n) || n <= 0) return fail("bad repeat count");
      if (rec.frames_.empty()) return fail("repeat before any frame");
      // A count from a damaged or hostile file must not ask for more memory than any run needs.
      if (static_cast<unsigned long long>(n) > kMaxFrames - rec.frames_.size())
        return fail("repeat count " + std::to_string(n) + " makes the recording longer than " +
                    std::to_string(kMaxFrames) + " frames");
      // A copy, since the insert may move the frames to new memory. Its edges are gone, so a press
      // is not repeated, and a second "r" line in a row simply extends the run.
      const Frame repeated{rec.frames_.back().delta, rec.frames_.back().input.WithoutEdges()};
      rec.frames_.insert(rec.frames_.end(), static_cast<std::size_t>(n), repeated);
    } else {
      return fail("unknown record '" + kind + "'");
    }
  }
  out = std::move(rec);
  return true;
}

bool InputRecording::Save(const std::filesystem::path& file, std::string* error) const {
  std::string why;
  if (OutputFile::WriteAll(file, ToText(), &why)) return true;
  if (error) *error = "no input recording: " + why;
  return false;
}

bool InputRecording::Load(const std::filesystem::path& file, InputRecording& out, std::string* error) {
  // A recording is a regular file of at most a line per frame; a FIFO or a device is refused.
  constexpr std::size_t kMostBytes = kMaxFrames * 64;
  // Read reports its own failure through `error`; only parse errors get the file name put in front
  // below.
  const std::optional<std::string> text = RegularFile::Read(file, kMostBytes, error);
  if (!text) return false;
  std::string why;
  if (!FromText(*text, out, &why)) {
    if (error) *error = file.string() + ": " + why;
    return false;
  }
  return true;
}

}  // namespace engine
