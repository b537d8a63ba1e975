/*
 * Reads a song folder into a SongData, decides whether that song can be played, and writes songs
 * back as JSON. Load parses song.json, has SongReader check it field by field, then confirms that
 * the audio can be decoded; it yields either a song or a message naming the file and the first
 * problem. CheckPlayable is a second stage, because it needs the audio's real length and the serve
 * delay. The sorted tracks that SongReader enforces are what let later code look at just the last
 * record or walk forward.
 */
#include "music/SongLoader.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <optional>
#include <system_error>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioClipCache.h"
#include "engine/base/Log.h"
#include "services/AssetJson.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// The names SongReader reads and ToJson writes. A member added there must be added here too, or
// Load warns that it is unknown.
constexpr const char* kMembers[] = {"title", "isUnlocked", "fileName", "audioClip", "onsets",
                                    "beats", "chromas",    "segments", "volumes"};

// True when `inner` is `outer` or lies below it, compared part by part (so /songs/ab is not
// inside /songs/a).
bool IsInside(const fs::path& inner, fs::path outer) {
  if (!outer.has_filename()) outer = outer.parent_path();  // "songs/a/" names the folder songs/a
  // With both ends given, the comparison stops safely when `inner` is the shorter path. Reaching
  // the end of `outer` means that all its parts matched.
  return std::mismatch(outer.begin(), outer.end(), inner.begin(), inner.end()).first == outer.end();
}

std::string Quoted(const std::string& text) { return "'" + text + "'"; }

// Walks one song.json and keeps the first problem, as "<field> <what is wrong>".
class SongReader {
 public:
  // Holds references, so the parsed JSON and the folder path must outlive the reader.
  SongReader(const json& song, const fs::path& folder) : song_(song), folder_(folder) {}

  // The && chain stops at the first failing field, which keeps problem_ about that field alone. By
  // then `out` may be partly filled, so a failed read must be thrown away, as Load does.
  bool Read(Halvex::SongData& out) {
    auto valueFields = [&](const json& r, const std::string& at, Halvex::ValueRecord& rec) {
      return Length(r, at, rec.length) && Number(r, at, "value", rec.value);
    };
    return Title(out.title) && Bool("isUnlocked", out.isUnlocked) && String("fileName", out.fileName) &&
           Audio(out.audioPath) &&
           Track("onsets", out.onsets, "a song needs at least one onset to be played",
                 [&](const json& r, const std::string& at, Halvex::OnsetRecord& rec) {
                   return Number(r, at, "strength", rec.strength) && NotNegative(at, "strength", rec.strength);
                 }) &&
           Track("beats", out.beats, nullptr,
                 [&](const json& r, const std::string& at, Halvex::BeatRecord& rec) {
                   return Number(r, at, "bpm", rec.bpm);
                 }) &&
           Track("chromas", out.chromas, "a song needs at least one chroma record to launch a ball",
                 [&](const json& r, const std::string& at, Halvex::ChromaRecord& rec) {
                   return Length(r, at, rec.length) && Note(r, at, rec.note);
                 }) &&
           Track("segments", out.segments, nullptr, valueFields) && Track("volumes", out.volumes, nullptr, valueFields);
  }

  const std::string& problem() const { return problem_; }

 private:
  // Returns false so that a check can record its message and leave in one statement.
  bool Fail(const std::string& text) {
    problem_ = text;
    return false;
  }

  // The pointer leads into song_ and is not a copy. Null means the problem has already been
  // recorded, so callers just return false.
  const json* Member(const char* name) {
    const auto found = song_.find(name);
    if (found == song_.end()) {
      Fail(std::string(name) + " is missing");
      return nullptr;
    }
    return &*found;
  }

  bool String(const char* name, std::string& out) {
    const json* value = Member(name);
    if (!value) return false;
    if (!value->is_string()) return Fail(std::string(name) + " must be a string");
    out = value->get<std::string>();
    return true;
  }

  bool Bool(const char* name, bool& out) {
    const json* value = Member(name);
    if (!value) return false;
    if (!value->is_boolean()) return Fail(std::string(name) + " must be true or false");
    out = value->get<bool>();
    return true;
  }

  // The title is also the key and the text of the song's saved records, whose separators it
  // must not contain.
  bool Title(std::string& out) {
    if (!String("title", out)) return false;
    if (out.empty()) return Fail("title is empty");
    for (const char* marker : {";", "title:", "stars:"}) {
      if (out.find(marker) != std::string::npos)
        return Fail("title " + Quoted(out) + " must not contain " + Quoted(marker) + " (saved records use it)");
    }
    return true;
  }

