/*
 * Runs the importer as a whole, through SongImporter and through its command line, and checks what
 * it leaves on disk. Most input is a synthetic click track whose click times and pitches are known
 * in advance, so the onsets, tempo, notes and plot can be checked against computed values; a
 * bundled song serves where cutting into parts has to be compared with one pass. One fixture
 * imports a single song for several tests that merely read it, while the command fixture gives
 * each test a fresh folder. The last tests cover replacing a song, leftovers of dead imports and
 * two imports racing for one title.
 */
#include <gtest/gtest.h>

#include <SDL_image.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cmath>
#include <fstream>
#include <numbers>
#include <optional>
#include <sstream>
#include <string>

#include "engine/platform/JsonFile.h"
#include "tests/support/ChildProcesses.h"
#include "tests/tools/SongShape.h"
#include "tools/audio/AudioFile.h"
#include "tools/import/BeatTracker.h"
#include "tools/import/HeardOnsets.h"
#include "tools/import/ImportCommand.h"
#include "tools/import/OnsetDetector.h"
#include "tools/import/SongAnalyzer.h"
#include "tools/import/SongImporter.h"
#include "tools/import/WaveformPlot.h"

namespace {

namespace fs = std::filesystem;
using namespace tools;

constexpr int kRate = 44100;
constexpr double kFirstClick = 0.3;
constexpr double kClickInterval = 0.5;  // 120 BPM
// The eighth click after the first, at 0.3 + 8 * 0.5 = 4.3 s.
constexpr double kToneChange = kFirstClick + 8 * kClickInterval;

// Stereo audio: a short bright click every half second from kFirstClick on and, when `tone`,
// an A (440 Hz) under the clicks that turns into a C (523.25 Hz) on a click.
std::vector<float> ClickTrack(double seconds, bool tone) {
  const auto frames = static_cast<std::size_t>(seconds * kRate);
  std::vector<float> pcm(frames * 2, 0.0f);
  for (std::size_t i = 0; i < frames; ++i) {
    const double t = static_cast<double>(i) / kRate;
    double s = 0.0;
    if (t >= kFirstClick) {
      // Seconds since the latest click, from 0 up to the interval; it restarts the decaying burst
      // each time.
      const double since = std::fmod(t - kFirstClick, kClickInterval);
      // The burst fades with a time constant of 4 ms: after 20 ms it is down to e^-5, under 1 %,
      // so the clicks do not run into one another.
      s += 0.8 * std::exp(-since / 0.004) * std::sin(2.0 * std::numbers::pi * 2500.0 * since);
      // Click and tone together stay below 0.95, within full scale. The tone begins with the first
      // click and changes pitch on one, so neither event adds an onset of its own between clicks.
      if (tone) s += 0.15 * std::sin(2.0 * std::numbers::pi * (t < kToneChange ? 440.0 : 523.25) * t);
    }
    pcm[2 * i] = pcm[2 * i + 1] = static_cast<float>(s);
  }
  return pcm;
}

std::vector<double> ClickTimes(double seconds) {
  std::vector<double> times;
  // A click in the last 50 ms would have no room to sound and is not expected. For 8 s the times
  // run from 0.3 to 7.8, sixteen of them.
  for (double t = kFirstClick; t < seconds - 0.05; t += kClickInterval) times.push_back(t);
  return times;
}

fs::path TempFolder(const std::string& what) {
  const fs::path dir = fs::temp_directory_path() / ("rallybeat-import-" + std::to_string(::getpid()) + "-" + what);
  // Process ids are used again in time, so a folder left by an earlier run is emptied before it is
  // reused.
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir;
}

// Reads in binary, so that two files can be compared byte for byte. A file that cannot be opened
// gives an empty string, not an error.
std::string FileBytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// One import of an 8 s click track with a tone, shared by the tests that look at its result.
class ImporterClickTrack : public ::testing::Test {
 protected:
  // Runs once, before the first test of the suite, when no test object exists yet; that is why the
  // folder and the outcome are static. The tests sharing them must not change either.
  static void SetUpTestSuite() {
    dir_ = new fs::path(TempFolder("clicks"));
    const fs::path wav = *dir_ / "clicks.wav";
    ASSERT_TRUE(AudioFile::WriteWav(wav, ClickTrack(8.0, true), kRate, 2, nullptr));
    ImportRequest request;
    request.audio = wav;
    request.title = "Click Track";
    request.songsFolder = *dir_ / "songs";
    request.dataDir = *dir_ / "data";
    request.plot = *dir_ / "plot.png";
    outcome_ = new ImportOutcome(SongImporter::Import(request));
  }
  static void TearDownTestSuite() {
    fs::remove_all(*dir_);
    delete dir_;
    delete outcome_;
  }
  // A failed import stops each test here with the importer's message, before it looks for files
  // that were not written.
  void SetUp() override { ASSERT_TRUE(outcome_->ok) << outcome_->error; }

  // Parses the file from disk on each call, so the tests see what was written and not what the
  // importer held in memory.
  static nlohmann::json Song() { return *engine::JsonFile::Read(outcome_->folder / "song.json"); }

