/*
 * Covers the path of a song from its folder on disk to a playable record: loading and validating
 * song.json and its audio file, writing a song back as JSON, and checking it against the audio's
 * length before play. Load returns a result holding either the song or an error that starts with
 * the path of song.json, followed by the field at fault. Most tests take one good document, change
 * a single thing and compare that text, so the wording and the order of the checks are fixed here
 * too. CheckPlayable is tested apart, on songs built in memory.
 */
#include "music/SongLoader.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <functional>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/base/Log.h"
#include "tests/game/data/DataTestFiles.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

TEST(SongLoaderTest, LoadsEveryFieldOfAGoodSongAndWritesItBackUnchanged) {
  datatest::TempFolder temp;
  const fs::path folder = datatest::WriteSong(temp.path() / "sunrise", datatest::GoodSong());

  engine::LogCapture log;
  const auto loaded = SongLoader::Load(folder, "user_song");
  // The result must be tested before the song is dereferenced, as a failed load leaves it null.
  ASSERT_TRUE(loaded) << loaded.error;
  EXPECT_EQ(loaded.error, "");
  EXPECT_TRUE(log.Warnings().empty());
  const Halvex::SongData& song = *loaded.song;
  EXPECT_EQ(song.title, "Sunrise");
  EXPECT_TRUE(song.isUnlocked);
  EXPECT_EQ(song.fileName, "sunrise");
  EXPECT_EQ(song.folder, folder);
  EXPECT_EQ(song.audioPath, folder / "sunrise.wav");
  // The audio is decoded when the song is played, not when it is listed.
  EXPECT_EQ(song.audioClip, nullptr);
  EXPECT_EQ(SongLoader::Audio(song)->frames(), 4410);
  EXPECT_EQ(song.songType, "user_song");
  ASSERT_EQ(song.onsets.size(), 3u);
  // Decimals such as 0.52 have no exact float, so these comparisons allow for rounding.
  EXPECT_FLOAT_EQ(song.onsets[0].timestamp, 0.52f);
  EXPECT_FLOAT_EQ(song.onsets[2].strength, 0.5f);
  ASSERT_EQ(song.beats.size(), 1u);
  EXPECT_FLOAT_EQ(song.beats[0].bpm, 120.0f);
  ASSERT_EQ(song.chromas.size(), 2u);
  EXPECT_EQ(song.chromas[0].note, Halvex::Note::C);
  // The document stores a note as a whole number from 0 to 11; loading turns it into the
  // enumerator.
  EXPECT_EQ(song.chromas[1].note, Halvex::Note::GSharp);
  EXPECT_FLOAT_EQ(song.chromas[1].length, 0.25f);
  ASSERT_EQ(song.segments.size(), 1u);
  EXPECT_FLOAT_EQ(song.segments[0].length, 8.0f);
  EXPECT_FLOAT_EQ(song.segments[0].value, 0.4f);
  EXPECT_TRUE(song.volumes.empty());

  // The same document, numbers in their short form (0.52, not 0.5199999809).
  EXPECT_EQ(json(SongLoader::ToJson(song)), datatest::GoodSong());
  // The conversion to json above sorts the keys and so compares content only. Number form and key
  // order can be seen only in the text: sorted keys would put onsets before title.
  const std::string text = SongLoader::ToJson(song).dump();
  EXPECT_NE(text.find("\"timestamp\":0.52"), std::string::npos) << text;
  EXPECT_LT(text.find("\"title\""), text.find("\"onsets\"")) << "keys keep the documented order";
}

TEST(SongLoaderTest, ASongWrittenByToJsonLoadsBackTheSame) {
  datatest::TempFolder temp;
  json original = datatest::GoodSong("Night Drive");
  original["audioClip"] = "audio/night.wav";  // audio may sit in a subfolder of the song
  original["volumes"] = json::array({{{"timestamp", 0.1}, {"length", 0.1}, {"value", 0.123456789}}});
  // Together with 0.123456789, which has more digits than a float keeps, this tries the number
  // writer at its edges: a value that is rounded on loading and one so small that it is usually
  // written with an exponent.
  original["onsets"][1]["strength"] = 1e-7;
  const auto first = SongLoader::Load(datatest::WriteSong(temp.path() / "a", original), "song_list");
  ASSERT_TRUE(first) << first.error;

  const json written = json(SongLoader::ToJson(*first.song));
  // The name must come back relative to the song folder, although the loaded song holds a full
  // path; otherwise the song could not be moved to folder b.
  EXPECT_EQ(written["audioClip"], "audio/night.wav");
  const auto second = SongLoader::Load(datatest::WriteSong(temp.path() / "b", written), "song_list");
  ASSERT_TRUE(second) << second.error;
  // Compared with the first written form and not with the original, whose surplus digits are lost
  // when the value becomes a float. From then on nothing may change.
  EXPECT_EQ(json(SongLoader::ToJson(*second.song)), written);
  EXPECT_EQ(second.song->volumes[0].value, first.song->volumes[0].value);  // bit for bit
  EXPECT_EQ(second.song->onsets[1].strength, first.song->onsets[1].strength);
}