  // The audio file must be a file inside the song folder, also after following symlinks.
  bool Audio(fs::path& out) {
    std::string name;
    if (!String("audioClip", name)) return false;
    if (name.empty()) return Fail("audioClip is empty");
    // A NUL would cut the name short on its way to the file system; no file name needs either.
    const auto control = std::find_if(name.begin(), name.end(), [](unsigned char c) { return c < 0x20 || c == 0x7f; });
    if (control != name.end())
      return Fail("audioClip must not contain control characters (character " +
                  std::to_string(static_cast<unsigned char>(*control)) + " at " +
                  std::to_string(control - name.begin()) + ")");
    // The name is checked twice: first as text, to refuse absolute paths and any \"..\" part with
    // a clear message, then resolved on disk, since a symlink can lead outside without either.
    const fs::path relative(name);
    const std::string shown = "audioClip " + Quoted(name);
    if (relative.has_root_path()) return Fail(shown + " is an absolute path; it must name a file in the song folder");
    for (const auto& part : relative) {
      if (part == "..") return Fail(shown + " leaves the song folder");
    }
    std::error_code ec;
    // The weak form accepts parts that do not exist, so a missing file gets its own message below
    // and not a resolving error.
    const fs::path base = fs::weakly_canonical(folder_, ec);
    const fs::path target = ec ? fs::path() : fs::weakly_canonical(folder_ / relative, ec);
    if (ec) return Fail(shown + " cannot be resolved: " + ec.message());
    if (!IsInside(target, base)) return Fail(shown + " resolves outside the song folder");
    // The error code is not tested because an unknown status counts as not existing, so a failed
    // query is refused on the next line.
    const auto status = fs::status(target, ec);
    if (!fs::exists(status)) return Fail(shown + " is not in the song folder");
    if (!fs::is_regular_file(status)) return Fail(shown + " is not a file");
    // Built from the folder as it was given and not from the resolved target, so AudioName can
    // later take it relative to the same folder. \"./snd/a.ogg\" becomes snd/a.ogg below the
    // folder.
    out = folder_ / relative.lexically_normal();
    return true;
  }

  // `at` is the record's place, such as \"onsets[3]\", which makes the message start with
  // \"onsets[3].strength\".
  bool Number(const json& record, const std::string& at, const char* name, float& out) {
    const auto found = record.find(name);
    const std::string field = at + "." + name;
    if (found == record.end()) return Fail(field + " is missing");
    const std::string wrong = AssetJson::FloatProblem(*found);
    if (!wrong.empty()) return Fail(field + " " + wrong);
    // Dereferenced without a test: this relies on FloatProblem returning an empty text only for
    // values that FiniteFloat can convert.
    out = *AssetJson::FiniteFloat(*found);
    return true;
  }

  // Zero is allowed. Asking for >= 0 and not testing for < 0 means a NaN would be refused as well.
  bool NotNegative(const std::string& at, const char* name, float value) {
    if (value >= 0.0f) return true;
    return Fail(at + "." + name + " " + AssetJson::NumberText(value) + " is negative");
  }

  bool Length(const json& record, const std::string& at, float& out) {
    return Number(record, at, "length", out) && NotNegative(at, "length", out);
  }

  // Both 3 and 3.0 are accepted, while 3.5, -1 and 12 are refused. The range is tested on the
  // double before the casts, because converting a double that does not fit an int is undefined.
  bool Note(const json& record, const std::string& at, Halvex::Note& out) {
    const auto found = record.find("note");
    const std::string field = at + ".note";
    if (found == record.end()) return Fail(field + " is missing");
    if (!found->is_number()) return Fail(field + " must be a number");
    const double pitch = found->get<double>();
    if (!(pitch >= 0.0 && pitch <= 11.0 && pitch == std::floor(pitch)))
      return Fail(field + " " + AssetJson::NumberText(pitch) + " must be a whole number from 0 to 11");
    out = static_cast<Halvex::Note>(static_cast<int>(pitch));
    return true;
  }

