#include "tools/import/SongImporter.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>
#include <fstream>
#include <future>
#include <memory>
#include <new>
#include <sstream>
#include <system_error>
#include <thread>

#include "engine/audio/AudioClip.h"
#include "engine/platform/DataDirectory.h"
#include "engine/platform/JsonFile.h"
#include "tools/audio/AudioFile.h"
#include "tools/import/ListedSongs.h"
#include "tools/import/SongJson.h"
#include "tools/import/SongTitle.h"
#include "tools/import/WaveformPlot.h"

namespace tools {
namespace fs = std::filesystem;
namespace {

std::string Seconds(double s) {
  std::ostringstream text;
  text.precision(2);
  text << std::fixed << s << " s";
  return text.str();
}

// Where a new song of this title goes: the folder named after it, or, when anything already
// uses that name, the first free "<name>-2", "<name>-3", ...
fs::path FreeFolder(const fs::path& root, const std::string& title) {
  const std::string base = SongTitle::FolderName(title);
  for (int n = 1;; ++n) {
    const fs::path candidate = root / (n == 1 ? base : base + "-" + std::to_string(n));
    std::error_code ec;
    if (!fs::exists(candidate, ec)) return candidate;
  }
}

bool Inside(const fs::path& folder, const fs::path& root) {
  std::error_code ec;
  return fs::equivalent(folder.parent_path(), root, ec);
}

// Why the title cannot be taken because the game lists a song of that title that is not the
// player's own in `root`: a bundled song (wherever its folder is, even inside `root`), or the
// player's own when importing elsewhere; or empty. Not even --force replaces such a song: a
// bundled song belongs to the game, and two songs of one title would share one saved record.
std::string TakenElsewhere(const ImportRequest& request, const fs::path& root) {
  auto check = [&](const std::vector<ListedSong>& songs, const std::string& whose, bool evenInRoot) -> std::string {
    for (const auto& song : songs)
      if ((evenInRoot || !Inside(song.folder, root)) && ListedSongs::SameTitle(song.title, request.title))
        return "the game already lists " + whose + " song titled \"" + song.title + "\" (" + song.folder.string() +
               "); choose another title";
    return "";
  };
  if (std::string taken = check(ListedSongs::Bundled(request.assetsDir), "a bundled", true); !taken.empty()) return taken;
  return check(ListedSongs::In(SongImporter::UserSongsFolder(request.dataDir, request.assetsDir)), "your own", false);
}

// The copy keeps the file's extension, lowercased, when it is a plain one (letters and digits);
// libsndfile tells formats by their content, so ".audio" serves for anything else.
std::string AudioExtension(const fs::path& audio) {
  std::string ext = audio.extension().string();
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  const bool plain = ext.size() > 1 && ext.size() <= 6 &&
                     std::all_of(ext.begin() + 1, ext.end(), [](unsigned char c) { return std::isalnum(c) != 0; });
  return plain ? ext : ".audio";
}

bool WriteText(const fs::path& file, const std::string& text, std::string* error) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << text;
  out.flush();
  if (!out) {
    *error = "cannot write " + file.string();
    return false;
  }
  return true;
}

// Writes the song's files into `folder` (which exists): the audio copy first under a temporary
// name, then song.json, each moved into place by a rename, so the folder never holds a
// song.json that names a missing or half-written file.
// Errors name `shown`, the song's folder as the player knows it, never a staging folder.
bool WriteSong(const fs::path& folder, const fs::path& shown, const fs::path& audio, const std::string& audioName,
               const std::string& json, std::string* error) {
  std::error_code ec;
  const std::string suffix = ".part-" + std::to_string(::getpid());
  const fs::path audioTemp = folder / (audioName + suffix);
  const fs::path jsonTemp = folder / ("song.json" + suffix);
  fs::copy_file(audio, audioTemp, fs::copy_options::overwrite_existing, ec);
  if (ec) {
    *error = "cannot copy the audio into " + shown.string() + ": " + ec.message();
    return false;
  }
  fs::rename(audioTemp, folder / audioName, ec);
  if (ec || !WriteText(jsonTemp, json, error)) {
    *error = ec ? "cannot place the audio in " + shown.string() + ": " + ec.message()
                : "cannot write song.json in " + shown.string();
    fs::remove(audioTemp, ec);
    return false;
  }
  fs::rename(jsonTemp, folder / "song.json", ec);
  if (ec) {
    *error = "cannot place song.json in " + shown.string() + ": " + ec.message();
    fs::remove(jsonTemp, ec);
    return false;
  }
  return true;
}

}  // namespace