  static fs::path* dir_;
  static ImportOutcome* outcome_;
};
fs::path* ImporterClickTrack::dir_ = nullptr;
ImportOutcome* ImporterClickTrack::outcome_ = nullptr;

// The two loops check opposite directions: the first finds a click without an onset, the second an
// onset without a click. Either alone would pass a detector that reports too much or too little.
TEST_F(ImporterClickTrack, FindsEveryClickWithin20MsAndNothingElse) {
  const std::vector<double> clicks = ClickTimes(8.0);
  const nlohmann::json song = Song();
  std::vector<double> onsets;
  for (const auto& onset : song["onsets"]) onsets.push_back(onset["timestamp"].get<double>());
  for (double click : clicks) {
    const bool found =
        std::any_of(onsets.begin(), onsets.end(), [&](double t) { return std::fabs(t - click) <= 0.020; });
    EXPECT_TRUE(found) << "no onset within 20 ms of the click at " << click;
  }
  for (double t : onsets) {
    const bool onClick = std::any_of(clicks.begin(), clicks.end(), [&](double c) { return std::fabs(t - c) <= 0.020; });
    EXPECT_TRUE(onClick) << "onset at " << t << " is on no click";
  }
}

// The importer cuts a song into parts whose onsets (and the beats' detection function) are
// detected side by side. Each part must find exactly what one detector finds over the whole
// song, also at its cuts: a real song (a bundled one, with soft notes near the peak-picking
// threshold) cut into several parts.
TEST(ImporterOnsets, PartsFindWhatOneDetectorFindsOverTheWholeSong) {
  std::string error;
  const auto audio = AudioFile::Read(
      fs::path(RB_SOURCE_DIR) / "assets" / "songs" / "sunrise-drive" / "sunrise-drive.ogg", &error, true);
  ASSERT_TRUE(audio) << error;
  const OnsetSettings settings;
  // The reference: one detector over the whole song, before the selection of what is heard.
  const std::vector<OnsetPoint> whole = OnsetDetector::DetectAll(audio->samples, audio->sampleRate, settings);
  ASSERT_GT(whole.size(), 100u);
  // Two parts take the spectra in one, eight in four: the chroma and segments stay the same.
  const SongTracks two = SongAnalyzer::Analyze(audio->samples, audio->sampleRate, settings, {}, 2);
  // The analysis is done again with eight parts; the earlier result for two is the one it is
  // compared with.
  const SongTracks eight = SongAnalyzer::Analyze(audio->samples, audio->sampleRate, settings, {}, 8);
  // The sizes are asserted before the loop, which indexes both lists with one counter.
  ASSERT_EQ(eight.chromas.size(), two.chromas.size());
  for (std::size_t i = 0; i < two.chromas.size(); ++i) {
    EXPECT_EQ(eight.chromas[i].note, two.chromas[i].note) << "chroma " << i;
    EXPECT_DOUBLE_EQ(eight.chromas[i].timestamp, two.chromas[i].timestamp) << "chroma " << i;
  }
  ASSERT_EQ(eight.segments.size(), two.segments.size());
  for (std::size_t i = 0; i < two.segments.size(); ++i)
    EXPECT_DOUBLE_EQ(eight.segments[i].timestamp, two.segments[i].timestamp) << "segment " << i;
  const std::vector<BeatPoint> beats = BeatTracker(audio->sampleRate).Track(audio->samples);
  ASSERT_GT(beats.size(), 100u);
  // The onset track keeps what a player hears of them, by the whole song's beats.
  const std::vector<OnsetPoint> heard = HeardOnsets::Select(whole, beats, settings.heard);
  // Three does not divide the song like two or eight, so its cuts fall at other places.
  for (std::size_t parts : {2u, 3u, 8u}) {
    SCOPED_TRACE(std::to_string(parts) + " parts");
    // The analyses for two and eight parts are already there and are used again; a new one is made
    // for three.
    const SongTracks tracks = parts == 2 ? two
                              : parts == 8
                                  ? eight
                                  : SongAnalyzer::Analyze(audio->samples, audio->sampleRate, settings, {}, parts);
    ASSERT_EQ(tracks.beats.size(), beats.size());
    for (std::size_t i = 0; i < beats.size(); ++i) {
      // Beats must be equal to the last bit, while the onsets below may differ by the few rounding
      // steps EXPECT_DOUBLE_EQ allows.
      EXPECT_EQ(tracks.beats[i].timestamp, beats[i].timestamp) << "beat " << i;
      EXPECT_EQ(tracks.beats[i].bpm, beats[i].bpm) << "beat " << i;
    }
    const std::vector<OnsetPoint>& cut = tracks.onsets;
    ASSERT_EQ(cut.size(), heard.size());
    for (std::size_t i = 0; i < heard.size(); ++i) {
      EXPECT_DOUBLE_EQ(cut[i].timestamp, heard[i].timestamp) << "onset " << i;
      EXPECT_DOUBLE_EQ(cut[i].strength, heard[i].strength) << "onset " << i;
    }
  }
}

TEST_F(ImporterClickTrack, TakesTheTempoFromTheBeatIntervals) {
  EXPECT_NEAR(outcome_->song.tracks.tempo, 120.0, 1.2);
  const nlohmann::json song = Song();
  const auto& beats = song["beats"];
  ASSERT_GE(beats.size(), 8u);
  std::vector<double> bpm;
  for (const auto& beat : beats) bpm.push_back(beat["bpm"].get<double>());
  // The median is put in place without sorting the rest. A beat with an odd interval at either end
  // of the song does not move it, as it would a mean.
  std::nth_element(bpm.begin(), bpm.begin() + static_cast<std::ptrdiff_t>(bpm.size() / 2), bpm.end());
  EXPECT_NEAR(bpm[bpm.size() / 2], 120.0, 1.2);
}

TEST_F(ImporterClickTrack, NamesPitchClassesFromA) {
  // Finds the record sounding at a time. The end is exclusive, so a time on the border of two
  // records belongs to the later one; a gap gives nullopt, which equals no note.
  auto noteAt = [](const nlohmann::json& chromas, double t) -> std::optional<int> {
    for (const auto& c : chromas) {
      const double start = c["timestamp"].get<double>();
      if (t >= start && t < start + c["length"].get<double>()) return c["note"].get<int>();
    }
    return std::nullopt;
  };
  const nlohmann::json song = Song();
  const auto& chromas = song["chromas"];
  // Notes count semitones upwards from A, so C is 3: 440 * 2^(3/12) is 523.25 Hz. The two times
  // lie well to either side of the change at 4.3 s.
  EXPECT_EQ(noteAt(chromas, 2.0), 0);  // A
  EXPECT_EQ(noteAt(chromas, 6.0), 3);  // C
}

TEST_F(ImporterClickTrack, WritesTheSongFolderInTheGameShape) {
  const nlohmann::json song = Song();
  EXPECT_EQ(rbtest::SongShapeProblem(song), "");
  EXPECT_EQ(song["title"], "Click Track");
  EXPECT_EQ(song["isUnlocked"], true);
  // The folder, the "fileName" and the audio file all take the name made from the title, not the
  // name of the file that was imported.
  EXPECT_EQ(outcome_->folder, *dir_ / "songs" / "click-track");
  EXPECT_EQ(song["fileName"], "click-track");
  EXPECT_EQ(song["audioClip"], "click-track.wav");
  // The audio is copied as it was, not encoded again.
  EXPECT_EQ(FileBytes(outcome_->folder / "click-track.wav"), FileBytes(*dir_ / "clicks.wav"));
  for (const char* track : {"onsets", "beats", "chromas", "segments", "volumes"})
    EXPECT_FALSE(song[track].empty()) << track;
  // Volumes and segments cover the song back to back.
  for (const char* track : {"segments", "volumes"}) {
    const auto& records = song[track];
    // With the start at 0, each record starting where its predecessor ends, and the last ending at
    // 8.0, there can be no gap or overlap.
    EXPECT_EQ(records.front()["timestamp"].get<double>(), 0.0) << track;
    for (std::size_t i = 1; i < records.size(); ++i)
      EXPECT_NEAR(records[i]["timestamp"].get<double>(),
                  records[i - 1]["timestamp"].get<double>() + records[i - 1]["length"].get<double>(), 2e-5)
          << track << " " << i;
    EXPECT_NEAR(records.back()["timestamp"].get<double>() + records.back()["length"].get<double>(), 8.0, 2e-5) << track;
  }
  // Nothing but the song's two files, and the plot where it was asked for.
  EXPECT_EQ(std::distance(fs::directory_iterator(*dir_ / "songs"), fs::directory_iterator()), 1);
  EXPECT_EQ(std::distance(fs::directory_iterator(outcome_->folder), fs::directory_iterator()), 2);
}

// The plot shows the song's own tracks where its layout puts them: a tick for every beat, a bar
// for every onset as tall as it is strong, and text in the header.
TEST_F(ImporterClickTrack, PlotsTheBeatsAndOnsetsWithATitle) {
  SDL_Surface* loaded = IMG_Load((*dir_ / "plot.png").c_str());
  ASSERT_NE(loaded, nullptr) << IMG_GetError();
  // Brings the picture to three bytes a pixel in red, green, blue order, whatever format the PNG
  // was loaded in; the reader below depends on it.
  SDL_Surface* plot = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGB24, 0);
  SDL_FreeSurface(loaded);
  ASSERT_NE(plot, nullptr);
  // The layout is computed from the song's length alone, so the test finds its places without
  // searching the picture.
  const WaveformPlot::Layout at = WaveformPlot::Layout::For(8.0);
  EXPECT_EQ(plot->w, at.width);
  EXPECT_EQ(plot->h, at.height);
  auto pixel = [&](int x, int y) {
    // Rows are `pitch` bytes apart, which may be more than three times the width because of
    // padding.
    const auto* p = static_cast<const std::uint8_t*>(plot->pixels) + y * plot->pitch + 3 * x;
    return static_cast<unsigned>(p[0]) << 16 | static_cast<unsigned>(p[1]) << 8 | p[2];
  };
  const SongTracks& tracks = outcome_->song.tracks;
  for (const auto& beat : tracks.beats)
    EXPECT_EQ(pixel(at.X(beat.timestamp), at.beatsTop + 5), WaveformPlot::Colors::kBeat);
  // Halfway between two beats the colour must be another, or a band painted solid would pass the
  // loop above.
  EXPECT_NE(pixel(at.X((tracks.beats[0].timestamp + tracks.beats[1].timestamp) / 2), at.beatsTop + 5),
            WaveformPlot::Colors::kBeat);
  for (const auto& onset : tracks.onsets) {
    // Bars stand on the lower edge of the onset band. The edge itself is outside, hence the lowest
    // row is onsetsBottom - 1.
    const int x = at.X(onset.timestamp), rows = at.onsetsBottom - at.onsetsTop;
    EXPECT_EQ(pixel(x, at.onsetsBottom - 1), WaveformPlot::Colors::kOnset) << onset.timestamp;
    // Looks at nine tenths of the bar's height, clear of rounding at its tip: with strength 0.5
    // and a band of 100 rows, 45 rows above the lower edge.
    EXPECT_EQ(pixel(x, at.onsetsBottom - static_cast<int>(onset.strength * rows * 0.9)), WaveformPlot::Colors::kOnset);
    // A bar this strong may reach the upper rows; a weaker one must leave them free, which shows
    // that the height follows the strength.
    if (onset.strength < 0.9) {
      EXPECT_NE(pixel(x, at.onsetsTop + 2), WaveformPlot::Colors::kOnset);
    }
  }
  int text = 0;
  // Counts the pixels on one row through the header that differ from the background, so the test
  // does not depend on the shape of the letters.
  for (int x = at.left; x < at.left + 200; ++x) text += pixel(x, 18) != WaveformPlot::Colors::kBackground;
  EXPECT_GT(text, 10) << "no title drawn";
  SDL_FreeSurface(plot);
}

