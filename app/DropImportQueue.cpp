/*
 * Moves each accepted file from queue_ through current_ to finished_, with one worker thread
 * running the imports and one mutex guarding the shared state. Add either records a refusal in
 * finished_ straight away or queues the file and wakes Work. Work calls Import with the mutex
 * released, and Import's progress callback takes it briefly to update current_. The destructor
 * sets stopping_, which ends the wait in Work or makes the next progress report throw, and then
 * joins the thread.
 */
#include "app/DropImportQueue.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <new>

#include "app/DropWording.h"
#include "music/SongLoader.h"
#include "services/AnalyticsIds.h"
#include "tools/import/SongImporter.h"

namespace app {

namespace fs = std::filesystem;

namespace {

// Thrown from the importer's progress report to stop an import the queue no longer wants; the
// importer writes nothing until its analysis is complete, so nothing is left behind.
struct ImportAbandoned {};

// The lambda takes unsigned char because tolower is undefined for negative values, which a plain
// char can hold for bytes outside ASCII.
std::string Lowercase(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  return text;
}

}  // namespace

DropImportQueue::DropImportQueue(Settings settings) : settings_(std::move(settings)), worker_([this] { Work(); }) {}

DropImportQueue::~DropImportQueue() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
    // Waiting files are dropped here and get no Finished entry.
    queue_.clear();
  }
  wake_.notify_all();
  // The join must come after the lock is released, since the worker needs the mutex to see
  // stopping_ and leave. An import in progress delays it until its next report or its end.
  worker_.join();
}

std::string DropImportQueue::TitleFor(const fs::path& file) {
  std::string title = file.stem().string();
  std::replace(title.begin(), title.end(), '_', ' ');
  // Spaces are trimmed at both ends: "__low_tide_.mp3" becomes "  low tide ", first is 2, the last
  // non-space is 9, and the 8 characters between them give "low tide". A name of underscores alone
  // gives an empty title, which Refusal turns down.
  const auto first = title.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  return title.substr(first, title.find_last_not_of(' ') - first + 1);
}

std::string DropImportQueue::Refusal(const fs::path& file) {
  static constexpr std::array<const char*, 4> kAudio{".wav", ".ogg", ".flac", ".mp3"};
  const std::string extension = Lowercase(file.extension().string());
  const std::string name = file.filename().string();
  if (std::find(kAudio.begin(), kAudio.end(), extension) == kAudio.end()) return DropWording::NotReadable(file);
  // With an error code the file checks report failure by returning false instead of throwing.
  std::error_code ec;
  if (!fs::is_regular_file(file, ec))
    return fs::exists(file, ec) ? name + " is a folder, not an audio file" : name + " is no longer there";
  if (TitleFor(file).empty()) return "Rename " + name + " first: its name gives the song no title";
  return {};
}

void DropImportQueue::Add(const fs::path& file) { Add(file, Choice{}); }

void DropImportQueue::Add(const fs::path& file, Choice choice) {
  // The check reads the file system, so it runs before the mutex is taken. A refused file never
  // reaches queue_, so its entry can come ahead of files added earlier.
  if (std::string refusal = Refusal(file); !refusal.empty()) {
    std::lock_guard lock(mutex_);
    finished_.push_back({file, TitleFor(file), false, {}, nullptr, refusal, {tools::ImportProblem::other}, refusal});
    return;
  }
  if (choice.title.empty()) choice.title = TitleFor(file);
  {
    std::lock_guard lock(mutex_);
    queue_.push_back({file, std::move(choice)});
  }
  wake_.notify_one();
}

std::optional<DropImportQueue::Current> DropImportQueue::current() const {
  std::lock_guard lock(mutex_);
  return current_;
}

int DropImportQueue::waiting() const {
  std::lock_guard lock(mutex_);
  return static_cast<int>(queue_.size());
}

bool DropImportQueue::idle() const {
  std::lock_guard lock(mutex_);
  // Work changes queue_ and current_ within one hold of the mutex, and stores a result in the same
  // hold that clears current_. So idle cannot be true between two steps, and once it is true the
  // results are there for TakeFinished.
  return queue_.empty() && !current_;
}

std::vector<DropImportQueue::Finished> DropImportQueue::TakeFinished() {
  std::lock_guard lock(mutex_);
  return std::exchange(finished_, {});
}

void DropImportQueue::Work() {
  std::unique_lock lock(mutex_);
  while (true) {
    // The predicate is tested before sleeping, so a file added before the worker got here is not
    // missed, and spurious wake-ups are ignored.
    wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
    if (stopping_) return;
    const Waiting waiting = queue_.front();
    queue_.pop_front();
    current_ = Current{waiting.choice.title, "starting", 0.0};
    // The import must run unlocked: the progress callback locks this same mutex and would
    // deadlock, and the main thread's queries would block for the whole import.
    lock.unlock();
    // Stays empty when the import is abandoned, so nothing is added to finished_ and the next pass
    // of the loop sees stopping_.
    std::optional<Finished> result;
    try {
      result = Import(waiting);
    } catch (const ImportAbandoned&) {
    } catch (const std::bad_alloc&) {
      // The importer refuses in words when memory runs out; loading the new song may still.
      const fs::path& file = waiting.file;
      result = Finished{file,
                        waiting.choice.title,
                        false,
                        {},
                        nullptr,
                        file.filename().string() + ": not enough memory to import it",
                        {tools::ImportProblem::outOfMemory},
                        DropWording::Refused({tools::ImportProblem::outOfMemory}, file, waiting.choice.title)};
    }
    lock.lock();
    current_.reset();
    if (result) finished_.push_back(std::move(*result));
  }
}

DropImportQueue::Finished DropImportQueue::Import(const Waiting& waiting) {
  const fs::path& file = waiting.file;
  tools::ImportRequest request;
  request.audio = file;
  request.title = waiting.choice.title;
  request.force = waiting.choice.replace;
  request.dataDir = settings_.dataDir;
  request.assetsDir = settings_.assetsDir;
  const auto progress = [this](std::string_view stage, double done) {
    std::lock_guard lock(mutex_);
    if (stopping_) throw ImportAbandoned{};
    if (current_) {
      current_->stage = stage;
      current_->done = done;
    }
  };
  // The callback may throw ImportAbandoned through this call; Work catches it.
  const tools::ImportOutcome outcome = tools::SongImporter::Import(request, progress);
  if (!outcome.ok)
    return {file,    request.title, false,           {},
            nullptr, outcome.error, outcome.refusal, DropWording::Refused(outcome.refusal, file, request.title)};
  // Loaded as the game lists the player's songs, so the song the list shows is the one it will play.
  SongLoader::Result loaded = SongLoader::Load(outcome.folder, SongTypeId::UserSong);
  if (!loaded)
    return {file,
            request.title,
            false,
            outcome.folder,
            nullptr,
            loaded.error,
            {tools::ImportProblem::other},
            DropWording::Refused({tools::ImportProblem::other}, file, request.title)};
  // The folder and the loaded song are set together with ok; the error, refusal and sentence stay
  // empty.
  return {file, request.title, true, outcome.folder, std::move(loaded.song), {}, {}, {}};
}

}  // namespace app
