#include "tools/import/SongImporter.h"

#include <fcntl.h>
#include <signal.h>
#include <stdio.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string_view>

#include <algorithm>
#include <cctype>
#include <cstdlib>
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
#include "engine/platform/OutputFile.h"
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
    fs::path candidate = root / (n == 1 ? base : base + "-" + std::to_string(n));
    std::error_code ec;
    if (!fs::exists(candidate, ec)) return candidate;
  }
}

// The refusal of a file that holds `frames` of the `promised` frames its header promises.
std::string CutOff(const std::string& name, std::int64_t frames, std::int64_t promised, int rate,
                   ImportRefusal* problem) {
  const double held = static_cast<double>(frames) / rate, promisedSeconds = static_cast<double>(promised) / rate;
  if (problem) *problem = {ImportProblem::cutOff, held, promisedSeconds};
  return name + ": cut off: it holds " + Seconds(held) + " of the " + Seconds(promisedSeconds) +
         " of audio its header promises";
}

// What an MP3's decoding may fall short of the audio its frames hold, besides a hundredth: the
// encoder's header frame, the encoder's delay and padding the decoder leaves out (four MPEG
// frames' worth).
constexpr std::int64_t kMp3FramesOfSlack = 4 * 1152;

// Names the kind of a refusal, unless a more precise one was named already.
void Name(ImportRefusal* problem, ImportProblem kind) {
  if (problem && problem->kind == ImportProblem::none) problem->kind = kind;
}

// The hidden folder in which the import by process `pid` puts a song of folder name `name`
// together, beside the songs.
fs::path StagingFolder(const fs::path& root, const std::string& name, long pid) {
  return root / ("." + name + ".import-" + std::to_string(pid));
}

