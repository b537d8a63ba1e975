/*
 * Turns the command line into an ImportRequest and then takes one of two ways. With --evaluate it
 * analyses the audio, scores the tracks against a truth file and returns; otherwise it insists on
 * a title and hands the request to SongImporter::Import. Most options write straight into the
 * request, whose initial values are therefore the defaults; those that need a conversion or a
 * cross-check go through locals and are copied over after parsing. Results go to `out`; errors,
 * warnings and the progress bar go to `err`.
 */
#include "tools/import/ImportCommand.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <iomanip>

#include "cli/CommandLine.h"
#include "tools/generate/GroundTruth.h"
#include "tools/import/ProgressBar.h"
#include "tools/import/SongEvaluation.h"
#include "tools/import/SongImporter.h"
#include "tools/import/WaveformPlot.h"

namespace tools {
namespace {

using app::CommandLine;

// Both the name registered with CommandLine and the prefix of the warnings written here.
constexpr const char* kProgram = "rallybeat-import";

// Both factors are seconds of audio per second of work: 180 s handled in 1.5 s prints 120x. The
// 1e-9 floor keeps a time measured as zero from dividing by zero. The stream is left in fixed
// notation with precision 0.
void PrintSpeed(std::ostream& out, const AnalysedSong& song) {
  out << std::fixed << std::setprecision(2) << "speed: " << song.seconds << " s of audio decoded and analysed in "
      << std::setprecision(3) << song.workSeconds << " s, " << std::setprecision(0)
      << song.seconds / std::max(song.workSeconds, 1e-9) << "x real time; the analysis after decoding "
      << std::setprecision(3) << song.analysisSeconds << " s, " << std::setprecision(0)
      << song.seconds / std::max(song.analysisSeconds, 1e-9) << "x real time\n";
}

}  // namespace

// Checks run from cheap to costly: the parser's own, then those between options, then the audio
// work. A warning never changes the exit code, so a run with warnings still returns 0.
int ImportCommand::Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err, bool progressBar,
                       const std::filesystem::path& assetsDir) {
  CLI::App cli{
      "Imports an audio file as a Rally Beat song: finds its onsets, beats, chroma, segments and "
      "volumes and writes song.json beside a copy of the audio into the user's songs folder, "
      "<data dir>/songs. The game lists the songs there when it runs with the same data directory: "
      "a game run with --data-dir sees only the songs imported with the same --data-dir."};
  CommandLine::SetProgram(kProgram);
  CommandLine::Prepare(cli);
  // Made before parsing, since --help prints the footer from inside the parse; it therefore shows
  // the folder for the caller's assetsDir, and the --data-dir case is only described.
  cli.footer("Your songs folder: " + CommandLine::SongsFolder(assetsDir) + " (with --data-dir DIR: DIR/songs)");
  ImportRequest request;
  std::string audio, songsFolder, plot, truth, dataDir, assets = assetsDir.string();
  bool locked = false, unlocked = false;
  cli.add_option("AUDIO", audio, "the audio file (WAV, OGG, FLAC, MP3)")->required()->type_name("FILE");
  CLI::Option* title =
      cli.add_option("--title", request.title, "the song's title (required to import)")->type_name("TEXT");
  cli.add_flag("--locked", locked, "the song must be unlocked in the game before it can be played");
  cli.add_flag("--unlocked", unlocked, "the song is playable at once (the default; kept for older scripts)");
  cli.add_option("--data-dir", dataDir,
                 "the game's data directory, as given to rallybeat --data-dir (default: $XDG_DATA_HOME/rallybeat, "
                 "else ~/.local/share/rallybeat)")
      ->type_name("FOLDER");
  cli.add_option("--out", songsFolder, "songs folder that receives the song's folder (default: <data dir>/songs)")
      ->type_name("FOLDER");
  cli.add_option("--assets", assets, "the game's assets folder, whose bundled songs' titles cannot be taken")
      ->type_name("FOLDER");
  cli.add_flag("--force", request.force, "replace a song of this title already in the songs folder");
  cli.add_option("--plot", plot, "also draw the song's analysis into this PNG file")->type_name("FILE.png");
  cli.add_option("--evaluate", truth,
                 "measure the analysis against this truth.json of a generated song; writes no song")
      ->type_name("FILE");
  // The help text already names the methods, so the check's own description is emptied to keep the
  // list from appearing twice.
  cli.add_option("--onset-method", request.onsets.method,
                 "aubio onset method: energy, hfc, complex, phase, wphase, specdiff, kl, mkl or specflux")
      ->type_name("METHOD")
      ->check(CLI::IsMember({"energy", "hfc", "complex", "phase", "wphase", "specdiff", "kl", "mkl", "specflux"})
                  .description(""))
      ->capture_default_str();
  cli.add_option("--onset-threshold", request.onsets.threshold, "aubio peak-picking threshold")->capture_default_str();
  // The settings hold seconds and the options take milliseconds. These locals must be filled
  // before the options are added, because capture_default_str copies the value at that moment into
  // the help.
  double windowMs = request.onsets.window * 1000.0, hopMs = request.onsets.hop * 1000.0;
  cli.add_option("--onset-window", windowMs, "onset FFT window, 5 to 200 milliseconds")
      ->check(CommandLine::InRange(5.0, 200.0))
      ->capture_default_str();
  cli.add_option("--onset-hop", hopMs, "milliseconds between onset frames, 1 to 50")
      ->check(CommandLine::InRange(1.0, 50.0))
      ->capture_default_str();
  // A negative value means "not given": the optional in the settings then stays unset and the
  // delay is derived from the frame size. 0 is a real choice and takes nothing off.
  double delay = -1.0;
  cli.add_option("--onset-delay", delay, "seconds taken off every onset time (default: window/2 + hop)");
  cli.add_option("--onset-floor", request.onsets.strengthFloor, "drop onsets weaker than this share of a strong one")
      ->capture_default_str();
  cli.add_option("--onset-offbeat-floor", request.onsets.heard.offBeatFloor,
                 "off the beats, drop onsets weaker than this share of a strong one")
      ->capture_default_str();
  cli.add_option("--onset-masking", request.onsets.heard.maskingShare,
                 "off the beats, drop onsets weaker than this share of one within 0.2 s (0: none)")
      ->capture_default_str();
  cli.add_option("--onset-standout", request.onsets.heard.standOutStrength,
                 "off the beats, keep onsets this strong on their own; weaker ones only in a repeated figure")
      ->capture_default_str();
  // Three distances on two sides make six places, hence the upper limit of 6.
  cli.add_option("--onset-figure-repeats", request.onsets.heard.figureRepeats,
                 "of the places 1, 2 and 4 beats either side, how many must repeat a faint off-beat onset (0: none)")
      ->check(CommandLine::InRange(0, 6))
      ->capture_default_str();
  cli.add_option("--onset-figure-likeness", request.onsets.heard.figureLikeness,
                 "how many times stronger or weaker a repeat of a figure may be")
      ->check(CommandLine::InRange(1.0, 100.0))
      ->capture_default_str();
  cli.add_option("--onset-compression", request.onsets.compression, "aubio log compression (0: none)")
      ->capture_default_str();
  cli.add_option("--onset-whitening", request.onsets.whitening, "aubio adaptive whitening, 0 or 1")
      ->capture_default_str();
  // CLI11's vector overload of parse takes the arguments last first and consumes them from the
  // back.
  std::vector<std::string> reversed(args.rbegin(), args.rend());
  try {
    cli.parse(reversed);
  } catch (const CLI::ParseError& e) {
    // CLI11 reports --help as a ParseError with exit code 0, so this is no misuse: the help goes
    // to `out`.
    if (e.get_exit_code() == 0) return cli.exit(e, out, err);
    return CommandLine::UsageError(CommandLine::Misuse(cli, e), err);
  }
  // A hop longer than the window would skip samples: with a 20 ms window and a 30 ms hop, 10 ms
  // between frames would never be analysed. Tested after parsing, so one option given alone is
  // held against the other's default.
  if (hopMs > windowMs) return CommandLine::UsageError("--onset-hop cannot exceed --onset-window", err);
  // Unchanged, the defaults stay exact (in samples at 44.1 kHz).
  if (windowMs != request.onsets.window * 1000.0) request.onsets.window = windowMs / 1000.0;
  // The product repeats the one that filled hopMs, so an untouched option compares equal;
  // multiplying and dividing again could change the last bit of the stored seconds.
  if (hopMs != request.onsets.hop * 1000.0) request.onsets.hop = hopMs / 1000.0;
  if (delay >= 0.0) request.onsets.delay = delay;
  // Two separate flags make the contradiction detectable. After this check `locked` alone decides,
  // and with neither flag the song is unlocked.
  if (locked && unlocked) return CommandLine::UsageError("--locked and --unlocked contradict each other", err);
  request.unlocked = !locked;
  request.audio = audio;
  request.songsFolder = songsFolder;
  request.dataDir = dataDir;
  request.assetsDir = assets;
  request.plot = plot;

  // Serves both ways below. The callback holds it by reference, and Finish comes before any error
  // or result is printed.
  ProgressBar bar(err, progressBar);
  const auto progress = [&bar](std::string_view stage, double done) { bar.Update(stage, done); };

  if (!truth.empty()) {
    std::string error;
    // Read before the analysis, so a bad truth file fails without the wait for decoding.
    const auto groundTruth = GroundTruth::Read(truth, &error);
    if (!groundTruth) return CommandLine::Fail(error, err);
    const auto song = SongImporter::Analyse(request.audio, request.onsets, progress, &error);
    bar.Finish();
    if (!song) return CommandLine::Fail(error, err);
    // Window and hop are printed in samples at this song's rate, the sizes the analysis really
    // used, not the seconds asked for.
    const OnsetSettings& o = request.onsets;
    out << groundTruth->song << " (onsets: " << o.method << ", threshold " << o.threshold << ", window "
        << o.Frames(song->sampleRate).window << ", hop " << o.Frames(song->sampleRate).hop << " samples, compression "
        << o.compression << ", whitening " << (o.whitening ? "on" : "off") << ", floor " << o.strengthFloor
        << ", delay " << std::fixed << std::setprecision(1) << o.DelaySeconds(song->sampleRate) * 1000.0 << " ms)\n";
    // Stream flags outlast the statement that set them; without this the scores would inherit
    // fixed notation.
    out.unsetf(std::ios::floatfield);
    SongEvaluation::Print(SongEvaluation::Score(*groundTruth, song->tracks), out);
    PrintSpeed(out, *song);
    // The plot is an extra here: if it cannot be written, the scores stand and the run still
    // succeeds.
    if (!request.plot.empty() &&
        !WaveformPlot::Write(request.plot, groundTruth->song, song->mono, song->sampleRate, song->tracks, &error))
      err << kProgram << ": warning: no plot: " << error << "\n";
    return 0;
  }

  // Not marked required in the parser because --evaluate works without a title. count() tells
  // whether the option was given, not what it holds.
  if (title->count() == 0)
    return CommandLine::UsageError("--title is required: the song's title, as the game shows it", err);
  const ImportOutcome outcome = SongImporter::Import(request, progress);
  bar.Finish();
  if (!outcome.ok) return CommandLine::Fail(outcome.error, err);
  for (const auto& warning : outcome.warnings) err << kProgram << ": warning: " << warning << "\n";
  const SongTracks& t = outcome.song.tracks;
  out << "imported \"" << request.title << "\" into " << outcome.folder.string() << ": " << t.onsets.size()
      << " onsets, " << t.beats.size() << " beats (" << std::fixed << std::setprecision(1) << t.tempo << " BPM), "
      << t.chromas.size() << " chroma stretches, " << t.segments.size() << " segments, " << t.volumes.size()
      << " volume samples\n";
  PrintSpeed(out, outcome.song);
  return 0;
}

}  // namespace tools
