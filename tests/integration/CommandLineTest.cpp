// The game executable run headless from the command line, as a player or a script would: a
// whole song with its report, misses with a continue, and one line for every run it refuses.
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <fstream>
#include <sstream>

#include "scene/calibration/ClickSongWriter.h"
#include "tests/integration/HeadlessRunFixture.h"

namespace integration {
namespace {

// Standard error is kept as separate lines because the tests count them. An exitCode of -1 means
// that the shell did not end by a normal exit.
struct Ran {
  int exitCode;
  std::string out;
  std::vector<std::string> errLines;
};

// Each run is a separate process started through the shell, with files in the test's own folder.
// Runs given the same data folder share what is stored there, which some tests use to look at the
// result of an earlier run.
class CommandLineTest : public HeadlessRunTest {
 protected:
  // The game with `arguments`, after `prefix` (an env command, for one).
  Ran Run(const std::string& arguments, const std::string& prefix = "") const {
    return RunProgram(RB_RALLYBEAT, arguments, prefix);
  }
  // The prefix is put in front of the program unchanged, so it must end in a space or a separator,
  // and may be environment settings or whole shell statements. The program and output paths are
  // quoted here, but callers must quote the values inside their arguments. Each run overwrites the
  // output files of the one before, so a result has to be read into a Ran first.
  Ran RunProgram(const std::string& program, const std::string& arguments, const std::string& prefix = "") const {
    const fs::path out = dir / "stdout", err = dir / "stderr";
    const std::string command =
        prefix + "'" + program + "' " + arguments + " >'" + out.string() + "' 2>'" + err.string() + "'";
    // The call returns a wait status, not the exit code itself. On Linux an exit with 2 arrives as
    // 512, and WEXITSTATUS turns it back into 2.
    const int status = std::system(command.c_str());
    Ran ran{WIFEXITED(status) ? WEXITSTATUS(status) : -1, {}, {}};
    std::stringstream text;
    // Copying an empty file sets the stream's fail state, but str() still gives an empty string,
    // so a silent program needs no special case.
    text << std::ifstream(out).rdbuf();
    ran.out = text.str();
    std::ifstream errors(err);
    // A last line without a line break still counts as a line, and an empty file gives none.
    for (std::string line; std::getline(errors, line);) ran.errLines.push_back(line);
    return ran;
  }
  // Callers append further options to this text, so it ends without a space and their additions
  // begin with one.
  std::string SongArguments() const {
    return "--headless --autoplay --song '" + song.string() + "' --data-dir '" + (dir / "data").string() + "'";
  }
  // This reads the fixed name r.json, so the run must have been given that path with --report. A
  // file that is absent or incomplete makes the parser throw, which fails the test.
  nlohmann::json Report() const { return nlohmann::json::parse(std::ifstream(dir / "r.json")); }

  // The base set-up comes first because WriteSong needs the test folder it prepares.
  void SetUp() override {
    HeadlessRunTest::SetUp();
    song = WriteSong("Command Line", ClickSongWriter::VariedOnsets(2.0f, 30.0f, 21));
  }