// The command line as a player runs it, with its output.
struct CommandRun {
  int code = 0;
  std::string out;
  // Split into lines because the tests count them: a refusal has to be exactly one.
  std::vector<std::string> errLines;
};

const fs::path kAssets = fs::path(RB_SOURCE_DIR) / "assets";

// Runs the command inside the test process with string streams in place of the terminal, so both
// outputs and the exit code can be read back.
CommandRun RunImport(const std::vector<std::string>& args) {
  std::ostringstream out, err;
  CommandRun run;
  run.code = ImportCommand::Run(args, out, err, false, kAssets);
  run.out = out.str();
  std::istringstream lines(err.str());
  // getline drops the line break, and a break at the very end adds no empty line, so one message
  // counts as one.
  for (std::string line; std::getline(lines, line);) run.errLines.push_back(line);
  return run;
}

// Every file below a folder, with its bytes.
std::map<std::string, std::string> Snapshot(const fs::path& dir) {
  std::map<std::string, std::string> files;
  // Before the first import the songs folder does not exist; that compares as an empty snapshot.
  if (!fs::exists(dir)) return files;
  for (const auto& entry : fs::recursive_directory_iterator(dir))
    files[fs::relative(entry.path(), dir).string()] = entry.is_regular_file() ? FileBytes(entry.path()) : "<folder>";
  return files;
}