  // Every record is an object whose timestamp is not negative and not before the previous
  // one's; `fields` reads the rest. `needed` (when set) says why the track may not be empty.
  template <typename Record, typename Fields>
  bool Track(const char* name, std::vector<Record>& out, const char* needed, Fields fields) {
    const json* track = Member(name);
    if (!track) return false;
    if (!track->is_array()) return Fail(std::string(name) + " must be an array");
    // Tracks passed with a null `needed` may be empty, but their member must still be present as
    // an array.
    if (track->empty() && needed) return Fail(std::string(name) + " is empty; " + needed);
    out.clear();
    out.reserve(track->size());
    for (std::size_t i = 0; i < track->size(); ++i) {
      const json& record = (*track)[i];
      const std::string at = std::string(name) + "[" + std::to_string(i) + "]";
      if (!record.is_object()) return Fail(at + " must be an object");
      Record parsed;
      if (!Number(record, at, "timestamp", parsed.timestamp)) return false;
      if (!NotNegative(at, "timestamp", parsed.timestamp)) return false;
      // Equal timestamps are fine: 1.5 after 1.5 passes, 1.4 after 1.5 fails. Searches that stop
      // at the first match and the end check on the last record depend on this order.
      if (i > 0 && parsed.timestamp < out.back().timestamp) {
        return Fail(at + ".timestamp " + AssetJson::NumberText(parsed.timestamp) + " is before " + name + "[" +
                    std::to_string(i - 1) + "].timestamp " + AssetJson::NumberText(out.back().timestamp));
      }
      // Runs after the timestamp checks, so a record with several faults is reported by its
      // timestamp first. The callback records its own problem.
      if (!fields(record, at, parsed)) return false;
      out.push_back(parsed);
    }
    return true;
  }

  const json& song_;
  const fs::path& folder_;
  std::string problem_;
};

// Symlinks need no case, since the status passed in by Load has already followed them.
std::string KindOf(const fs::file_status& status) {
  switch (status.type()) {
    case fs::file_type::directory: return "a folder";
    case fs::file_type::fifo: return "a pipe";
    case fs::file_type::socket: return "a socket";
    case fs::file_type::block:
    case fs::file_type::character: return "a device";
    default: return "not a file";
  }
}

// The last record of a track (tracks are sorted), when it lies past `end` seconds.
template <typename Record>
std::optional<std::size_t> PastTheEnd(const std::vector<Record>& track, double end) {
  // In a sorted track the last record speaks for all of them. The index returned is that of the
  // last record, not of the first one past the end: with an end of 60, records at 59, 61 and 62
  // give index 2.
  if (track.empty() || track.back().timestamp <= end) return std::nullopt;
  return track.size() - 1;
}

// The audio file's name as song.json holds it: relative to the song's folder.
std::string AudioName(const Halvex::SongData& song) {
  if (song.audioPath.empty()) return "";
  // For the folder songs/a, the audio songs/a/snd/x.ogg gives snd/x.ogg.
  fs::path relative = song.folder.empty() ? song.audioPath : song.audioPath.lexically_relative(song.folder);
  // Audio outside the folder, or with no relative path to it, falls back to its bare file name,
  // because SongReader would refuse a name containing \"..\".
  if (relative.empty() || *relative.begin() == "..") relative = song.audioPath.filename();
  // Uses forward slashes on every platform, so the written song.json can be moved between them.
  return relative.generic_string();
}

}  // namespace

// The steps run from cheap to costly, and the first failure ends the load with a null song and a
// message. On success the message is empty.
SongLoader::Result SongLoader::Load(const std::filesystem::path& folder, const std::string& songType) {
  const fs::path file = folder / songFile;
  // A folder or a pipe named song.json: reading a pipe would wait forever.
  std::error_code ec;
  // A missing file passes this test on purpose and is left to ReadObject, which supplies the
  // message.
  const auto status = fs::status(file, ec);
  if (fs::exists(status) && !fs::is_regular_file(status))
    return {nullptr, file.string() + ": is not a regular file (" + KindOf(status) + "); a song needs its song.json"};
  std::string problem;
  const auto json = AssetJson::ReadObject(file, &problem);
  if (!json) return {nullptr, problem};

  auto song = std::make_shared<Halvex::SongData>();
  SongReader reader(*json, folder);
  if (!reader.Read(*song)) return {nullptr, file.string() + ": " + reader.problem()};
  // Only the header is read now: the audio is decoded when the song is played (Audio).
  std::string unreadable;
  if (!engine::AudioClip::Readable(song->audioPath, &unreadable)) {
    // Quotes the name as song.json spells it, not the joined path. The lookup cannot fail here, as
    // the reader has already found this member and checked that it is a string.
    return {nullptr, file.string() + ": audioClip " + Quoted(json->at("audioClip").get<std::string>()) +
                         " holds no audio that can be decoded: " + unreadable};
  }
  // Unknown members do not refuse a song. The warnings come after all the checks, so a refused
  // song reports its one problem without extra noise.
  for (const auto& [name, value] : json->items()) {
    if (std::find(std::begin(kMembers), std::end(kMembers), name) == std::end(kMembers))
      engine::Log::Warning("SONGS: " + file.string() + ": unknown member '" + name + "' ignored");
  }
  // These two come from the caller and not from song.json, so the reader leaves them unset.
  song->folder = folder;
  song->songType = songType;
  return {std::move(song), ""};
}