fs::path SongImporter::UserSongsFolder(const fs::path& dataDir, const fs::path& assetsDir) {
  return engine::DataDirectory::Resolve(dataDir.string(), assetsDir) / "songs";
}

double SongImporter::RallySeconds(const std::vector<OnsetPoint>& onsets, double length) {
  double covered = 0.0;
  for (std::size_t i = 1; i < onsets.size(); ++i) {
    const double gap = onsets[i].timestamp - onsets[i - 1].timestamp;
    if (gap <= kLongestFlight) covered += gap;
  }
  return std::min(covered, length);
}

std::optional<AnalysedSong> SongImporter::Analyse(const fs::path& audio, const OnsetSettings& onsets,
                                                  const SongAnalyzer::Progress& progress, std::string* error,
                                                  ImportProblem* problem) {
  const auto started = std::chrono::steady_clock::now();
  if (progress) progress("decoding", 0.0);
  std::string readError;
  const std::size_t cores = std::max(1u, std::thread::hardware_concurrency());
  auto decoding = std::async(std::launch::async, [&] { return AudioFile::Read(audio, &readError, true, cores); });
  // The analysers, FFT plans and all, are made while the song decodes, when its header promises
  // a song long enough to import; otherwise only once the decoded song has passed every check.
  std::unique_ptr<SongAnalyzer> analyzer;
  const std::optional<AudioFormat> format = AudioFile::Format(audio);
  if (format && static_cast<double>(format->frames) >= kShortestSong * format->sampleRate)
    analyzer = std::make_unique<SongAnalyzer>(format->sampleRate, static_cast<std::size_t>(format->frames), onsets);
  // And the game's own check that it can play the file.
  std::string unplayable;
  const bool playable = engine::AudioClip::Readable(audio, &unplayable);
  std::optional<DecodedAudio> decoded = decoding.get();
  const auto decodedAt = std::chrono::steady_clock::now();
  const auto fail = [problem](ImportProblem why) {
    if (problem) *problem = why;
    return std::nullopt;
  };
  if (!decoded) {
    *error = readError;
    return fail(ImportProblem::unreadable);
  }
  const std::string name = audio.string();
  if (decoded->Frames() == 0) {
    *error = name + ": the file holds no audio (0 samples)";
    return fail(ImportProblem::unreadable);
  }
  // The game refuses a file whose header does not match what it holds (cut off, for one); a
  // song made from it would never play.
  if (!playable) {
    *error = name + ": the game cannot play it: " + unplayable;
    return fail(ImportProblem::unreadable);
  }
  if (decoded->Seconds() < kShortestSong) {
    *error = name + ": too short (" + Seconds(decoded->Seconds()) + "); a song needs at least " + Seconds(kShortestSong);
    return fail(ImportProblem::tooShort);
  }
  AnalysedSong song;
  song.sampleRate = decoded->sampleRate;
  song.seconds = decoded->Seconds();
  song.mono = std::move(decoded->samples);
  if (decoded->peak < kSilentPeak) {
    *error = name + ": silent (its loudest sample is below -60 dB), nothing to play to";
    return fail(ImportProblem::nothingToPlayTo);
  }
  if (!analyzer || format->sampleRate != song.sampleRate)
    analyzer = std::make_unique<SongAnalyzer>(song.sampleRate, song.mono.size(), onsets);
  song.tracks = analyzer->Run(song.mono, progress);
  const auto analysedAt = std::chrono::steady_clock::now();
  song.workSeconds = std::chrono::duration<double>(analysedAt - started).count();
  song.analysisSeconds = std::chrono::duration<double>(analysedAt - decodedAt).count();
  if (song.tracks.onsets.empty()) {
    *error = name + ": no onset found (no note or beat starts anywhere in it), nothing to play to";
    return fail(ImportProblem::nothingToPlayTo);
  }
  if (const double rally = RallySeconds(song.tracks.onsets, song.seconds); rally < kRallyShare * song.seconds) {
    *error = name + ": cannot carry a rally: its onsets (" + std::to_string(song.tracks.onsets.size()) +
             " found) give the ball something to land on for only " + Seconds(rally) + " of its " +
             Seconds(song.seconds) + "; a song needs a beat or notes that keep starting";
    return fail(ImportProblem::nothingToPlayTo);
  }
  if (song.tracks.chromas.empty()) {
    *error = name + ": no pitch found anywhere in it";
    return fail(ImportProblem::nothingToPlayTo);
  }
  return song;
}