// A command line the importer must refuse, and what its one line must say.
struct RefusedCase {
  const char* what;
  std::vector<std::string> args;
  std::string says;
};

// Gives each test its own folder with a plain click track in it. The songs folder and the data
// folder are merely named here; creating them is left to the import, so a test can tell that
// nothing was made.
class ImporterCommand : public ::testing::Test {
 protected:
  void SetUp() override {
    // The test's name in the path keeps the tests of one process apart.
    dir_ = TempFolder(::testing::UnitTest::GetInstance()->current_test_info()->name());
    songs_ = dir_ / "songs";
    data_ = dir_ / "data";
    clicks_ = dir_ / "clicks.wav";
    ASSERT_TRUE(AudioFile::WriteWav(clicks_, ClickTrack(6.0, false), kRate, 2, nullptr));
  }
  void TearDown() override { fs::remove_all(dir_); }

  // An import with the test's own data directory, so that no song of the machine's player counts.
  CommandRun Import(std::vector<std::string> args) const {
    // The arguments are taken by value, so adding to them leaves the caller's table of cases as it
    // was.
    args.insert(args.end(), {"--data-dir", data_.string()});
    return RunImport(args);
  }

  fs::path Wav(const std::string& name, const std::vector<float>& pcm) const {
    const fs::path file = dir_ / name;
    // EXPECT and not ASSERT, because ASSERT leaves the function with a plain return and this one
    // has a value to give back.
    EXPECT_TRUE(AudioFile::WriteWav(file, pcm, kRate, 2, nullptr));
    return file;
  }

  fs::path dir_, songs_, clicks_, data_;
};

