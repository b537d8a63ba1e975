// The flight-time search that every ball flight asks for: a 3-minute song with 4 onsets a
// second (720 onsets), the walk and the audio placed at points across the song the way play
// leaves them (the audio 2.3 s behind the walk's next onset). The search must not allocate:
// every benchmark counts the heap allocations made inside its timed loop.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioPlayer.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/platform/Log.h"
#include "match/GameStateManager.h"
#include "match/TutorialManager.h"
#include "music/MusicManager.h"
#include "music/RhythmizationManager.h"
#include "players/BoardViev.h"
#include "players/CharacterAnimation.h"
#include "rally/BallFlyEvent.h"
#include "rally/GameData.h"
#include "rally/GameSettings.h"
#include "rally/ObjectLogic.h"
#include "rally/PathManager.h"
#include "rally/SpawnManager.h"

namespace {
std::atomic<long> heapAllocations{0};
}  // namespace

// Counts every allocation of the benchmark binary (a relaxed increment; nothing else changes).
// Every plain form is replaced, so each allocation and its release meet in malloc and free; the
// compiler cannot see that pairing.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
namespace {
void* CountedAlloc(std::size_t size) noexcept {
  heapAllocations.fetch_add(1, std::memory_order_relaxed);
  return std::malloc(size ? size : 1);
}
void* CountedAllocOrThrow(std::size_t size) {
  if (void* p = CountedAlloc(size)) return p;
  throw std::bad_alloc();
}
}  // namespace
void* operator new(std::size_t size) { return CountedAllocOrThrow(size); }
void* operator new[](std::size_t size) { return CountedAllocOrThrow(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return CountedAlloc(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return CountedAlloc(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
#pragma GCC diagnostic pop

namespace {

constexpr float kSongSeconds = 180.0f;
constexpr float kOnsetsPerSecond = 4.0f;
constexpr float kMusicDelay = 2.3f;

// Puts one component of each type on `object` and binds the type to it.
template <typename... Types>
void AddBound(engine::GameObject& object, engine::Injector& in) {
  (object.AddComponent<Types>(), ...);
  (in.BindComponent<Types>(), ...);
}

// The match's music, rhythm and state components on the virtual audio output, loaded but not
// yet run: the search needs only the song, the walk's position and the audio position.
class SearchScene {
 public:
  SearchScene() {
    engine::Log::SetConsole(false);  // the set-up and the walk log every step
    engine_.AddSystem<engine::AudioSystem>();
    engine_.RegisterScene("match", [this](engine::Scene& s) {
      s.CreateObject("settings").AddComponent<GameSettings>().gameData = &gameData_;
      s.CreateObject("ball").AddComponent<ObjectLogic>();
      s.CreateObject("serveRelay").AddComponent<BallFlyEvent>();
      // What the three managers' required fields ask for.
      AddBound<Halvex::GameStateManager, MusicManager, Halvex::RhythmizationManager, Halvex::TutorialManager,
               Halvex::SpawnManager, PathManager, BoardViev, CharacterAnimation>(s.CreateObject("managers"),
                                                                                 s.injector());
    });
    engine_.LoadSceneNow("match");
    music_ = engine_.scene()->FindOne<MusicManager>();
    rhythm_ = engine_.scene()->FindOne<Halvex::RhythmizationManager>();

    auto song = std::make_shared<Halvex::SongData>();
    song->title = "Three minutes";
    song->audioClip = engine::AudioClip::FromSamples(std::vector<float>(static_cast<std::size_t>(kSongSeconds * 8000)),
                                                     1, 8000, song->title);
    const int count = static_cast<int>(kSongSeconds * kOnsetsPerSecond);
    for (int i = 0; i < count; ++i)
      song->onsets.push_back({0.5f + static_cast<float>(i) / kOnsetsPerSecond, (i % 3 == 0) ? 1.0f : 0.4f});
    song->chromas.push_back({0.0f, 1.0f, Halvex::Note::A});
    song_ = song;
    music_->songData = song_;
    music_->delayedAudioSource->SetClip(song_->audioClip);
    Halvex::GameStateManager::musicDelay = kMusicDelay;
    rhythm_->SetupSongTrack(song_);
  }

  ~SearchScene() { engine::Log::SetConsole(true); }
  SearchScene(const SearchScene&) = delete;
  SearchScene& operator=(const SearchScene&) = delete;

  // Moves the walk to the first onset at or after `seconds` and the audio kMusicDelay behind it.
  void PlaceAt(float seconds) {
    while (!rhythm_->IsGameOver() &&
           song_->onsets[static_cast<std::size_t>(rhythm_->GetCurrentBeat())].timestamp < seconds)
      rhythm_->OnOnsetAction();
    music_->delayedAudioSource->SetPosition(std::max(0.0f, seconds - kMusicDelay));
  }

  const Halvex::RhythmizationManager& rhythm() const { return *rhythm_; }

 private:
  Halvex::GameData gameData_;
  engine::Engine engine_;
  MusicManager* music_ = nullptr;
  Halvex::RhythmizationManager* rhythm_ = nullptr;
  Halvex::SongDataRef song_;
};

template <typename Search>
void RunSearch(benchmark::State& state, SearchScene& scene, Search search) {
  const long before = heapAllocations.load(std::memory_order_relaxed);
  for (auto _ : state) benchmark::DoNotOptimize(search(scene.rhythm()));
  const long allocations = heapAllocations.load(std::memory_order_relaxed) - before;
  state.counters["allocs"] = static_cast<double>(allocations);
  if (allocations != 0) state.SkipWithError("the flight-time search allocated");
}

// A flight's search, minimum 0.5 s, from the walk's position at `range(0)` seconds.
void BM_FlightSearch(benchmark::State& state) {
  SearchScene scene;
  scene.PlaceAt(static_cast<float>(state.range(0)));
  RunSearch(state, scene, [](const auto& r) { return r.GetAnimationTimeToNextDesiredBall(0.5f); });
}
BENCHMARK(BM_FlightSearch)->Arg(3)->Arg(45)->Arg(90)->Arg(135)->Arg(178);

// The end of the song: no onset is far enough away, so the search walks the whole rest of the
// track before answering 999 (the worst case, from `range(0)` seconds).
void BM_FlightSearchToTheSentinel(benchmark::State& state) {
  SearchScene scene;
  scene.PlaceAt(static_cast<float>(state.range(0)));
  RunSearch(state, scene, [](const auto& r) { return r.GetAnimationTimeToNextDesiredBall(1000.0f); });
}
BENCHMARK(BM_FlightSearchToTheSentinel)->Arg(0)->Arg(90)->Arg(178);

}  // namespace