// Returns an empty string when the song can be played, otherwise the full message. The song must
// have been read whole: a listed one has no onsets and is refused.
std::string SongLoader::CheckPlayable(const Halvex::SongData& song, double audioSeconds, float serveDelay) {
  const std::string refused = "song '" + song.title + "' cannot be played: ";
  // A record a hair past the end (float rounding of the last analysis window) is still heard.
  const double end = audioSeconds + kEndTolerance;
  auto past = [&](const char* name, const auto& track) -> std::string {
    const auto at = PastTheEnd(track, end);
    if (!at) return "";
    return refused + name + "[" + std::to_string(*at) + "] at " + AssetJson::NumberText(track[*at].timestamp) +
           " s lies past the end of its audio (" + AssetJson::NumberText(audioSeconds) + " s)";
  };
  // All five tracks are checked before the loop starts, and the first problem in this order is the
  // one returned.
  for (const std::string& problem :
       {past("onsets", song.onsets), past("beats", song.beats), past("chromas", song.chromas),
        past("segments", song.segments), past("volumes", song.volumes)})
    if (!problem.empty()) return problem;

  // Strictly later than the delay, the same rule the first-ball search uses. With a delay of 3,
  // onsets at 1, 3 and 4.5 count as one, so the song is refused.
  const auto afterServe = std::count_if(song.onsets.begin(), song.onsets.end(),
                                        [&](const Halvex::OnsetRecord& onset) { return onset.timestamp > serveDelay; });
  if (afterServe < 2) {
    return refused + "onsets hold " + std::to_string(afterServe) + " onset" + (afterServe == 1 ? "" : "s") +
           " after the serve delay of " + AssetJson::NumberText(serveDelay) +
           " s, and a rally needs at least two (the last onset is at " +
           AssetJson::NumberText(song.onsets.empty() ? 0.0f : song.onsets.back().timestamp) + " s)";
  }
  return "";
}

// A clip already attached to the song wins; otherwise the cache is asked by path, which needs
// audioPath to be set.
std::shared_ptr<const engine::AudioClip> SongLoader::Audio(const Halvex::SongData& song) {
  if (song.audioClip) return song.audioClip;
  return engine::AudioClipCache::Get(song.audioPath);
}

// The counterpart of SongReader: same member names, with an ordered object so the members stay in
// the order written here. Folder, song type and listedOnly are left out because they describe
// where the song came from and how much was read. Pass a song read whole, since empty onsets or
// chromas would be refused on loading.
nlohmann::ordered_json SongLoader::ToJson(const Halvex::SongData& song) {
  using Out = nlohmann::ordered_json;
  auto track = [](const auto& records, auto record) {
    Out out = Out::array();
    for (const auto& r : records) out.push_back(record(r));
    return out;
  };
  // Shared by segments and volumes, which have the same record type.
  auto value = [](const Halvex::ValueRecord& r) {
    return Out{{"timestamp", AssetJson::JsonFloat(r.timestamp)},
               {"length", AssetJson::JsonFloat(r.length)},
               {"value", AssetJson::JsonFloat(r.value)}};
  };
  Out out = Out::object();
  out["title"] = song.title;
  out["isUnlocked"] = song.isUnlocked;
  out["fileName"] = song.fileName;
  // Written relative to the song folder, since an absolute name would be refused when the file is
  // read again.
  out["audioClip"] = AudioName(song);
  out["onsets"] = track(song.onsets, [](const Halvex::OnsetRecord& r) {
    return Out{{"timestamp", AssetJson::JsonFloat(r.timestamp)}, {"strength", AssetJson::JsonFloat(r.strength)}};
  });
  out["beats"] = track(song.beats, [](const Halvex::BeatRecord& r) {
    return Out{{"timestamp", AssetJson::JsonFloat(r.timestamp)}, {"bpm", AssetJson::JsonFloat(r.bpm)}};
  });
  // The note goes out as its number, for example 3 for C, which is the form the reader expects.
  out["chromas"] = track(song.chromas, [](const Halvex::ChromaRecord& r) {
    return Out{{"timestamp", AssetJson::JsonFloat(r.timestamp)},
               {"length", AssetJson::JsonFloat(r.length)},
               {"note", static_cast<int>(r.note)}};
  });
  out["segments"] = track(song.segments, value);
  out["volumes"] = track(song.volumes, value);
  return out;
}