TEST_F(ImporterCommand, RefusesWhatCannotMakeASongWithOneLineAndWritesNothing) {
  const fs::path text = dir_ / "notes.wav";
  std::ofstream(text) << "this is not audio\n";
  // Six seconds of a 220 Hz tone that rises evenly from nothing to half scale, so there is sound
  // but no moment where a note starts.
  std::vector<float> fadeIn(6 * kRate * 2);
  for (std::size_t i = 0; i < fadeIn.size() / 2; ++i) {
    const double t = static_cast<double>(i) / kRate;
    fadeIn[2 * i] = fadeIn[2 * i + 1] =
        static_cast<float>(0.5 * t / 6.0 * std::sin(2.0 * std::numbers::pi * 220.0 * t));
  }
  // A steady tone: one onset where it starts, nothing after.
  std::vector<float> sine(20 * kRate * 2);
  for (std::size_t i = 0; i < sine.size() / 2; ++i)
    sine[2 * i] = sine[2 * i + 1] =
        static_cast<float>(0.5 * std::sin(2.0 * std::numbers::pi * 440.0 * static_cast<double>(i) / kRate));
  // A WAV whose last third is gone: libsndfile reads what is left, the game refuses the file.
  const fs::path cut = dir_ / "cut.wav";
  fs::copy_file(clicks_, cut);
  // The header still announces the full length while a third of the bytes is missing.
  fs::resize_file(cut, fs::file_size(clicks_) * 2 / 3);
  // An existing song of the same title stays as it is.
  ASSERT_EQ(Import({clicks_.string(), "--title", "Taken", "--out", songs_.string()}).code, 0);

  const std::string out = songs_.string();
  // Most rows use the free title "A" and a valid output folder, so that the named defect is the
  // one thing to refuse. In the last row the output lies below clicks.wav, a regular file, where
  // no folder can be created.
  const RefusedCase cases[] = {
      {"missing file", {(dir_ / "nowhere.wav").string(), "--title", "A", "--out", out}, "(file not found)"},
      {"not audio", {text.string(), "--title", "A", "--out", out}, "(its format is none the game knows)"},
      {"a folder", {dir_.string(), "--title", "A", "--out", out}, "(it is a folder, not a regular file)"},
      {"empty", {Wav("empty.wav", {}).string(), "--title", "A", "--out", out}, "no audio"},
      {"silent",
       {Wav("silent.wav", std::vector<float>(6 * kRate * 2, 0.0f)).string(), "--title", "A", "--out", out},
       "silent"},
      {"too short", {Wav("short.wav", ClickTrack(3.0, false)).string(), "--title", "A", "--out", out}, "too short"},
      {"no onset", {Wav("swell.wav", fadeIn).string(), "--title", "A", "--out", out}, "no onset"},
      {"no rhythm", {Wav("sine.wav", sine).string(), "--title", "A", "--out", out}, "cannot carry a rally"},
      {"cut off", {cut.string(), "--title", "A", "--out", out}, "truncated"},
      {"record separator", {clicks_.string(), "--title", "Rock; Roll", "--out", out}, "\";\""},
      {"title marker", {clicks_.string(), "--title", "The title: Intro", "--out", out}, "\"title:\""},
      {"stars marker", {clicks_.string(), "--title", "Five stars: Live", "--out", out}, "\"stars:\""},
      {"no title", {clicks_.string(), "--out", out}, "--title"},
      {"existing title", {clicks_.string(), "--title", "Taken", "--out", out}, "--force"},
      {"out under a file",
       {clicks_.string(), "--title", "A", "--out", (clicks_ / "songs").string()},
       "cannot create " + (clicks_ / "songs" / "a").string()},
  };
  for (const RefusedCase& c : cases) {
    // Taken anew for each case and holding the song "Taken", so it shows both a new entry and a
    // change to the existing song.
    const auto before = Snapshot(songs_);
    const CommandRun run = Import(c.args);
    EXPECT_NE(run.code, 0) << c.what;
    ASSERT_EQ(run.errLines.size(), 1u) << c.what;
    // Searching backwards from position 0 can match nowhere but at the start, which makes this a
    // test for the prefix.
    EXPECT_EQ(run.errLines[0].rfind("rallybeat-import: ", 0), 0u) << c.what << ": " << run.errLines[0];
    EXPECT_NE(run.errLines[0].find(c.says), std::string::npos) << c.what << ": " << run.errLines[0];
    // The work is prepared in a hidden folder with ".import-" in its name; the message should name
    // the place the user asked for.
    EXPECT_EQ(run.errLines[0].find(".import-"), std::string::npos) << "names a staging folder: " << run.errLines[0];
    for (const char* raw : {"Format not recognised", "System error", "Couldn't", "libsndfile"})
      EXPECT_EQ(run.errLines[0].find(raw), std::string::npos) << "a library's own words: " << run.errLines[0];
    EXPECT_EQ(Snapshot(songs_), before) << c.what;
  }
}

