// song.json as anyone may write it, beside a real (tiny) audio file: the loader must refuse or
// load without a crash, and a song it loads, written back with ToJson and loaded again, must be
// the same song.
#include <sndfile.h>

#include <vector>

#include "fuzz/FuzzScratch.h"
#include "music/SongLoader.h"
#include "services/AnalyticsIds.h"

namespace {

// The format fields have to be filled in before sf_open, which takes the layout of a file opened
// for writing from them.
void WriteSilentWav(const std::filesystem::path& file) {
  SF_INFO info{};
  info.samplerate = 8000;
  info.channels = 1;
  info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
  SNDFILE* out = sf_open(file.c_str(), SFM_WRITE, &info);
  // 800 samples in one channel at 8000 per second make 0.1 s of sound.
  const std::vector<short> silence(800, 0);
  sf_write_short(out, silence.data(), static_cast<sf_count_t>(silence.size()));
  sf_close(out);
}

// Every record type has a timestamp, compared here; `same` compares the fields that differ between
// types. Equality is exact, with no tolerance for rounding.
template <typename Record, typename Same>
void CompareTracks(const char* name, const std::vector<Record>& a, const std::vector<Record>& b, Same same) {
  // Finding does not return, so past this line both tracks have equal length and b[i] stays in
  // range.
  if (a.size() != b.size()) fuzz::Finding(std::string(name) + ": record count changed on the way back");
  for (std::size_t i = 0; i < a.size(); ++i)
    if (a[i].timestamp != b[i].timestamp || !same(a[i], b[i]))
      fuzz::Finding(std::string(name) + "[" + std::to_string(i) + "] changed on the way back");
}

// The two songs come from different folders, so only the file name of audioPath can match, not the
// whole path.
void CompareSongs(const Halvex::SongData& a, const Halvex::SongData& b) {
  if (a.title != b.title || a.isUnlocked != b.isUnlocked || a.fileName != b.fileName ||
      a.audioPath.filename() != b.audioPath.filename())
    fuzz::Finding("the song's title, flags, file name or audio changed on the way back");
  CompareTracks("onsets", a.onsets, b.onsets, [](auto& x, auto& y) { return x.strength == y.strength; });
  CompareTracks("beats", a.beats, b.beats, [](auto& x, auto& y) { return x.bpm == y.bpm; });
  CompareTracks("chromas", a.chromas, b.chromas,
                [](auto& x, auto& y) { return x.length == y.length && x.note == y.note; });
  auto value = [](auto& x, auto& y) { return x.length == y.length && x.value == y.value; };
  CompareTracks("segments", a.segments, b.segments, value);
  CompareTracks("volumes", a.volumes, b.volumes, value);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool ready = [] {
    WriteSilentWav(fuzz::Scratch() / "song" / "audio.wav");
    WriteSilentWav(fuzz::Scratch() / "again" / "audio.wav");
    return true;
  }();
  (void)ready;
  fuzz::WriteScratch("song/song.json", data, size);
  const auto first = SongLoader::Load(fuzz::Scratch() / "song", SongTypeId::UserSong);
  // Refusing the input is a valid outcome; only a song that was accepted goes on to the round
  // trip.
  if (!first) return 0;
  const std::string written = SongLoader::ToJson(*first.song).dump();
  // The second folder keeps the rewritten song apart from the raw input, so the second load reads
  // what ToJson produced.
  fuzz::WriteScratch("again/song.json", reinterpret_cast<const std::uint8_t*>(written.data()), written.size());
  const auto second = SongLoader::Load(fuzz::Scratch() / "again", SongTypeId::UserSong);
  // Here a refusal is a finding, because the text came from the game's own writer. It also guards
  // the dereference of second.song below.
  if (!second) fuzz::Finding("a loaded song, written back, is refused: " + second.error);
  CompareSongs(*first.song, *second.song);
  return 0;
}
