#include "tools/import/ImportCommand.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <iomanip>

#include "tools/generate/GroundTruth.h"
#include "tools/import/ProgressBar.h"
#include "tools/import/SongEvaluation.h"
#include "tools/import/SongImporter.h"
#include "tools/import/WaveformPlot.h"

namespace tools {
namespace {

constexpr const char* kProgram = "rallybeat-import";

int Fail(std::ostream& err, const std::string& message) {
  err << kProgram << ": error: " << message << "\n";
  return 1;
}

void PrintSpeed(std::ostream& out, const AnalysedSong& song) {
  out << std::fixed << std::setprecision(2) << "speed: " << song.seconds << " s of audio decoded and analysed in "
      << song.workSeconds << " s, " << std::setprecision(0) << song.seconds / std::max(song.workSeconds, 1e-9)
      << "x real time\n";
}

}  // namespace

int ImportCommand::Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err, bool progressBar) {
  CLI::App cli{"Imports an audio file as a Rally Beat song: finds its onsets, beats, chroma, segments and "
               "volumes and writes song.json beside a copy of the audio."};
  cli.name(kProgram);
  ImportRequest request;
  std::string audio, songsFolder, plot, truth;
  cli.add_option("AUDIO", audio, "the audio file (WAV, OGG, FLAC, MP3)")->required();
  CLI::Option* title = cli.add_option("--title", request.title, "the song's title");
  cli.add_flag("--unlocked", request.unlocked, "the song is playable without unlocking");
  cli.add_option("--out", songsFolder, "songs folder that receives the song's folder (default: the user's songs folder)");
  cli.add_flag("--force", request.force, "replace a song already imported under this title");
  cli.add_option("--plot", plot, "also draw the waveform with onsets and beats into this PNG file");
  cli.add_option("--evaluate", truth, "measure the analysis against this truth.json of a generated song; writes no song");
  cli.add_option("--onset-method", request.onsets.method, "aubio onset method")
      ->check(CLI::IsMember({"energy", "hfc", "complex", "phase", "wphase", "specdiff", "kl", "mkl", "specflux"}))
      ->capture_default_str();
  cli.add_option("--onset-threshold", request.onsets.threshold, "aubio peak-picking threshold")->capture_default_str();
  cli.add_option("--onset-window", request.onsets.bufferSize, "onset FFT window, samples")
      ->check(CLI::IsMember({256, 512, 1024, 2048, 4096}))
      ->capture_default_str();
  cli.add_option("--onset-hop", request.onsets.hopSize, "samples between onset frames")
      ->check(CLI::IsMember({64, 128, 256, 512, 1024}))
      ->capture_default_str();
  double delay = -1.0;
  cli.add_option("--onset-delay", delay, "seconds taken off every onset time (default: window/2 + hop)");
  cli.add_option("--onset-floor", request.onsets.strengthFloor, "drop onsets weaker than this share of a strong one")
      ->capture_default_str();
  cli.add_option("--onset-compression", request.onsets.compression, "aubio log compression (0: none)")
      ->capture_default_str();
  cli.add_option("--onset-whitening", request.onsets.whitening, "aubio adaptive whitening, 0 or 1")
      ->capture_default_str();
  std::vector<std::string> reversed(args.rbegin(), args.rend());
  try {
    cli.parse(reversed);
  } catch (const CLI::ParseError& e) {
    if (e.get_exit_code() == 0) return cli.exit(e, out, err);
    return Fail(err, e.what());
  }
  if (request.onsets.hopSize > request.onsets.bufferSize) return Fail(err, "--onset-hop cannot exceed --onset-window");
  if (delay >= 0.0) request.onsets.delay = delay;
  request.audio = audio;
  request.songsFolder = songsFolder;
  request.plot = plot;

  ProgressBar bar(err, progressBar);
  const auto progress = [&bar](std::string_view stage, double done) { bar.Update(stage, done); };

  if (!truth.empty()) {
    std::string error;
    const auto groundTruth = GroundTruth::Read(truth, &error);
    if (!groundTruth) return Fail(err, error);
    const auto song = SongImporter::Analyse(request.audio, request.onsets, progress, &error);
    bar.Finish();
    if (!song) return Fail(err, error);
    const OnsetSettings& o = request.onsets;
    out << groundTruth->song << " (onsets: " << o.method << ", threshold " << o.threshold << ", window "
        << o.bufferSize << ", hop " << o.hopSize << ", compression "
        << o.compression << ", whitening " << (o.whitening ? "on" : "off") << ", floor " << o.strengthFloor << ", delay "
        << std::fixed << std::setprecision(1) << o.DelaySeconds(song->sampleRate) * 1000.0 << " ms)\n";
    out.unsetf(std::ios::floatfield);
    SongEvaluation::Print(SongEvaluation::Score(*groundTruth, song->tracks), out);
    PrintSpeed(out, *song);
    if (!request.plot.empty() && !WaveformPlot::Write(request.plot, song->mono, song->sampleRate, song->tracks, &error))
      err << kProgram << ": warning: no plot: " << error << "\n";
    return 0;
  }

  if (title->count() == 0) return Fail(err, "--title is required: the song's title, as the game shows it");
  const ImportOutcome outcome = SongImporter::Import(request, progress);
  bar.Finish();
  if (!outcome.ok) return Fail(err, outcome.error);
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