TEST_F(ImporterCommand, AcceptsACommaWithAWarningAndReplacesOnlyWithForce) {
  const CommandRun first = Import({clicks_.string(), "--title", "Hello, World", "--out", songs_.string()});
  ASSERT_EQ(first.code, 0);
  ASSERT_EQ(first.errLines.size(), 1u);
  EXPECT_EQ(first.errLines[0].rfind("rallybeat-import: warning: ", 0), 0u);
  // The import succeeds and keeps the full title in song.json; the warning tells how the game will
  // show it.
  EXPECT_NE(first.errLines[0].find("cut at the comma, as \"Hello\""), std::string::npos) << first.errLines[0];
  const fs::path folder = songs_ / "hello-world";
  EXPECT_EQ((*engine::JsonFile::Read(folder / "song.json"))["title"], "Hello, World");

  EXPECT_EQ((*engine::JsonFile::Read(folder / "song.json"))["isUnlocked"], true);

  // Replaced under the same title in other letters, locked, then unlocked by the older flag.
  const CommandRun forced =
      Import({clicks_.string(), "--title", "HELLO, world", "--out", songs_.string(), "--force", "--locked"});
  // The other spelling gives the same folder name, "hello-world", so the song is replaced where it
  // is and not added beside it.
  ASSERT_EQ(forced.code, 0);
  EXPECT_EQ((*engine::JsonFile::Read(folder / "song.json"))["isUnlocked"], false);
  EXPECT_EQ((*engine::JsonFile::Read(folder / "song.json"))["title"], "HELLO, world");
  ASSERT_EQ(
      Import({clicks_.string(), "--title", "Hello, World", "--out", songs_.string(), "--force", "--unlocked"}).code, 0);
  EXPECT_EQ((*engine::JsonFile::Read(folder / "song.json"))["isUnlocked"], true);
  // After three imports there is still one folder, holding one song.json and one audio file.
  EXPECT_EQ(std::distance(fs::directory_iterator(songs_), fs::directory_iterator()), 1);
  EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 2);
}

// "Clicks!" and "Clicks?" are different titles that both reduce to "clicks". The second gets "-2",
// and its audio file follows the folder's name.
TEST_F(ImporterCommand, AnotherSongWithTheSameFolderNameGetsItsOwnFolder) {
  ASSERT_EQ(Import({clicks_.string(), "--title", "Clicks!", "--out", songs_.string()}).code, 0);
  ASSERT_EQ(Import({clicks_.string(), "--title", "Clicks?", "--out", songs_.string()}).code, 0);
  EXPECT_EQ((*engine::JsonFile::Read(songs_ / "clicks" / "song.json"))["title"], "Clicks!");
  EXPECT_EQ((*engine::JsonFile::Read(songs_ / "clicks-2" / "song.json"))["title"], "Clicks?");
  EXPECT_EQ((*engine::JsonFile::Read(songs_ / "clicks-2" / "song.json"))["audioClip"], "clicks-2.wav");
}

// A title the game already lists would make two songs share one saved record: refused whatever
// its letters' case, and --force replaces only a song in the songs folder being imported into.
TEST_F(ImporterCommand, RefusesATitleTheGameAlreadyLists) {
  // Without --out the song goes into the player's own folder below the data directory, where the
  // later cases meet it.
  ASSERT_EQ(Import({clicks_.string(), "--title", "Mine"}).code, 0);
  ASSERT_TRUE(fs::exists(data_ / "songs" / "mine" / "song.json"));
  const std::string out = songs_.string();
  // The first three rows hit a bundled song, which --force does not replace wherever the output
  // goes. "MINE" is the player's song but in another folder than the output, so force does not
  // help there either; the last row is in the right folder and lacks the flag.
  const RefusedCase cases[] = {
      {"bundled", {clicks_.string(), "--title", "low TIDE", "--out", out}, "a bundled song titled \"Low Tide\""},
      {"bundled, forced", {clicks_.string(), "--title", "Low Tide", "--out", out, "--force"}, "a bundled song"},
      {"bundled, into the player's songs", {clicks_.string(), "--title", "Low Tide", "--force"}, "a bundled song"},
      {"the player's, elsewhere", {clicks_.string(), "--title", "MINE", "--out", out, "--force"}, "your own song"},
      {"the player's, unforced", {clicks_.string(), "--title", "mine"}, "--force"},
  };
  for (const RefusedCase& c : cases) {
    // The whole test folder is compared, not just the output folder, because some of these cases
    // aim at the player's songs.
    const auto before = Snapshot(dir_);
    const CommandRun run = Import(c.args);
    // Code 1 stands for a song that was refused; a mistake in the command line itself gives 2.
    EXPECT_EQ(run.code, 1) << c.what;
    ASSERT_EQ(run.errLines.size(), 1u) << c.what;
    EXPECT_NE(run.errLines[0].find(c.says), std::string::npos) << c.what << ": " << run.errLines[0];
    EXPECT_EQ(Snapshot(dir_), before) << c.what;
  }
  // Not even in the bundled songs' own folder (the player's data folder there, as an install
  // into the data folder once made it) does --force replace a bundled song.
  const fs::path bundledCopy = dir_ / "assets";
  // fs::copy creates the last folder of its target but not the ones above it, so "songs" has to be
  // there first.
  fs::create_directories(bundledCopy / "songs");
  fs::copy_file(kAssets / "config.json", bundledCopy / "config.json");
  fs::copy(kAssets / "songs" / "low-tide", bundledCopy / "songs" / "low-tide");
  EXPECT_EQ(RunImport({clicks_.string(), "--title", "Low Tide", "--out", (bundledCopy / "songs").string(), "--force",
                       "--assets", bundledCopy.string(), "--data-dir", data_.string()})
                .code,
            1);
  // Had the song been replaced, its audio would now be the imported WAV.
  EXPECT_EQ((*engine::JsonFile::Read(bundledCopy / "songs" / "low-tide" / "song.json"))["audioClip"], "low-tide.ogg");
}