TEST(SongLoaderTest, ReportsTheFirstProblemWithFileFieldAndRecord) {
  struct Case {
    const char* what;
    // Edits a fresh copy of the good song in place, so no row sees another row's damage.
    std::function<void(json&)> spoil;
    std::string error;  // after "<folder>/song.json: "
  };
  // Indexes in the messages count from zero. In the descending row onsets[2] becomes 0.5 while
  // onsets[1] stays at 1.04, so the later record is the one named. The path sub/../../x.wav enters
  // one folder and climbs two, ending above the song folder, so looking at its first part alone
  // would not catch it. The NUL row gives the length 16 explicitly, since a plain literal would
  // end at the NUL; sunrise.wav takes positions 0 to 10, which puts the NUL at 11.
  const Case cases[] = {
      {"title not a string", [](json& s) { s["title"] = 5; }, "title must be a string"},
      {"empty title", [](json& s) { s["title"] = ""; }, "title is empty"},
      {"title with a record separator", [](json& s) { s["title"] = "A;B"; },
       "title 'A;B' must not contain ';' (saved records use it)"},
      {"flag not a boolean", [](json& s) { s["isUnlocked"] = "yes"; }, "isUnlocked must be true or false"},
      {"missing track", [](json& s) { s.erase("segments"); }, "segments is missing"},
      {"track not an array", [](json& s) { s["beats"] = json::object(); }, "beats must be an array"},
      {"record not an object", [](json& s) { s["onsets"][1] = 3; }, "onsets[1] must be an object"},
      {"number as text", [](json& s) { s["onsets"][1]["timestamp"] = "1.0"; }, "onsets[1].timestamp must be a number"},
      {"too large for a float", [](json& s) { s["onsets"][0]["strength"] = 1e39; },
       "onsets[0].strength must be a finite 32-bit number, got 1e+39"},
      {"negative strength", [](json& s) { s["onsets"][0]["strength"] = -0.2; }, "onsets[0].strength -0.2 is negative"},
      {"descending timestamps", [](json& s) { s["onsets"][2]["timestamp"] = 0.5; },
       "onsets[2].timestamp 0.5 is before onsets[1].timestamp 1.04"},
      {"negative timestamp", [](json& s) { s["beats"][0]["timestamp"] = -0.5; }, "beats[0].timestamp -0.5 is negative"},
      {"negative length", [](json& s) { s["segments"][0]["length"] = -1; }, "segments[0].length -1 is negative"},
      {"missing record field", [](json& s) { s["chromas"][0].erase("length"); }, "chromas[0].length is missing"},
      {"note 12", [](json& s) { s["chromas"][1]["note"] = 12; },
       "chromas[1].note 12 must be a whole number from 0 to 11"},
      {"note 2.5", [](json& s) { s["chromas"][0]["note"] = 2.5; },
       "chromas[0].note 2.5 must be a whole number from 0 to 11"},
      {"note as a name", [](json& s) { s["chromas"][0]["note"] = "C"; }, "chromas[0].note must be a number"},
      {"no onsets", [](json& s) { s["onsets"] = json::array(); },
       "onsets is empty; a song needs at least one onset to be played"},
      {"no chromas", [](json& s) { s["chromas"] = json::array(); },
       "chromas is empty; a song needs at least one chroma record to launch a ball"},
      {"first problem wins",
       [](json& s) {
         // Both tracks are wrong at once, and beats is the one reported, so it has to be checked
         // before volumes. Reordering the checks changes which problem is named.
         s["volumes"] = 1;
         s["beats"][0]["bpm"] = "fast";
       },
       "beats[0].bpm must be a number"},
      {"audio above the folder", [](json& s) { s["audioClip"] = "../x.wav"; },
       "audioClip '../x.wav' leaves the song folder"},
      {"audio sneaking out", [](json& s) { s["audioClip"] = "sub/../../x.wav"; },
       "audioClip 'sub/../../x.wav' leaves the song folder"},
      {"absolute audio path", [](json& s) { s["audioClip"] = "/tmp/x.wav"; },
       "audioClip '/tmp/x.wav' is an absolute path; it must name a file in the song folder"},
      {"audio name not a string", [](json& s) { s["audioClip"] = 7; }, "audioClip must be a string"},
      {"audio name with a NUL", [](json& s) { s["audioClip"] = std::string("sunrise.wav\0.txt", 16); },
       "audioClip must not contain control characters (character 0 at 11)"},
      {"audio name with a line break", [](json& s) { s["audioClip"] = "sun\nrise.wav"; },
       "audioClip must not contain control characters (character 10 at 3)"},
  };
  datatest::TempFolder temp;
  int index = 0;
  for (const auto& c : cases) {
    json song = datatest::GoodSong();
    c.spoil(song);
    // A numbered folder for each row keeps files of earlier rows out of the way.
    const fs::path folder = datatest::WriteSong(temp.path() / std::to_string(index++), song);
    const auto loaded = SongLoader::Load(folder, "song_list");
    EXPECT_FALSE(loaded) << c.what;
    EXPECT_EQ(loaded.song, nullptr) << c.what;
    // The whole text is compared, unlike in the table of the next test, because none of these
    // messages ends in a library's own wording.
    EXPECT_EQ(loaded.error, (folder / "song.json").string() + ": " + c.error) << c.what;
  }
}