ImportOutcome SongImporter::Import(const ImportRequest& request, const SongAnalyzer::Progress& progress) {
  // Memory or threads running out, on whichever thread the import runs, refuse the import in
  // one line; nothing has been written by then, or what was is removed on the way out.
  try {
    return Attempt(request, progress);
  } catch (const std::bad_alloc&) {
  } catch (const std::system_error&) {  // a thread the system could not start
  }
  ImportOutcome outcome;
  outcome.error = request.audio.string() + ": not enough memory to import it";
  return outcome;
}

ImportOutcome SongImporter::Attempt(const ImportRequest& request, const SongAnalyzer::Progress& progress) {
  ImportOutcome outcome;
  if (const std::string problem = SongTitle::Problem(request.title); !problem.empty()) {
    outcome.error = "title \"" + request.title + "\" refused: " + problem;
    outcome.problem = ImportProblem::badTitle;
    return outcome;
  }
  if (const std::string warning = SongTitle::Warning(request.title); !warning.empty())
    outcome.warnings.push_back(warning);

  const fs::path root = request.songsFolder.empty() ? UserSongsFolder(request.dataDir, request.assetsDir) : request.songsFolder;
  if (std::string taken = TakenElsewhere(request, root); !taken.empty()) {
    outcome.error = "title \"" + request.title + "\" refused: " + taken;
    outcome.problem = ImportProblem::titleTaken;
    return outcome;
  }
  const std::vector<ListedSong> here = ListedSongs::In(root);
  const auto same = std::find_if(here.begin(), here.end(),
                                 [&](const ListedSong& song) { return ListedSongs::SameTitle(song.title, request.title); });
  const bool existing = same != here.end();
  if (existing && !request.force) {
    outcome.error = "a song titled \"" + same->title + "\" is already in " + same->folder.string() +
                    "; use --force to replace it";
    outcome.problem = ImportProblem::songExists;
    return outcome;
  }
  const fs::path folder = existing ? same->folder : FreeFolder(root, request.title);

  std::string error;
  outcome.problem = ImportProblem::other;  // until the song is written, or a problem is named
  std::optional<AnalysedSong> song = Analyse(request.audio, request.onsets, progress, &error, &outcome.problem);
  if (!song) {
    outcome.error = error;
    return outcome;
  }
  outcome.problem = ImportProblem::cannotWrite;  // until the song's folder stands

  SongInfo info;
  info.title = request.title;
  info.isUnlocked = request.unlocked;
  info.fileName = folder.filename().string();
  info.audioClip = info.fileName + AudioExtension(request.audio);
  const std::string json = SongJson::Text(info, song->tracks);

  std::error_code ec;
  std::optional<std::string> replacedAudio;
  if (existing) {
    if (const auto old = engine::JsonFile::Read(folder / "song.json"); old && old->value("audioClip", "") != info.audioClip)
      replacedAudio = old->value("audioClip", "");
    if (!WriteSong(folder, folder, request.audio, info.audioClip, json, &error)) {
      outcome.error = error;
      return outcome;
    }
    // The replaced song's own audio file, when it had another name: only a plain file name
    // inside the folder is ever removed.
    if (replacedAudio && !replacedAudio->empty() && fs::path(*replacedAudio).filename() == *replacedAudio &&
        *replacedAudio != "song.json")
      fs::remove(folder / *replacedAudio, ec);
  } else {
    // A new song is put together in a hidden folder beside it and appears by one rename.
    const fs::path staging = root / ("." + info.fileName + ".import-" + std::to_string(::getpid()));
    fs::remove_all(staging, ec);
    fs::create_directories(staging, ec);
    if (ec) {
      outcome.error = "cannot create " + folder.string() + ": " + ec.message();
      return outcome;
    }
    if (!WriteSong(staging, folder, request.audio, info.audioClip, json, &error)) {
      fs::remove_all(staging, ec);
      outcome.error = error;
      return outcome;
    }
    fs::rename(staging, folder, ec);
    if (ec) {
      outcome.error = "cannot create " + folder.string() + ": " + ec.message();
      fs::remove_all(staging, ec);
      return outcome;
    }
  }

  if (!request.plot.empty() && !WaveformPlot::Write(request.plot, request.title, song->mono, song->sampleRate, song->tracks, &error))
    outcome.warnings.push_back("no plot: " + error);
  outcome.ok = true;
  outcome.problem = ImportProblem::none;
  outcome.folder = folder;
  outcome.song = std::move(*song);
  return outcome;
}

}  // namespace tools