  // The folder of the song, which holds song.json and clicks.wav.
  fs::path song;
};

// The exit code is asserted before the report is read, so a run that failed shows its output
// instead of a parse error.
TEST_F(CommandLineTest, AnAutoplayedSongPlaysToItsEndWithEveryFlightOnTime) {
  const Ran ran = Run(SongArguments() + " --report '" + (dir / "r.json").string() + "'");
  ASSERT_EQ(ran.exitCode, 0) << ran.out;
  EXPECT_TRUE(ran.errLines.empty());
  const auto report = Report();
  EXPECT_EQ(report["endReason"], "completed");
  EXPECT_EQ(report["stars"], 3);
  EXPECT_EQ(report["storedRecord"], "title:Command Line,stars:3;");
  int onTime = 0;
  for (const auto& flight : report["flights"]) {
    // Only onset flights are held to the timing. Flights of another kind are passed over.
    if (flight["kind"] != "onset") continue;
    ASSERT_FALSE(flight["arrivalAudioTime"].is_null());
    // A flight may land up to one frame of 1/60 s away from its aim, because arrivals are noticed
    // frame by frame. The small extra term absorbs rounding in the printed numbers.
    EXPECT_LE(std::abs(flight["arrivalAudioTime"].get<double>() - flight["aimedAudioTime"].get<double>()),
              1.0 / 60.0 + 1e-6);
    ++onTime;
  }
  // Without this count the loop would also pass on a report with no onset flights.
  EXPECT_GT(onTime, 20);
}

TEST_F(CommandLineTest, MissesShowAFailureAndTheContinueAfterIt) {
  // The seed is given so that the test does not depend on a default, as it needs at least one
  // failure to occur.
  const Ran ran =
      Run(SongArguments() + " --miss-rate 0.4 --continue --seed 3 --report '" + (dir / "r.json").string() + "'");
  ASSERT_EQ(ran.exitCode, 0) << ran.out;
  const auto report = Report();
  ASSERT_FALSE(report["failures"].empty());
  EXPECT_EQ(report["failures"][0]["second"], false);
  // The first failure's place in the song is the reference. A flight that arrives at a later place
  // can only have been played after the continue.
  const double failedAt = report["failures"][0]["audioTime"];
  int arrivedAfter = 0;
  // The null test has to come first, since reading a null as a double throws.
  for (const auto& flight : report["flights"])
    if (!flight["arrivalAudioTime"].is_null() && flight["arrivalAudioTime"].get<double>() > failedAt) ++arrivedAfter;
  EXPECT_GT(arrivedAfter, 0) << "the rally went on after the continue";
  EXPECT_EQ(report["endReason"], "completed");
}

// Every refusal is checked in the same way: the exit code, exactly one line on standard error, the
// program's name in front and the reason in it.
TEST_F(CommandLineTest, ARunThatCannotBeMadeSaysWhyInOneLine) {
  const fs::path missing = dir / "missing";
  // A run that was understood but could not be done ends with 1, and a command line that is itself
  // wrong ends with 2.
  constexpr int kFailed = 1, kUsage = 2;
  // Songs the game cannot play: an onset long after the audio's end, a single onset, and a
  // song.json that is a folder.
  const fs::path pastTheEnd = WriteSong("Past The End", ClickSongWriter::EvenOnsets(2.0f, 0.5f, 4.0f));
  // The file is read completely and closed before the next stream opens it for writing, which
  // empties it. The even onsets at 2.0, 2.5, 3.0, 3.5 and 4.0 s take indices 0 to 4, so the added
  // one is onsets[5], as the expected message says.
  auto json = nlohmann::json::parse(std::ifstream(pastTheEnd / "song.json"));
  json["onsets"].push_back({{"timestamp", 1000.0}, {"strength", 1.0}});
  std::ofstream(pastTheEnd / "song.json") << json.dump();
  const fs::path single = WriteSong("Single", {{2.0f, 1.0f}});
  // A folder under the name of the song file exists but cannot be read as one, which is a
  // different refusal from a file that is not there.
  fs::create_directories(dir / "folder-song" / "song.json");
  // A recording whose last frame lasts no time replayed for ever at full speed.
  const fs::path stalled = dir / "stalled.input";
  // The frame of zero length is on the fifth line, after the header, the seed, the song and one
  // valid frame. The expected message names that line, so adding a line here changes the number.
  std::ofstream(stalled) << "rallybeat-input 1\nseed 1\nmeta song Low Tide\nf 0.016 0 550 0 540 960 - -\n"
                            "f 0 0 550 0 540 960 - -\n";
  // Unlike SongArguments(), this takes any folder, so the songs prepared above can be tried with
  // the same data folder.
  auto songArguments = [&](const fs::path& folder) {
    return "--headless --autoplay --song '" + folder.string() + "' --data-dir '" + (dir / "data").string() + "'";
  };
  // The second field is a part of the message, not all of it. The large seed is 2 to the power of
  // 64, one more than an unsigned 64-bit number can hold, so it must be refused and not wrap round
  // to 0. The two spellings of NaN check that a value which compares false with both limits is
  // still refused, and that the message repeats it as typed.
  const struct {
    std::string arguments;
    std::string why;
    int exitCode;
  } cases[] = {
      {"--headless --autoplay --song 'No Such Song'", "No Such Song", kFailed},
      {SongArguments() + " --miss-rate 2", "--miss-rate", kUsage},
      {SongArguments() + " --seed -1", "--seed: '-1' is not a whole number", kUsage},
      {SongArguments() + " --seed 18446744073709551616", "--seed: '18446744073709551616' is not a whole number",
       kUsage},
      {SongArguments() + " --frame-delta nan", "--frame-delta: nan is not between 0.001 and 0.1", kUsage},
      {SongArguments() + " --at NaN --screenshot shot.png", "--at: NaN is not between 0 and 3600", kUsage},
      {"--headless --replay '" + missing.string() + "'", missing.string(), kFailed},
      {"--headless --replay '" + stalled.string() + "'", "line 5: a frame of 0 s; a frame lasts 0.001 to 0.1 s",
       kFailed},
      {"--headless --song '" + song.string() + "'", "--autoplay", kUsage},
      {SongArguments() + " --settings '" + missing.string() + "'", missing.string(), kFailed},
      {SongArguments() + " --assets '" + missing.string() + "'", missing.string(), kFailed},
      {SongArguments() + " --log '" + (missing / "game.log").string() + "'",
       "cannot write the log " + (missing / "game.log").string() + ": its folder does not exist", kFailed},
      {"--no-such-option", "--no-such-option", kUsage},
      {SongArguments() + " --screenshot shot.bmp", "shot.bmp", kUsage},
      {SongArguments() + " --screenshot shot.png --at-screen menu",
       "'menu' is not a screen (splash, loading, songList, continue, result, ad, pause, quit or settings)", kUsage},
      {"--headless --press Escape@screen:menu", "no screen is called 'menu'", kUsage},
      {"--record run.input", "--headless", kUsage},
      {songArguments(pastTheEnd), "song 'Past The End' cannot be played: onsets[5] at 1000 s lies past the end",
       kFailed},
      {songArguments(single), "song 'Single' cannot be played: onsets hold 1 onset after the serve delay", kFailed},
      {songArguments(dir / "folder-song"), "song.json: is not a regular file (a folder)", kFailed},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.arguments);
    const Ran ran = Run(c.arguments);
    EXPECT_EQ(ran.exitCode, c.exitCode);
    // An assertion is needed because the lines below index the first entry. It ends the whole
    // test, so later cases are not tried after it fails.
    ASSERT_EQ(ran.errLines.size(), 1u);
    // Searching backwards from position 0 can match only at the start, so this tests for a prefix
    // without scanning the line.
    EXPECT_EQ(ran.errLines[0].rfind("rallybeat: ", 0), 0u) << ran.errLines[0];
    EXPECT_NE(ran.errLines[0].find(c.why), std::string::npos) << ran.errLines[0];
    // A usage error points to the help; a run that could not be done does not need to.
    EXPECT_EQ(ran.errLines[0].find("(see rallybeat --help)") != std::string::npos, c.exitCode == kUsage)
        << ran.errLines[0];
  }
}

// The content is checked by its first bytes, so a PNG written under a JPEG name would fail. The
// upper-case JPG shows that the case of the extension does not matter.
TEST_F(CommandLineTest, TheScreenshotIsWrittenInTheFormatItsNameAsksFor) {
  const struct {
    const char* name;
    std::vector<unsigned char> magic;
  } cases[] = {
      {"shot.png", {0x89, 'P', 'N', 'G'}},
      {"shot.JPG", {0xFF, 0xD8, 0xFF}},
      {"shot.jpeg", {0xFF, 0xD8, 0xFF}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Ran ran = Run(SongArguments() + " --screenshot '" + (dir / c.name).string() + "' --at 3");
    ASSERT_EQ(ran.exitCode, 0) << ran.out;
    std::ifstream file(dir / c.name, std::ios::binary);
    // The buffer starts as zeros and is as long as the expected bytes. If the file is absent or
    // too short, zeros remain and the comparison fails.
    std::vector<unsigned char> start(c.magic.size());
    file.read(reinterpret_cast<char*>(start.data()), static_cast<std::streamsize>(start.size()));
    EXPECT_EQ(start, c.magic);
  }
}

// Help and version go to standard output with exit code 0, since asking for them is not an error.
TEST_F(CommandLineTest, VersionAndHelpFollowTheConventions) {
  const Ran version = Run("--version");
  EXPECT_EQ(version.exitCode, 0);
  // Only the name and the leading 0 are fixed here, so a new minor version does not break the
  // test.
  EXPECT_EQ(version.out.rfind("rallybeat 0.", 0), 0u) << version.out;

  const Ran help = Run("--help");
  EXPECT_EQ(help.exitCode, 0);
  // These are pieces of the option parser's own notation, which must not reach the player's help
  // text.
  for (const char* clutter : {"Excludes", "Needs", ":FLOAT", "in ["})
    EXPECT_EQ(help.out.find(clutter), std::string::npos) << clutter;
  for (const char* named : {"--settings FILE", "--data-dir DIR", "--song TITLE|DIR", "--version", "rallybeat/songs"})
    EXPECT_NE(help.out.find(named), std::string::npos) << named;
  // Every option sits under one of the game's own headings, none under the parser's catch-all.
  EXPECT_EQ(help.out.find("\nOptions:"), std::string::npos) << help.out;
}

// Both tools are held to the game's rules: version and help succeed, and a mistake ends with 2 and
// a single line that names the tool, the option and the help.
TEST_F(CommandLineTest, TheSongToolsFollowTheSameConventions) {
  // A mistyped option after what the importer needs, so the mistake is the only one.
  for (const auto& [name, mistyped] :
       {std::pair<std::string, std::string>{"rallybeat-import", "a.wav --title A --bogus"},
        {"rallybeat-generate", "--bogus"}}) {
    SCOPED_TRACE(name);
    const std::string program = std::string(RB_BUILD_DIR) + "/app/" + name;
    const Ran version = RunProgram(program, "--version");
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_EQ(version.out.rfind(name + " 0.", 0), 0u) << version.out;

    const Ran bogus = RunProgram(program, mistyped);
    // The file a.wav need not exist, because the unknown option is expected to stop the program
    // with a usage error.
    EXPECT_EQ(bogus.exitCode, 2);
    ASSERT_EQ(bogus.errLines.size(), 1u);
    EXPECT_EQ(bogus.errLines[0].rfind(name + ": ", 0), 0u) << bogus.errLines[0];
    EXPECT_NE(bogus.errLines[0].find("--bogus"), std::string::npos) << bogus.errLines[0];
    EXPECT_NE(bogus.errLines[0].find("(see " + name + " --help)"), std::string::npos) << bogus.errLines[0];

    const Ran help = RunProgram(program, "--help");
    EXPECT_EQ(help.exitCode, 0);
    for (const char* clutter : {"Excludes", "Needs", ":FLOAT", "in ["})
      EXPECT_EQ(help.out.find(clutter), std::string::npos) << clutter;
    EXPECT_NE(help.out.find("--out FOLDER"), std::string::npos) << help.out;
  }
  // These texts belong to the importer alone, so they are checked outside the loop that both tools
  // share.
  const Ran importHelp = RunProgram(std::string(RB_BUILD_DIR) + "/app/rallybeat-import", "--help");
  for (const char* named : {"AUDIO FILE (required)", "--title TEXT", "Your songs folder: ", "rallybeat/songs"})
    EXPECT_NE(importHelp.out.find(named), std::string::npos) << named << " in " << importHelp.out;
}

TEST_F(CommandLineTest, AMistypedOptionIsReportedBeforeTheRequiredOneItMisses) {
  // Each run also lacks an option or argument the program requires; the slip is the mistake.
  const std::string apps = std::string(RB_BUILD_DIR) + "/app/";
  // A near match gets a suggestion, while --qwertyuiop resembles no option and gets the pointer to
  // the help instead. In --data-dri=x the message must name the option without its value. The word
  // stray is no option at all and has a message of its own.
  const struct {
    std::string program;
    std::string arguments;
    std::string said;
  } cases[] = {
      {apps + "rallybeat-import", "--tittle", "unknown option --tittle (did you mean --title?)"},
      {apps + "rallybeat-import", "--data-dri=x", "unknown option --data-dri (did you mean --data-dir?)"},
      {apps + "rallybeat-icon", "--nmae rallybeat", "unknown option --nmae (did you mean --name?)"},
      {apps + "rallybeat-icon", "--qwertyuiop", "unknown option --qwertyuiop (see rallybeat-icon --help)"},
      {apps + "rallybeat-icon", "stray", "unexpected argument 'stray'"},
      {RB_RALLYBEAT, "--hedless --song 'Low Tide'", "unknown option --hedless (did you mean --headless?)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.program + " " + c.arguments);
    const Ran ran = RunProgram(c.program, c.arguments);
    EXPECT_EQ(ran.exitCode, 2);
    // One line is required, so a second complaint about the required option would fail here as
    // well.
    ASSERT_EQ(ran.errLines.size(), 1u);
    EXPECT_NE(ran.errLines[0].find(c.said), std::string::npos) << ran.errLines[0];
  }
}

TEST_F(CommandLineTest, TheSongListShowsBundledAndOwnSongsWithTheirStoredStars) {
  // A song of the player's own, in the data folder's songs/, chosen by its title in other case.
  WriteSong("My Own Clicks", ClickSongWriter::EvenOnsets(2.0f, 0.5f, 12.0f));
  // The rename does not create parent folders, so the data folder has to exist before the songs
  // are moved into it.
  fs::create_directories(dir / "data");
  fs::rename(dir / "songs", dir / "data" / "songs");
  const std::string data = " --data-dir '" + (dir / "data").string() + "'";
  // This listing is taken before any run, so a change in the later one must come from the song
  // played in between.
  const Ran before = Run("--list-songs" + data);
  ASSERT_EQ(before.exitCode, 0) << before.out;
  const Ran played = Run("--headless --autoplay --song 'MY OWN clicks'" + data);
  ASSERT_EQ(played.exitCode, 0) << played.out;
  // The run reports the stars itself, and the second listing then shows that another process can
  // read them back.
  EXPECT_NE(played.out.find("3 stars stored"), std::string::npos) << played.out;
  const Ran after = Run("--list-songs" + data);
  ASSERT_EQ(after.exitCode, 0) << after.out;

  // The search includes the quotes, so a title cannot match inside a longer one. The row runs from
  // the opening quote to the end of the line. A title that is not listed gives an empty string,
  // which fails the comparison without an exception.
  const auto rowOf = [](const std::string& listing, const std::string& title) {
    const auto at = listing.find("\"" + title + "\"");
    return at == std::string::npos ? std::string() : listing.substr(at, listing.find('\n', at) - at);
  };
  // The words are taken after the last quote, so spaces in the title do no harm: a row with "My
  // Own Clicks" followed by yes, 0 and user gives those three words whatever the column widths.
  // For an empty row the position wraps to 0 and the result is an empty list.
  const auto fields = [](const std::string& row) {
    std::vector<std::string> words;
    std::stringstream in(row.substr(row.rfind('"') + 1));
    for (std::string word; in >> word;) words.push_back(word);
    return words;
  };
  // Only the song that was played may change, from 0 to 3 stars. The other two rows show that its
  // record does not spill over to them, and that a locked song stays locked.
  const struct {
    std::string title;
    std::vector<std::string> before, after;
  } rows[] = {
      {"Low Tide", {"yes", "0", "bundled"}, {"yes", "0", "bundled"}},
      {"Neon Rush", {"no", "0", "bundled"}, {"no", "0", "bundled"}},
      {"My Own Clicks", {"yes", "0", "user"}, {"yes", "3", "user"}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.title);
    EXPECT_EQ(fields(rowOf(before.out, row.title)), row.before) << before.out;
    EXPECT_EQ(fields(rowOf(after.out, row.title)), row.after) << after.out;
  }

  // A worse run is stored after the best one; the list keeps showing the best.
  const Ran worse = Run("--headless --autoplay --miss-rate 1 --decline --song 'My Own Clicks'" + data);
  ASSERT_EQ(worse.exitCode, 0) << worse.out;
  // The singular form is part of the check. This run's own result is 1 star, and the listing after
  // it must still show 3.
  EXPECT_NE(worse.out.find("1 star stored"), std::string::npos) << worse.out;
  const Ran kept = Run("--list-songs" + data);
  EXPECT_EQ(fields(rowOf(kept.out, "My Own Clicks")), (std::vector<std::string>{"yes", "3", "user"})) << kept.out;
}

// The game is started without --headless, so it first tries for a window and has to fall back by
// itself.
TEST_F(CommandLineTest, ADisplayThatCannotBeOpenedPlaysTheHeadlessDemoWithOneLine) {
  // TMPDIR is set to this folder for the run, so the demo's files can be found here and go away
  // with the test's own.
  const fs::path tmp = dir / "tmp";
  fs::create_directories(tmp);
  // A display number no server listens on; the demo keeps its files in the test's folder.
  int display = 700;
  // A display counts as taken if either its socket or its lock file exists, so the number goes up
  // until both are absent.
  while (fs::exists("/tmp/.X11-unix/X" + std::to_string(display)) ||
         fs::exists("/tmp/.X" + std::to_string(display) + "-lock"))
    ++display;
  std::string name(":");
  name += std::to_string(display);
  // The other variables are unset so that the game cannot reach a window through Wayland or a
  // chosen video driver on the machine running the test. Only the unused display is left to try.
  const Ran ran =
      Run("--song 'Low Tide'", "env -u SDL_VIDEODRIVER -u WAYLAND_DISPLAY -u XDG_RUNTIME_DIR DISPLAY=" + name +
                                   " TMPDIR='" + tmp.string() + "' ");
  ASSERT_EQ(ran.exitCode, 0) << ran.out;
  // The message after the check is evaluated only on failure, when there is at least one line, so
  // front() is never called on an empty list.
  EXPECT_TRUE(ran.errLines.empty()) << ran.errLines.front();
  EXPECT_EQ(ran.out.rfind("No window (the display DISPLAY=" + name + " cannot be opened", 0), 0u) << ran.out;
  EXPECT_NE(ran.out.find("a headless demo of 'Low Tide'"), std::string::npos) << ran.out;
  // The demo's own fresh folder in the temporary folder, named in its last line.
  const std::string mark = "report: " + (tmp / "rallybeat-demo-").string();
  const auto at = ran.out.find(mark);
  ASSERT_NE(at, std::string::npos) << ran.out;
  // The 8 is the length of "report: ". With the mark at 100 and the line break at 150, the path
  // starts at 108 and is 42 characters long.
  EXPECT_TRUE(fs::is_regular_file(ran.out.substr(at + 8, ran.out.find('\n', at) - at - 8))) << ran.out;
}

// An import whose copy of the audio cannot be written in full (here a limit on file sizes, as a
// full disk would) says why in words and leaves no song, whole or half, behind.
TEST_F(CommandLineTest, AnImportThatCannotBeWrittenSaysWhyAndLeavesNoSong) {
  // The folder is not created here, so whatever is in it afterwards comes from the import.
  const fs::path data = dir / "import-data";
  // The limit is in blocks of 512 bytes: 32 KiB, well short of the song's audio.
  std::string arguments = "'";
  // The quote that opens the text above is closed after the path to the audio.
  arguments += (song / "clicks.wav").string() + "' --title 'Too Big' --data-dir '" + data.string() + "'";
  // Both shell statements act on the import started after them. Going over the limit normally
  // raises a signal that ends the process. An ignored signal stays ignored in a started program,
  // so the write returns an error instead and the import can report it. 64 blocks of 512 bytes
  // make 32768 bytes.
  const Ran ran =
      RunProgram(std::string(RB_BUILD_DIR) + "/app/rallybeat-import", arguments, "trap '' XFSZ; ulimit -f 64; ");
  EXPECT_EQ(ran.exitCode, 1) << ran.out;
  ASSERT_EQ(ran.errLines.size(), 1u);
  EXPECT_NE(ran.errLines[0].find("cannot copy the audio into "), std::string::npos) << ran.errLines[0];
  EXPECT_NE(ran.errLines[0].find("the file would be larger than this system allows"), std::string::npos)
      << ran.errLines[0];
  // Both outcomes are accepted: the songs folder was never made, or it was made and is empty. The
  // first test guards the second, which throws for a path that does not exist.
  EXPECT_TRUE(!fs::exists(data / "songs") || fs::is_empty(data / "songs"));
}

// The calibration says it stored the offset only when the file has it: with a folder in the
// store's place the offset lives for the run alone, and the run says so and fails.
TEST_F(CommandLineTest, TheCalibrationSaysStoredOnlyWhenTheOffsetReachedTheFile) {
  // Two separate data folders keep the offset stored by the first run from being found by the
  // second.
  const fs::path kept = dir / "kept", lost = dir / "lost";
  // A folder stands where the database file belongs, so opening it fails whatever rights the test
  // runs with. Taking away write permission would not stop a privileged user.
  fs::create_directories(lost / "preferences.db");
  const Ran stored = Run("--headless --calibrate --data-dir '" + kept.string() + "'");
  EXPECT_EQ(stored.exitCode, 0) << stored.out;
  EXPECT_NE(stored.out.find("stored the audio offset, "), std::string::npos) << stored.out;

  const Ran notStored = Run("--headless --calibrate --data-dir '" + lost.string() + "'");
  EXPECT_EQ(notStored.exitCode, 1) << notStored.out;
  // The same words that report success must not appear at all, even though the calibration itself
  // was played through.
  EXPECT_EQ(notStored.out.find("stored the audio offset"), std::string::npos) << notStored.out;
  ASSERT_FALSE(notStored.errLines.empty());
  // Only the last line is compared, so other messages may come before it. The assertion above
  // ensures that there is a last line.
  EXPECT_NE(notStored.errLines.back().find("ms was not stored: cannot open " + (lost / "preferences.db").string()),
            std::string::npos)
      << notStored.errLines.back();
}

// A plain start shows the player nothing of the game's insides, and what it must say (that the
// data has no home to go to) it says once, however often the run looks for that folder.
TEST_F(CommandLineTest, AStartSaysWhatThePlayerNeedsOnceAndNothingElse) {
  // The path begins with the test's folder, so the same name also serves the case that changes
  // directory first.
  const fs::path shot = dir / "splash.png";
  // The first case names a data folder and expects silence. The second takes away both variables
  // from which a default could be made, and changes into the test's folder so that the relative
  // fallback folder is created there.
  const struct {
    std::string prefix, arguments;
    std::vector<std::string> errLines;
  } cases[] = {
      {"",
       "--headless --autoplay --at-screen splash --screenshot '" + shot.string() + "' --data-dir '" +
           (dir / "data").string() + "'",
       {}},
      {"cd '" + dir.string() + "' && env -u HOME -u XDG_DATA_HOME ",
       "--headless --autoplay --at-screen splash --screenshot '" + shot.string() + "'",
       {"DATA: neither XDG_DATA_HOME nor HOME is set; keeping data in ./rallybeat-data"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.prefix + c.arguments);
    const Ran ran = Run(c.arguments, c.prefix);
    EXPECT_EQ(ran.exitCode, 0) << ran.out;
    // The whole list is compared, so an extra line or a repeated notice fails as much as an absent
    // one.
    EXPECT_EQ(ran.errLines, c.errLines);
  }
  // This folder comes from the second case and shows that the notice named the place really used.
  EXPECT_TRUE(fs::is_directory(dir / "rallybeat-data"));
}

// The names are a fixed list, so a new option is covered here only once it has been added to it.
TEST_F(CommandLineTest, HelpListsEveryOption) {
  const Ran ran = Run("--help");
  EXPECT_EQ(ran.exitCode, 0);
  for (const char* option : {"--headless", "--song", "--settings", "--data-dir", "--seed", "--autoplay", "--miss-rate",
                             "--replay", "--record", "--continue", "--report", "--assets"})
    EXPECT_NE(ran.out.find(option), std::string::npos) << option;
}

}  // namespace
}  // namespace integration