TEST_F(ImporterCommand, UsageErrorsSayWhatIsWrongAndExitWith2) {
  // An unknown option, two options that contradict each other, an onset hop longer than its
  // window, and a call without an audio file.
  for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
           {clicks_.string(), "--title", "A", "--bogus"},
           {clicks_.string(), "--title", "A", "--locked", "--unlocked"},
           {clicks_.string(), "--title", "A", "--onset-hop", "40", "--onset-window", "20"},
           {"--title", "A"}}) {
    const CommandRun run = Import(args);
    EXPECT_EQ(run.code, 2) << args.back();
    ASSERT_EQ(run.errLines.size(), 1u) << args.back();
    EXPECT_NE(run.errLines[0].find("(see rallybeat-import --help)"), std::string::npos) << run.errLines[0];
  }
  // The arguments are refused before the output folder is created.
  EXPECT_FALSE(fs::exists(songs_));
}

TEST_F(ImporterCommand, WithDataDirGoesToItsSongsFolder) {
  ASSERT_EQ(Import({clicks_.string(), "--title", "Mine"}).code, 0);
  EXPECT_TRUE(fs::exists(data_ / "songs" / "mine" / "song.json"));
}

TEST_F(ImporterCommand, WithoutOutGoesToTheUsersSongsFolder) {
  const char* old = std::getenv("XDG_DATA_HOME");
  // The value is copied before setenv, which may invalidate the pointer getenv returned.
  const std::optional<std::string> saved = old ? std::optional<std::string>(old) : std::nullopt;
  ::setenv("XDG_DATA_HOME", (dir_ / "data").c_str(), 1);
  // Calls RunImport directly, since Import would add --data-dir and hide the default being tested.
  const CommandRun run = RunImport({clicks_.string(), "--title", "Mine"});
  // The variable is put back, or removed if it was not set, before the first assertion can leave
  // the test; later tests in this process see the old environment.
  if (saved)
    ::setenv("XDG_DATA_HOME", saved->c_str(), 1);
  else
    ::unsetenv("XDG_DATA_HOME");
  ASSERT_EQ(run.code, 0) << (run.errLines.empty() ? "" : run.errLines[0]);
  EXPECT_TRUE(fs::exists(dir_ / "data" / "rallybeat" / "songs" / "mine" / "song.json"));
}

// Only gaps a flight can span count towards the rally: a gap longer than the longest flight is
// a stretch with nothing to land on, however long.
TEST(ImporterRally, GapsLongerThanAFlightDoNotCount) {
  const auto onsets = [](std::initializer_list<double> times) {
    std::vector<OnsetPoint> points;
    for (const double t : times) points.push_back({t, 1.0});
    return points;
  };
  // The gaps are 1, 1, 8 and 1 s, and the 8 s one is dropped: 3.0. The second from the last onset
  // to the end of the song adds nothing, as no onset follows it.
  EXPECT_DOUBLE_EQ(SongImporter::RallySeconds(onsets({0.0, 1.0, 2.0, 10.0, 11.0}), 12.0), 3.0);
  // The limit itself still counts; in the next check a hundredth of a second more removes the gap,
  // leaving just the one after it.
  EXPECT_DOUBLE_EQ(SongImporter::RallySeconds(onsets({0.0, SongImporter::kLongestFlight}), 10.0),
                   SongImporter::kLongestFlight);
  EXPECT_DOUBLE_EQ(SongImporter::RallySeconds(onsets({0.0, SongImporter::kLongestFlight + 0.01, 5.0}), 10.0),
                   5.0 - SongImporter::kLongestFlight - 0.01);
  EXPECT_DOUBLE_EQ(SongImporter::RallySeconds(onsets({1.0, 30.0}), 40.0), 0.0);
}