// Makes `path` (a song.json that is no file) and gives its song folder.
fs::path MakeFolder(const fs::path& path) {
  fs::create_directories(path);
  return path.parent_path();
}
// Opening a pipe for reading waits until someone opens it for writing, and nobody does here. The
// loader has to look at the file type first; if it opened the file straight away, the test would
// hang instead of failing.
fs::path MakePipe(const fs::path& path) {
  fs::create_directories(path.parent_path());
  EXPECT_EQ(::mkfifo(path.c_str(), 0600), 0);
  return path.parent_path();
}

TEST(SongLoaderTest, RejectsAudioOutsideTheFolderAndFilesThatAreNotSongs) {
  datatest::TempFolder temp;
  const fs::path songs = temp.path() / "songs";
  // A sibling whose name starts with the song folder's name: a text prefix test would let it in.
  datatest::WriteSilentWav(songs / "sunrise-extra" / "x.wav");
  // A song whose audio file is left for the case to make (or not).
  auto songWithAudio = [&](const std::string& folderName, const std::string& audio) {
    json song = datatest::GoodSong();
    song["audioClip"] = audio;
    const fs::path folder = datatest::WriteSong(songs / folderName, song);
    // Frees the name for the case to use. A file left there would block the symlinks and the
    // folder made below, and would make the missing audio present.
    fs::remove(folder / audio);
    return folder;
  };
  const fs::path escaping = songWithAudio("sunrise", "link.wav");
  fs::create_symlink(songs / "sunrise-extra" / "x.wav", escaping / "link.wav");
  const fs::path inside = songWithAudio("inside", "link.wav");
  datatest::WriteSilentWav(inside / "real" / "track.wav");
  // A relative link target is resolved from the folder that holds the link, so this one leads to
  // inside/real/track.wav. Together with the escaping link it shows that links are judged by where
  // they end, not refused outright.
  fs::create_symlink(fs::path("real") / "track.wav", inside / "link.wav");
  const fs::path missing = songWithAudio("missing", "gone.wav");
  const fs::path folderAsAudio = songWithAudio("folder", "sub");
  fs::create_directories(folderAsAudio / "sub");
  const fs::path noise = songWithAudio("noise", "noise.wav");
  temp.Write("songs/noise/noise.wav", "not audio at all");

  struct Case {
    const char* what;
    fs::path folder;
    std::string error;  // empty: loads; else how the text after "<folder>/song.json: " starts
  };
  // The folders, pipe and files of the later rows are made while this table is being built, so
  // they exist before the loop starts. In the malformed row the text is 14 bytes long and stops
  // inside a string; the parser reports byte 15, just past the end, where it missed the closing
  // quote.
  const Case cases[] = {
      {"symlink escaping the folder", escaping, "audioClip 'link.wav' resolves outside the song folder"},
      {"symlink staying inside", inside, ""},
      {"missing audio file", missing, "audioClip 'gone.wav' is not in the song folder"},
      {"audio is a folder", folderAsAudio, "audioClip 'sub' is not a file"},
      {"audio that does not decode", noise, "audioClip 'noise.wav' holds no audio that can be decoded"},
      {"no song.json", temp.Write("empty/readme.txt", "").parent_path(), "file not found"},
      {"song.json is a folder", MakeFolder(temp.path() / "folder" / "song.json"), "is not a regular file (a folder)"},
      {"song.json is a pipe", MakePipe(temp.path() / "pipe" / "song.json"), "is not a regular file (a pipe)"},
      {"not an object", temp.Write("array/song.json", "[1, 2]").parent_path(), "must hold a JSON object"},
      {"malformed", temp.Write("cut/song.json", R"({"title": "Sun)").parent_path(), "invalid JSON at byte 15"},
      {"number beyond a double", temp.Write("huge/song.json", R"({"title": "Sun", "x": 1e999})").parent_path(),
       "invalid JSON: [json.exception.out_of_range.406] number overflow parsing '1e999'"},
  };
  for (const auto& c : cases) {
    const auto loaded = SongLoader::Load(c.folder, "song_list");
    if (c.error.empty()) {
      ASSERT_TRUE(loaded) << c.what << ": " << loaded.error;
      // The song keeps the path through the link, not the resolved file behind it.
      EXPECT_EQ(loaded.song->audioPath, c.folder / "link.wav") << c.what;
      continue;
    }
    EXPECT_FALSE(loaded) << c.what;
    // A prefix is enough, as parser details may follow the part that is fixed here.
    const std::string expected = (c.folder / "song.json").string() + ": " + c.error;
    EXPECT_EQ(loaded.error.substr(0, expected.size()), expected) << c.what;
  }
}

TEST(SongLoaderTest, UnknownMembersLoadWithAWarning) {
  datatest::TempFolder temp;
  json song = datatest::GoodSong();
  song["artist"] = "Nobody";
  const fs::path folder = datatest::WriteSong(temp.path() / "s", song);
  // Starts capturing only now, just before the load, so the count below covers that load alone.
  engine::LogCapture log;
  ASSERT_TRUE(SongLoader::Load(folder, "song_list"));
  ASSERT_EQ(log.Warnings().size(), 1u);
  EXPECT_EQ(log.Warnings()[0], "SONGS: " + (folder / "song.json").string() + ": unknown member 'artist' ignored");
}

// Checked against its audio when the song is chosen: nothing past the end of the audio, and
// two onsets after the serve delay at least.
TEST(SongLoaderTest, ASongIsPlayableOnlyWithinItsAudioAndWithARally) {
  struct Case {
    const char* what;
    std::vector<float> onsets;
    std::vector<float> volumes;
    // The length is passed in as a number, so no audio file is needed for these cases.
    double audioSeconds;
    std::string problem;  // after "song 'Check' cannot be played: "; empty: playable
  };
  // The end of the audio has a small tolerance: with 87 s of audio an onset at 87.005 passes,
  // while a volume at 90 does not. An onset counts towards the rally only if it comes strictly
  // after the serve delay of 1.5 s. Of 0.5, 1.5 and 2.0 only the last one does, so that song is
  // refused with a count of 1; of 1.0, 2.0 and 2.5 two remain, which is just enough.
  const Case cases[] = {
      {"a rally inside the audio", {1.0f, 2.0f, 2.5f}, {0.0f, 86.9f}, 87.0, ""},
      {"an onset a hair past the end", {2.0f, 87.005f}, {}, 87.0, ""},
      {"an onset long after the end",
       {2.0f, 3.0f, 1000.0f},
       {},
       87.0,
       "onsets[2] at 1000 s lies past the end of its audio (87 s)"},
      {"audio shorter than the volumes",
       {2.0f, 3.0f},
       {0.0f, 5.0f, 90.0f},
       87.0,
       "volumes[2] at 90 s lies past the end of its audio (87 s)"},
      {"a single onset",
       {2.0f},
       {},
       87.0,
       "onsets hold 1 onset after the serve delay of 1.5 s, and a rally needs at least two (the last onset is at 2 s)"},
      {"onsets up to the serve delay only",
       {0.5f, 1.5f, 2.0f},
       {},
       87.0,
       "onsets hold 1 onset after the serve delay of 1.5 s, and a rally needs at least two (the last onset is at 2 s)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Halvex::SongData song;
    song.title = "Check";
    // Only timestamps vary; strength, length and value are fillers. The chromas stay empty, which
    // Load would refuse, but this check does not ask for them.
    for (const float t : c.onsets) song.onsets.push_back({t, 1.0f});
    for (const float t : c.volumes) song.volumes.push_back({t, 0.1f, 0.5f});
    const std::string problem = SongLoader::CheckPlayable(song, c.audioSeconds, 1.5f);
    // A playable song must give an entirely empty text, without even the opening words.
    EXPECT_EQ(problem, c.problem.empty() ? "" : "song 'Check' cannot be played: " + c.problem);
  }
}

}  // namespace