// Removes the staging folders imports left when they were killed: those whose process is gone.
void RemoveStaleStaging(const fs::path& root) {
  constexpr std::string_view kMark = ".import-";
  std::error_code ec;
  for (fs::directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    const auto at = name.rfind(kMark);
    if (name.empty() || name[0] != '.' || at == std::string::npos) continue;
    char* rest = nullptr;
    const long pid = std::strtol(name.c_str() + at + kMark.size(), &rest, 10);
    if (pid <= 0 || *rest != '\0' || ::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH) continue;
    std::error_code removeError;
    fs::remove_all(it->path(), removeError);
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
  if (std::string taken = check(ListedSongs::Bundled(request.assetsDir), "a bundled", true); !taken.empty())
    return taken;
  return check(ListedSongs::In(SongImporter::UserSongsFolder(request.dataDir, request.assetsDir)), "your own", false);
}

// Why the title would pass for another song's that the game lists (the same but for white
// space, width or compatibility forms: "Low Tide " or "Ｌｏｗ Ｔｉｄｅ" beside "Low Tide"), or
// empty. A player could not tell the two apart in the list; not even --force takes it.
std::string LooksLikeAnother(const ImportRequest& request, const fs::path& root) {
  std::vector<ListedSong> songs = ListedSongs::Bundled(request.assetsDir);
  for (const fs::path& folder : {root, SongImporter::UserSongsFolder(request.dataDir, request.assetsDir)})
    for (ListedSong& song : ListedSongs::In(folder)) songs.push_back(std::move(song));
  for (const auto& song : songs)
    if (!ListedSongs::SameTitle(song.title, request.title) && ListedSongs::LookAlike(song.title, request.title))
      return "it looks like the title of the song \"" + song.title + "\" (" + song.folder.string() +
             ") but is not the same; choose another title";
  return "";
}

// The copy keeps the file's extension, lowercased, when it is a plain one (letters and digits);
// libsndfile tells formats by their content, so ".audio" serves for anything else.
std::string AudioExtension(const fs::path& audio) {
  std::string ext = audio.extension().string();
  std::transform(ext.begin(), ext.end(), ext.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  const bool plain = ext.size() > 1 && ext.size() <= 6 &&
                     std::all_of(ext.begin() + 1, ext.end(), [](unsigned char c) { return std::isalnum(c) != 0; });
  return plain ? ext : ".audio";
}

// Writes all of `size` bytes to `fd`; 0, or the errno of the write that failed.
int WriteAll(int fd, const char* bytes, std::size_t size) {
  while (size > 0) {
    const ssize_t wrote = ::write(fd, bytes, size);
    if (wrote < 0 && errno == EINTR) continue;
    if (wrote <= 0) return wrote < 0 ? errno : ENOSPC;
    bytes += wrote;
    size -= static_cast<std::size_t>(wrote);
  }
  return 0;
}

// A new file `to` made of what `fill` writes to its descriptor, flushed to the disk; 0, or the
// errno of what failed, so that a full disk is said as such (the library's copy says only
// "Input/output error" when a write falls short).
template <typename Fill>
int WriteFile(const fs::path& to, Fill fill) {
  const int fd = ::open(to.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0644);
  if (fd < 0) return errno;
  int failed = fill(fd);
  if (failed == 0 && ::fsync(fd) != 0) failed = errno;
  if (::close(fd) != 0 && failed == 0) failed = errno;
  return failed;
}

int CopyFile(const fs::path& from, const fs::path& to) {
  const int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (in < 0) return errno;
  const int failed = WriteFile(to, [in](int out) {
    std::vector<char> chunk(1 << 16);
    for (;;) {
      const ssize_t got = ::read(in, chunk.data(), chunk.size());
      if (got < 0 && errno == EINTR) continue;
      if (got <= 0) return got < 0 ? errno : 0;
      if (const int wrote = WriteAll(out, chunk.data(), static_cast<std::size_t>(got)); wrote != 0) return wrote;
    }
  });
  ::close(in);
  return failed;
}

bool WriteText(const fs::path& file, const std::string& text, std::string* error) {
  const int failed = WriteFile(file, [&text](int fd) { return WriteAll(fd, text.data(), text.size()); });
  if (failed != 0) *error = engine::OutputFile::Reason(failed);
  return failed == 0;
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
  if (const int failed = CopyFile(audio, audioTemp); failed != 0) {
    *error = "cannot copy the audio into " + shown.string() + ": " + engine::OutputFile::Reason(failed);
    fs::remove(audioTemp, ec);
    return false;
  }
  fs::rename(audioTemp, folder / audioName, ec);
  if (ec) {
    *error = "cannot place the audio in " + shown.string() + ": " + ec.message();
    fs::remove(audioTemp, ec);
    return false;
  }
  if (!WriteText(jsonTemp, json, error)) {
    *error = "cannot write song.json in " + shown.string() + ": " + *error;
    fs::remove(jsonTemp, ec);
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
                                                  ImportRefusal* problem) {
  const auto started = std::chrono::steady_clock::now();
  if (progress) progress("decoding", 0.0);
  std::string readError;
  const std::size_t cores = std::max(1u, std::thread::hardware_concurrency());
  ReadFailure readFailure;
  // Decoding takes most of an import's time: it fills the first part of the bar, the analysis
  // the rest. Its reports come from the decoding thread, while this one waits for it.
  AudioFile::Progress decodingProgress;
  if (progress) decodingProgress = [&progress](double done) { progress("decoding", kDecodingShare * done); };
  auto decoding = std::async(std::launch::async, [&] {
    return AudioFile::Read(audio, &readError, true, cores, &readFailure, decodingProgress);
  });
  // The analysers, FFT plans and all, are made while the song decodes, when its header promises
  // a song long enough to import; otherwise only once the decoded song has passed every check.
  std::unique_ptr<SongAnalyzer> analyzer;
  const std::optional<AudioFormat> format = AudioFile::Format(audio);
  std::error_code sizeError;
  const auto bytes = fs::file_size(audio, sizeError);
  if (format && !sizeError && static_cast<double>(format->frames) >= kShortestSong * format->sampleRate &&
      format->frames <= AudioFile::MostFrames(bytes, format->channels))
    analyzer = std::make_unique<SongAnalyzer>(format->sampleRate, static_cast<std::size_t>(format->frames), onsets);
  // And the game's own check that it can play the file.
  std::string unplayable;
  const bool playable = engine::AudioClip::Readable(audio, &unplayable);
  std::optional<DecodedAudio> decoded = decoding.get();
  const auto decodedAt = std::chrono::steady_clock::now();
  const std::string name = audio.string();
  if (!decoded) {
    *error = readError;
    if (readFailure.outOfMemory) throw std::bad_alloc();
    // Damaged data before the promised end: what a cut-off file mostly shows.
    if (readFailure.promisedFrames > readFailure.framesDecoded && readFailure.sampleRate > 0)
      *error = CutOff(name, readFailure.framesDecoded, readFailure.promisedFrames, readFailure.sampleRate, problem);
    Name(problem, ImportProblem::unreadable);
    return std::nullopt;
  }
  if (decoded->Frames() == 0) {
    *error = name + ": the file holds no audio (0 samples)";
    Name(problem, ImportProblem::unreadable);
    return std::nullopt;
  }
  // A file that ends before its header says it does was cut off (a download or a copy that
  // stopped): its song would end in silence the rally still plays to. MP3's length is an
  // estimate from its bit rate, good to a frame or two of padding.
  if (const std::int64_t promised = decoded->promisedFrames; promised > 0) {
    const std::int64_t slack = decoded->estimatedLength ? promised / 100 : 0;
    if (decoded->Frames() + slack < promised) {
      *error = CutOff(name, decoded->Frames(), promised, decoded->sampleRate, problem);
      return std::nullopt;
    }
  }
  // An MP3 without the encoder's header has no length to keep; its last frame, stopping short
  // of the bytes its own header gives, shows it was cut off all the same.
  if (decoded->lastFrameShortBy > 0) {
    const double held = decoded->Seconds();
    if (problem) *problem = {ImportProblem::cutOff, held, 0.0};
    *error = name + ": cut off: it stops partway through its last MP3 frame (" +
             std::to_string(decoded->lastFrameShortBy) + " bytes short), after " + Seconds(held) + " of audio";
    return std::nullopt;
  }
  // An MP3 whose bit rate varies and that has no encoder's header has its length guessed from
  // its first frames, and decoding stops at the guess: what its frames hold is its length. A
  // song made from it would end early, where the game stops playing it too.
  if (const std::int64_t held = decoded->framesByHeaders; held > 0) {
    const std::int64_t slack = held / 100 + kMp3FramesOfSlack;
    if (decoded->Frames() + slack < held) {
      *error = name + ": its length cannot be read (an MP3 whose bit rate varies, without the encoder's header " +
               "that gives its length): only " + Seconds(decoded->Seconds()) + " of its " +
               Seconds(static_cast<double>(held) / decoded->sampleRate) + " decode";
      Name(problem, ImportProblem::unreadable);
      return std::nullopt;
    }
  }
  // The game refuses a file whose header does not match what it holds (cut off, for one); a
  // song made from it would never play.
  if (!playable) {
    *error = name + ": the game cannot play it: " + unplayable;
    Name(problem, ImportProblem::unreadable);
    return std::nullopt;
  }
  if (decoded->Seconds() < kShortestSong) {
    *error =
        name + ": too short (" + Seconds(decoded->Seconds()) + "); a song needs at least " + Seconds(kShortestSong);
    Name(problem, ImportProblem::tooShort);
    return std::nullopt;
  }
  AnalysedSong song;
  song.sampleRate = decoded->sampleRate;
  song.seconds = decoded->Seconds();
  song.mono = std::move(decoded->samples);
  if (decoded->peak < kSilentPeak) {
    *error = name + ": silent (its loudest sample is below -60 dB), nothing to play to";
    Name(problem, ImportProblem::nothingToPlayTo);
    return std::nullopt;
  }
  const bool asPromised = format && std::llabs(format->frames - decoded->Frames()) <= format->frames / 100;
  if (!analyzer || format->sampleRate != song.sampleRate || !asPromised)
    analyzer = std::make_unique<SongAnalyzer>(song.sampleRate, song.mono.size(), onsets);
  SongAnalyzer::Progress analysisProgress;
  if (progress)
    analysisProgress = [&progress](std::string_view stage, double done) {
      progress(stage, kDecodingShare + (1.0 - kDecodingShare) * done);
    };
  song.tracks = analyzer->Run(song.mono, analysisProgress);
  const auto analysedAt = std::chrono::steady_clock::now();
  song.workSeconds = std::chrono::duration<double>(analysedAt - started).count();
  song.analysisSeconds = std::chrono::duration<double>(analysedAt - decodedAt).count();
  if (song.tracks.onsets.empty()) {
    *error = name + ": no onset found (no note or beat starts anywhere in it), nothing to play to";
    Name(problem, ImportProblem::nothingToPlayTo);
    return std::nullopt;
  }
  if (const double rally = RallySeconds(song.tracks.onsets, song.seconds); rally < kRallyShare * song.seconds) {
    *error = name + ": cannot carry a rally: its onsets (" + std::to_string(song.tracks.onsets.size()) +
             " found) give the ball something to land on for only " + Seconds(rally) + " of its " +
             Seconds(song.seconds) + "; a song needs a beat or notes that keep starting";
    Name(problem, ImportProblem::nothingToPlayTo);
    return std::nullopt;
  }
  if (song.tracks.chromas.empty()) {
    *error = name + ": no pitch found anywhere in it";
    Name(problem, ImportProblem::nothingToPlayTo);
    return std::nullopt;
  }
  return song;
}

ImportOutcome SongImporter::Import(const ImportRequest& request, const SongAnalyzer::Progress& progress) {
  // Memory or threads running out, on whichever thread the import runs, refuse the import in
  // one line; nothing has been written by then, or what was is removed on the way out.
  try {
    ImportOutcome outcome = Attempt(request, progress);
    if (!outcome.ok && outcome.refusal.kind == ImportProblem::none) outcome.refusal.kind = ImportProblem::other;
    return outcome;
  } catch (const std::bad_alloc&) {
  } catch (const std::system_error&) {  // a thread the system could not start
  }
  ImportOutcome outcome;
  outcome.error = request.audio.string() + ": not enough memory to import it";
  outcome.refusal.kind = ImportProblem::outOfMemory;
  return outcome;
}

ImportOutcome SongImporter::Attempt(const ImportRequest& request, const SongAnalyzer::Progress& progress) {
  ImportOutcome outcome;
  if (const std::string problem = SongTitle::Problem(request.title); !problem.empty()) {
    outcome.error = "title \"" + request.title + "\" refused: " + problem;
    outcome.refusal.kind = ImportProblem::badTitle;
    return outcome;
  }
  if (const std::string warning = SongTitle::Warning(request.title); !warning.empty())
    outcome.warnings.push_back(warning);

  const fs::path root =
      request.songsFolder.empty() ? UserSongsFolder(request.dataDir, request.assetsDir) : request.songsFolder;
  if (std::string alike = LooksLikeAnother(request, root); !alike.empty()) {
    outcome.error = "title \"" + request.title + "\" refused: " + alike;
    outcome.refusal.kind = ImportProblem::badTitle;
    return outcome;
  }
  if (std::string taken = TakenElsewhere(request, root); !taken.empty()) {
    outcome.error = "title \"" + request.title + "\" refused: " + taken;
    outcome.refusal.kind = ImportProblem::titleTaken;
    return outcome;
  }
  const std::vector<ListedSong> here = ListedSongs::In(root);
  const auto same = std::find_if(here.begin(), here.end(), [&](const ListedSong& song) {
    return ListedSongs::SameTitle(song.title, request.title);
  });
  const bool existing = same != here.end();
  if (existing && !request.force) {
    outcome.error =
        "a song titled \"" + same->title + "\" is already in " + same->folder.string() + "; use --force to replace it";
    outcome.refusal.kind = ImportProblem::songExists;
    return outcome;
  }
  const fs::path folder = existing ? same->folder : FreeFolder(root, request.title);
  // Another import of this title may have finished since the songs were listed, its folder then
  // passed over as taken: the title is its song's now.
  if (!existing)
    for (const ListedSong& song : ListedSongs::In(root))
      if (ListedSongs::SameTitle(song.title, request.title)) {
        outcome.error = "another import made " + song.folder.string() + " while this one of \"" + request.title +
                        "\" ran; nothing was changed (use --force to replace it)";
        outcome.refusal.kind = ImportProblem::songExists;
        return outcome;
      }

  std::string error;
  std::optional<AnalysedSong> song = Analyse(request.audio, request.onsets, progress, &error, &outcome.refusal);
  if (!song) {
    outcome.error = error;
    return outcome;
  }
  outcome.refusal.kind = ImportProblem::cannotWrite;  // until the song's folder stands

  SongInfo info;
  info.title = request.title;
  info.isUnlocked = request.unlocked;
  info.fileName = folder.filename().string();
  info.audioClip = info.fileName + AudioExtension(request.audio);
  const std::string json = SongJson::Text(info, song->tracks);

  // The whole new song is put together in a hidden folder beside the songs and takes the song's
  // place in one step, so a failure at any point leaves the old song (or no song) as it was.
  RemoveStaleStaging(root);
  const fs::path staging = StagingFolder(root, info.fileName, ::getpid());
  const auto fail = [&](const std::string& why) {
    std::error_code ignored;
    fs::remove_all(staging, ignored);
    outcome.error = why;
    return outcome;
  };
  std::error_code ec;
  fs::remove_all(staging, ec);
  fs::create_directories(staging, ec);
  if (ec) return fail("cannot create " + folder.string() + ": " + ec.message());
  if (!WriteSong(staging, folder, request.audio, info.audioClip, json, &error)) return fail(error);
  if (existing) {
    // Swapped in one rename: the old song lands in the staging folder and goes with it.
    if (::renameat2(AT_FDCWD, staging.c_str(), AT_FDCWD, folder.c_str(), RENAME_EXCHANGE) != 0)
      return fail("cannot replace " + folder.string() + ": " + std::strerror(errno) + "; the old song is as it was");
    fs::remove_all(staging, ec);
  } else if (::renameat2(AT_FDCWD, staging.c_str(), AT_FDCWD, folder.c_str(), RENAME_NOREPLACE) != 0) {
    const int why = errno;
    if (why == EEXIST || why == ENOTEMPTY)
      return fail("another import made " + folder.string() + " while this one of \"" + request.title +
                  "\" ran; nothing was changed (use --force to replace it)");
    return fail("cannot create " + folder.string() + ": " + std::strerror(why));
  }

  if (!request.plot.empty() &&
      !WaveformPlot::Write(request.plot, request.title, song->mono, song->sampleRate, song->tracks, &error))
    outcome.warnings.push_back("no plot: " + error);
  outcome.ok = true;
  outcome.refusal.kind = ImportProblem::none;
  outcome.folder = folder;
  outcome.song = std::move(*song);
  return outcome;
}

}  // namespace tools