// --force replaces a song whole: the folder then holds the new song and nothing of the old one,
// and nothing is left beside it; a failure on the way leaves the old song exactly as it was.
// Staging folders of imports killed midway are cleared by the next import.
TEST(ImporterForce, ReplacesASongWholeOrNotAtAll) {
  const fs::path dir = TempFolder("force");
  ASSERT_TRUE(AudioFile::WriteWav(dir / "first.wav", ClickTrack(8.0, true), kRate, 2, nullptr));
  ASSERT_TRUE(AudioFile::WriteOgg(dir / "second.ogg", ClickTrack(8.0, true), kRate, 2, 0.4, nullptr));
  ImportRequest request;
  request.title = "Swap";
  request.songsFolder = dir / "songs";
  request.dataDir = dir / "data";
  request.audio = dir / "first.wav";
  ASSERT_TRUE(SongImporter::Import(request).ok);
  const fs::path folder = dir / "songs" / "swap";
  // Lists a folder, hidden entries included, sorted because a directory is read in no fixed order.
  const auto names = [](const fs::path& in) {
    std::vector<std::string> out;
    for (const auto& entry : fs::directory_iterator(in)) out.push_back(entry.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
  };
  ASSERT_EQ(names(folder), (std::vector<std::string>{"song.json", "swap.wav"}));

  // An import killed while staging left its folder: its process is gone. A live one's stays.
  const pid_t gone = ::fork();
  // The child leaves by _exit, without running the rest of the tests or flushing the buffers it
  // inherited.
  if (gone == 0) ::_exit(0);
  ::waitpid(gone, nullptr, 0);
  // The parent has waited for the child, so its id belongs to no process any more; a child not
  // waited for would still hold it.
  const fs::path stale = dir / "songs" / (".swap.import-" + std::to_string(gone));
  fs::create_directories(stale);
  std::ofstream(stale / "swap.wav.part-1") << "half an audio file";
  // The test's parent process runs on while the test does, so its id stands for an import still at
  // work.
  const fs::path live = dir / "songs" / (".other.import-" + std::to_string(::getppid()));
  fs::create_directories(live);

  // The audio disappears once analysed: the copy fails, and the old song stands.
  const std::string oldJson = FileBytes(folder / "song.json");
  // A copy is used because the callback deletes it, and second.ogg is needed again for the import
  // that succeeds.
  fs::copy_file(dir / "second.ogg", dir / "vanishing.ogg");
  request.audio = dir / "vanishing.ogg";
  request.force = true;
  const ImportOutcome failed = SongImporter::Import(request, [&](std::string_view stage, double done) {
    // The first report after the decoding comes when the samples are in memory, so the analysis
    // goes on and the failure falls to the copying. Later reports try again, which is harmless:
    // removing a file that is gone is not an error.
    if (stage != "decoding" && done >= 0.0) fs::remove(dir / "vanishing.ogg");
  });
  EXPECT_FALSE(failed.ok);
  EXPECT_EQ(names(folder), (std::vector<std::string>{"song.json", "swap.wav"}));
  EXPECT_EQ(FileBytes(folder / "song.json"), oldJson);
  // Even an import that fails clears the folders of dead ones.
  EXPECT_FALSE(fs::exists(stale)) << "a killed import's staging folder was left";
  EXPECT_TRUE(fs::exists(live)) << "a running import's staging folder was taken";
  // Taken away by the test itself, so that the listing below should hold the song alone.
  fs::remove(live);
  EXPECT_EQ(names(dir / "songs"), (std::vector<std::string>{"swap"})) << failed.error;

  // The request still has `force` set from the failed attempt.
  request.audio = dir / "second.ogg";
  const ImportOutcome replaced = SongImporter::Import(request);
  ASSERT_TRUE(replaced.ok) << replaced.error;
  // The new audio has another extension, so writing over the old files would have left swap.wav
  // behind; its absence shows the folder was replaced as a whole.
  EXPECT_EQ(names(folder), (std::vector<std::string>{"song.json", "swap.ogg"}));
  EXPECT_NE(FileBytes(folder / "song.json").find("\"audioClip\": \"swap.ogg\""), std::string::npos);
  EXPECT_EQ(names(dir / "songs"), (std::vector<std::string>{"swap"}));
  fs::remove_all(dir);
}

// Two imports of one new title at once: one makes the song, the other says so in words.
TEST(ImporterForce, OfTwoImportsOfOneTitleAtOnceOneWinsAndTheOtherSaysSo) {
  const fs::path dir = TempFolder("twins");
  ASSERT_TRUE(AudioFile::WriteWav(dir / "twins.wav", ClickTrack(8.0, true), kRate, 2, nullptr));
  // Each run reports through its exit code: 0 for the song made, 1 for a refusal in the expected
  // words, 2 for another error.
  const std::vector<int> codes = testsupport::RunAtOnce(2, [&](int) {
    ImportRequest request;
    request.title = "Twins";
    request.audio = dir / "twins.wav";
    request.songsFolder = dir / "songs";
    request.dataDir = dir / "data";
    const ImportOutcome outcome = SongImporter::Import(request);
    if (outcome.ok) return 0;
    // Two wordings are accepted, because what the loser meets depends on how far the winner has
    // come: a song already in place, or one that appeared while it was working.
    const bool said = outcome.error.find("another import made") != std::string::npos ||
                      outcome.error.find("is already in") != std::string::npos;
    // A bare code cannot carry the message, so an unexpected one is printed.
    if (!said) std::fprintf(stderr, "%s\n", outcome.error.c_str());
    return said ? 1 : 2;
  });
  // Either run may win, so the codes are put in order before comparing.
  std::vector<int> sorted = codes;
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(sorted, (std::vector<int>{0, 1}));
  std::vector<std::string> left;
  for (const auto& entry : fs::directory_iterator(dir / "songs")) left.push_back(entry.path().filename().string());
  // One entry means that the loser neither made a "twins-2" nor left its staging folder.
  EXPECT_EQ(left, std::vector<std::string>{"twins"});
  fs::remove_all(dir);
}

}  // namespace
