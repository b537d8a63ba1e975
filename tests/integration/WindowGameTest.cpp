// The game as a player meets it: the window front-end under SDL's dummy video and audio drivers
// (no display, no sound card), the screenshot of a headless run, and the filter that keeps the
// developer shortcuts away from a player.
#include <SDL.h>
#include <SDL_image.h>
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <set>

#include "app/DeveloperKeys.h"
#include "app/WindowGame.h"
#include "engine/platform/sdl/Window.h"
#include "match/GameStateManager.h"
#include "scene/calibration/ClickSongWriter.h"
#include "scene/session/GameSession.h"
#include "scene/session/SongFinder.h"
#include "scene/menus/PauseMenu.h"
#include "scene/session/PlayerKeys.h"
#include "services/GlobalInfos.h"
#include "scene/session/SettingsSystem.h"
#include "engine/ui/UIText.h"
#include "engine/audio/AudioPlayer.h"
#include "engine/platform/ads/AdMediation.h"
#include "tests/integration/HeadlessRunFixture.h"
#include "tests/support/VirtualPad.h"

namespace integration {
namespace {

// A key as the window reads it: down, a frame, up, a frame (`between` runs after the down one).
template <typename Between>
void PushKey(app::WindowGame& game, SDL_Keycode key, Between between) {
  SDL_Event down{};
  down.type = SDL_KEYDOWN;
  down.key.state = SDL_PRESSED;
  down.key.keysym.sym = key;
  SDL_PushEvent(&down);
  game.Step();
  between();
  SDL_Event up = down;
  up.type = SDL_KEYUP;
  up.key.state = SDL_RELEASED;
  SDL_PushEvent(&up);
  game.Step();
}

TEST(DeveloperKeysTest, ShortcutsReachTheGameOnlyInDeveloperMode) {
  engine::InputFrame frame;
  frame.pointerPressed = frame.pointerDown = true;
  frame.pointerX = 120.0f;
  for (const engine::Key key : {engine::Key::H, engine::Key::S, engine::Key::G, engine::Key::Space, engine::Key::Left,
                                engine::Key::Z, engine::Key::Escape}) {
    frame.keysHeld.Set(key);
    frame.keysDown.Set(key);
  }
  const struct {
    bool developerMode;
    std::set<engine::Key> expected;
  } cases[] = {
      {true,
       {engine::Key::H, engine::Key::S, engine::Key::G, engine::Key::Space, engine::Key::Left, engine::Key::Z,
        engine::Key::Escape}},
      {false, {engine::Key::Space, engine::Key::Left, engine::Key::Z, engine::Key::Escape}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.developerMode ? "developer mode" : "player");
    engine::InputFrame filtered = frame;
    app::DeveloperKeys::Filter(filtered, c.developerMode);
    const auto held = filtered.keysHeld.Keys(), down = filtered.keysDown.Keys();
    EXPECT_EQ(std::set<engine::Key>(held.begin(), held.end()), c.expected);
    EXPECT_EQ(std::set<engine::Key>(down.begin(), down.end()), c.expected);
    EXPECT_TRUE(filtered.pointerPressed && filtered.pointerDown);
    EXPECT_EQ(filtered.pointerX, 120.0f);
  }
  // Every shortcut the game polls is filtered, and nothing else of the letters is: P, A and D
  // are the player's keys.
  int letters = 0;
  for (int k = 'A'; k <= 'Z'; ++k) letters += app::DeveloperKeys::IsShortcut(static_cast<engine::Key>(k));
  EXPECT_EQ(letters, 9);
  for (const engine::Key key : {engine::Key::P, engine::Key::A, engine::Key::D})
    EXPECT_FALSE(app::DeveloperKeys::IsShortcut(key));
}

TEST(PlayerKeysTest, PlayerKeysBecomeTheControllersButtonsAndTheirLettersNeverReachTheGame) {
  using engine::Key;
  const struct {
    Key key;
    Key button;  // Key::None: passes as it is
    bool letterStays;
  } cases[] = {
      {Key::Left, Key::PadLeft, true},   {Key::A, Key::PadLeft, false},  {Key::Right, Key::PadRight, true},
      {Key::D, Key::PadRight, false},    {Key::Up, Key::PadUp, true},    {Key::Down, Key::PadDown, true},
      {Key::Enter, Key::PadA, true},     {Key::Escape, Key::PadB, true}, {Key::P, Key::PadStart, false},
      {Key::Space, Key::PadStart, true}, {Key::H, Key::None, true},      {Key::M, Key::None, true},
      {Key::PadA, Key::None, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.key));
    for (const bool wentDown : {true, false}) {
      engine::InputFrame frame;
      frame.keysHeld.Set(c.key);
      frame.keysDown.Set(c.key, wentDown);
      PlayerKeys::Translate(frame);
      const engine::InputFrame once = frame;
      PlayerKeys::Translate(frame);
      EXPECT_EQ(frame, once);  // translating again changes nothing
      EXPECT_EQ(frame.keysHeld.Has(c.key), c.letterStays);
      if (c.button != Key::None) {
        EXPECT_TRUE(frame.keysHeld.Has(c.button));
        EXPECT_EQ(frame.keysDown.Has(c.button), wentDown);
      }
      EXPECT_EQ(frame.keysHeld.Keys().size(), (c.letterStays ? 1u : 0u) + (c.button != Key::None ? 1u : 0u));
    }
  }
}

class WindowGameTest : public HeadlessRunTest {
 protected:
  void SetUp() override {
    HeadlessRunTest::SetUp();
    ::setenv("SDL_VIDEODRIVER", "dummy", 1);
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    song = WriteSong("Window Clicks", ClickSongWriter::VariedOnsets(1.0f, 9.0f, 3), 1.0);
  }

  // The game executable with `arguments`; its exit code.
  int Run(const std::string& arguments) const {
    const std::string command = std::string("'") + RB_RALLYBEAT + "' " + arguments + " --data-dir '" +
                                (dir / "data").string() + "' >'" + (dir / "out").string() + "' 2>&1";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  std::string Output() const {
    std::stringstream text;
    text << std::ifstream(dir / "out").rdbuf();
    return text.str();
  }

  // Loads the session and starts the test's song in it, as the song list's PLAY does.
  void LoadAndStart(GameSession& session) const {
    std::string error;
    ASSERT_TRUE(session.Load(&error)) << error;
    const auto found = SongFinder::Find(session.gameConfig(), song.string());
    ASSERT_TRUE(found) << found.error;
    ASSERT_TRUE(session.Start(found.song, &error)) << error;
  }

  fs::path song;
};

TEST_F(WindowGameTest, LosingFocusPausesAMatchOnlyAndThePauseCardWaitsForResume) {
  engine::Window window;
  ASSERT_TRUE(window.isOpen());
  GameSession session(Options(song));
  LoadAndStart(session);
  ASSERT_FALSE(HasFatalFailure());
  app::WindowGameOptions gameOptions;
  gameOptions.player.autoplay = true;  // it presses through the overlay whenever the gate holds
  app::WindowGame game(session, window, gameOptions);
  auto* pause = session.scene().FindOne<PauseMenu>();
  ASSERT_NE(pause, nullptr);

  // Before the first frame nothing runs yet: losing focus changes nothing.
  window.onFocusChanged.Raise(false);
  EXPECT_FALSE(pause->IsPaused());
  for (int i = 0; i < 90; ++i) game.Step();
  ASSERT_FALSE(pause->IsPaused());
  const double before = session.engine().time().time();

  window.onFocusChanged.Raise(false);
  EXPECT_TRUE(pause->IsPaused());
  EXPECT_TRUE(session.scene().FindObject("pause")->activeInHierarchy());
  window.onFocusChanged.Raise(true);  // regaining focus alone does not let play run
  for (int i = 0; i < 30; ++i) game.Step();
  EXPECT_TRUE(pause->IsPaused());
  EXPECT_EQ(session.engine().time().time(), before);
  pause->Resume();
  for (int i = 0; i < 60 * PauseMenu::kCountdownSeconds + 10; ++i) game.Step();
  EXPECT_FALSE(pause->IsPaused());
  EXPECT_GT(session.engine().time().time(), before);

  // After a failure the continue offer is up: a focus loss pauses nothing.
  Halvex::GameStateManager::die = true;
  game.OnFocusChanged(false);
  EXPECT_FALSE(pause->IsPaused());
  Halvex::GameStateManager::die = false;

  // On the song list the menus go on: game time keeps its scale.
  pause->Pause();
  pause->Songs();
  for (int i = 0; i < 60; ++i) game.Step();
  ASSERT_TRUE(session.scene().FindObject("songList")->activeInHierarchy());
  window.onFocusChanged.Raise(false);
  EXPECT_EQ(session.engine().time().timeScale(), 1.0);
  EXPECT_FALSE(session.scene().FindObject("pause")->activeInHierarchy());
}

// The autoplayer drags the paddle; the player's keys (F11 for fullscreen, Escape) still reach the
// game, in the match and with the mouse held.
TEST_F(WindowGameTest, WithTheAutoplayerTheKeyboardStillReachesTheGame) {
  engine::Window window;
  ASSERT_TRUE(window.isOpen());
  GameSession session(Options(song));
  LoadAndStart(session);
  ASSERT_FALSE(HasFatalFailure());
  app::WindowGameOptions gameOptions;
  gameOptions.player.autoplay = true;
  app::WindowGame game(session, window, gameOptions);
  for (int i = 0; i < 30; ++i) game.Step();
  for (const bool mouseHeld : {false, true}) {
    SCOPED_TRACE(mouseHeld ? "mouse held" : "mouse up");
    if (mouseHeld) {
      SDL_Event press{};
      press.type = SDL_MOUSEBUTTONDOWN;
      press.button.button = SDL_BUTTON_LEFT;
      press.button.state = SDL_PRESSED;
      press.button.x = 270;
      press.button.y = 700;
      SDL_PushEvent(&press);
      game.Step();
    }
    for (const SDL_Keycode key : {SDLK_F11, SDLK_ESCAPE}) {
      PushKey(game, key, [&] {
        const engine::Key expected = key == SDLK_F11 ? engine::Key::F11 : engine::Key::Escape;
        EXPECT_TRUE(session.engine().input().GetKeyDown(expected)) << SDL_GetKeyName(key);
      });
    }
  }
}

// A controller plugged in while the song list shows (SDL's virtual controller: no device
// needed): its D-pad shows the focus on the first song's PLAY and its A presses it.
TEST_F(WindowGameTest, AControllerPluggedInOnTheSongListPressesPlay) {
  // SDL's dummy video never gives the window focus, and a controller speaks to a focused app only.
  SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
  engine::Window window;
  ASSERT_TRUE(window.isOpen());
  GameSession session(Options(song));
  std::string error;
  ASSERT_TRUE(session.Load(&error)) << error;
  session.StartAtLaunch();
  app::WindowGame game(session, window, {});
  for (int i = 0; i < 60 * 3 && !session.scene().FindObject("songList"); ++i) game.Step();
  for (int i = 0; i < 30; ++i) game.Step();
  ASSERT_TRUE(session.scene().FindObject("songList") && session.scene().FindObject("songList")->activeInHierarchy());
  ASSERT_FALSE(GlobalInfos::currentSongData);
  EXPECT_FALSE(SDL_IsScreenSaverEnabled()) << "the splash keeps the screen awake";

  const int device = testsupport::AttachVirtualPad();
  ASSERT_GE(device, 0) << SDL_GetError();
  game.Step();
  ASSERT_NE(window.gamepads(), nullptr);
  EXPECT_EQ(window.gamepads()->count(), 1);
  SDL_Joystick* pad = SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(device));
  ASSERT_NE(pad, nullptr);
  for (const SDL_GameControllerButton button : {SDL_CONTROLLER_BUTTON_DPAD_DOWN, SDL_CONTROLLER_BUTTON_A}) {
    for (const Uint8 state : {SDL_PRESSED, SDL_RELEASED}) {
      SDL_JoystickSetVirtualButton(pad, button, state);
      SDL_JoystickUpdate();
      game.Step();
    }
  }
  for (int i = 0; i < 10; ++i) game.Step();
  ASSERT_TRUE(GlobalInfos::currentSongData);
  EXPECT_EQ(GlobalInfos::currentSongData->title, session.gameConfig().songsList.front()->title);
  SDL_JoystickDetachVirtual(device);
  game.Step();
  EXPECT_EQ(window.gamepads()->count(), 0);
}

// F12 writes the window's frame into the pictures folder (here ~/Pictures/Rally Beat/, in a home
// of the test's own with no desktop folders set up) and says so for two seconds; M turns every
// sound off and on again.
TEST_F(WindowGameTest, F12SavesAScreenshotAndMTurnsTheSoundOffAndOn) {
  const char* realHome = std::getenv("HOME");
  const std::string home = realHome ? realHome : "";
  ::setenv("HOME", (dir / "home").string().c_str(), 1);
  fs::create_directories(dir / "home");
  engine::Window window;
  ASSERT_TRUE(window.isOpen());
  GameSession session(Options(song));
  LoadAndStart(session);
  ASSERT_FALSE(HasFatalFailure());
  auto& settings = session.engine().AddSystem<SettingsSystem>(session.engine(), nullptr, nullptr);
  app::WindowGameOptions gameOptions;
  gameOptions.player.autoplay = true;
  app::WindowGame game(session, window, gameOptions);
  for (int i = 0; i < 60; ++i) game.Step();
  auto press = [&](SDL_Keycode key) { PushKey(game, key, [] {}); };
  auto notice = [&session]() -> std::string {
    const engine::GameObject* toast = session.scene().FindObject("toast");
    if (!toast || !toast->activeInHierarchy()) return "";
    return session.scene().FindObject("toastText")->GetComponent<engine::UIText>()->text();
  };

  press(SDLK_F12);
  game.Step();
  const fs::path folder = dir / "home" / "Pictures" / "Rally Beat";
  std::vector<fs::path> shots;
  if (fs::is_directory(folder))
    for (const auto& entry : fs::directory_iterator(folder)) shots.push_back(entry.path());
  ASSERT_EQ(shots.size(), 1u);
  EXPECT_EQ(shots[0].extension(), ".png");
  EXPECT_GT(fs::file_size(shots[0]), 1000u);
  EXPECT_EQ(notice(), "Screenshot saved");
  for (int i = 0; i < 60 * 2 + 5; ++i) game.Step();
  EXPECT_EQ(notice(), "");

  ASSERT_NE(session.songPlayer(), nullptr);
  const float heard = session.songPlayer()->Volume();
  EXPECT_GT(heard, 0.0f);
  press(SDLK_m);
  EXPECT_TRUE(settings.soundOff());
  EXPECT_EQ(session.songPlayer()->Volume(), 0.0f);
  EXPECT_EQ(notice(), "Sound off");
  press(SDLK_m);
  EXPECT_FALSE(settings.soundOff());
  EXPECT_EQ(session.songPlayer()->Volume(), heard);
  EXPECT_EQ(notice(), "Sound on");
  ::setenv("HOME", home.c_str(), 1);
}

// The app as the window reports it: paused while it has no focus or is minimised, which the ad
// service hears (a rewarded ad's time stands still, so it neither runs out nor pays while the
// player is away) and which pauses a match; a song started at once leaves the screen saver to
// the desktop, while the launch splash keeps the screen awake (the controller test starts there).
TEST_F(WindowGameTest, TheAppIsPausedWhileTheWindowIsAwayAndARewardedAdWaitsForIt) {
  engine::Window window;
  ASSERT_TRUE(window.isOpen());
  GameSession session(Options(song));
  LoadAndStart(session);
  ASSERT_FALSE(HasFatalFailure());
  app::WindowGame game(session, window, {});
  for (int i = 0; i < 30; ++i) game.Step();
  EXPECT_TRUE(SDL_IsScreenSaverEnabled());
  engine::AdMediation* ads = session.adMediation();
  ASSERT_NE(ads, nullptr);
  EXPECT_FALSE(session.application().IsPaused());

  for (const bool minimise : {false, true}) {
    SCOPED_TRACE(minimise ? "minimised" : "focus lost");
    if (minimise)
      window.onMinimizedChanged.Raise(true);
    else
      window.onFocusChanged.Raise(false);
    EXPECT_TRUE(session.application().IsPaused());
    EXPECT_TRUE(ads->IsAppPaused());
    if (minimise)
      window.onMinimizedChanged.Raise(false);
    else
      window.onFocusChanged.Raise(true);
    EXPECT_FALSE(session.application().IsPaused());
    EXPECT_FALSE(ads->IsAppPaused());
  }

  for (int i = 0; i < 60 * 20 && !ads->IsRewardedVideoAvailable(); ++i) game.Step();
  ASSERT_TRUE(ads->IsRewardedVideoAvailable());
  ads->ShowRewardedVideo();
  for (int i = 0; i < 60; ++i) game.Step();
  ASSERT_NE(ads->CurrentShow(), nullptr);
  const double before = ads->CurrentShow()->elapsedSeconds;
  EXPECT_GT(before, 0.5);
  window.onMinimizedChanged.Raise(true);
  for (int i = 0; i < 120; ++i) game.Step();
  ASSERT_NE(ads->CurrentShow(), nullptr);
  EXPECT_EQ(ads->CurrentShow()->elapsedSeconds, before);
  window.onMinimizedChanged.Raise(false);
  for (int i = 0; i < 30; ++i) game.Step();
  ASSERT_NE(ads->CurrentShow(), nullptr);
  EXPECT_GT(ads->CurrentShow()->elapsedSeconds, before);
}

TEST_F(WindowGameTest, TheWindowPlaysASongToItsEndStoresTheStarsAndClosesCleanly) {
  // A few frames, closed by the frame limit: exit 0.
  EXPECT_EQ(Run("--song '" + song.string() + "' --frames 20"), 0) << Output();
  EXPECT_NE(Output().find("in 20 frames"), std::string::npos) << Output();

  // On ALSA, with or without a sound card: none of the library's own lines reach the console.
  ::setenv("SDL_AUDIODRIVER", "alsa", 1);
  EXPECT_EQ(Run("--song '" + song.string() + "' --frames 5"), 0) << Output();
  ::setenv("SDL_AUDIODRIVER", "dummy", 1);
  EXPECT_EQ(Output().find("ALSA lib"), std::string::npos) << Output();

  // The whole song with the autoplayer on the SDL audio path, then a few seconds of the result
  // screen. The window runs on the real clock, where a late frame on a loaded machine (or under
  // the sanitizers) can make the autoplayer miss and leave the run on the continue offer, which is
  // the player's to answer (see WindowFlowTest): god mode keeps every ball in play, so the song
  // always reaches its end. The frame limit only guards a run that never closes.
  const fs::path report = dir / "r.json";
  const fs::path settings = SettingsWith([](nlohmann::json& s) { s["godMode"] = true; });
  ASSERT_EQ(Run("--song '" + song.string() + "' --autoplay --quit-at-end --frames 3000 --settings '" +
                settings.string() + "' --report '" + report.string() + "'"),
            0)
      << Output();
  const auto json = nlohmann::json::parse(std::ifstream(report));
  EXPECT_FALSE(json["flights"].empty());
  EXPECT_EQ(json["screens"][0], "loading") << "a song named on the command line starts at once";
  EXPECT_EQ(json["endReason"], "completed");
  EXPECT_EQ(json["stars"], 3);
  EXPECT_EQ(json["screens"].back(), "result");
  EXPECT_FALSE(json["storedRecord"].is_null());
  EXPECT_EQ(Output().find("in 3000 frames"), std::string::npos) << "closed by the frame limit, not at the end";
  // The window leaves the offer to the player.
  EXPECT_EQ(Run("--song '" + song.string() + "' --continue"), 2) << Output();
}

// The RGBA pixels of a PNG, with its size.
struct Picture {
  int width = 0, height = 0;
  std::vector<std::uint32_t> pixels;
  std::uint32_t At(int x, int y) const { return pixels[static_cast<std::size_t>(y * width + x)]; }
};

Picture LoadPng(const fs::path& file) {
  Picture picture;
  SDL_Surface* loaded = IMG_Load(file.string().c_str());
  if (!loaded) return picture;
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  if (!rgba) return picture;
  picture.width = rgba->w;
  picture.height = rgba->h;
  for (int y = 0; y < rgba->h; ++y) {
    const auto* row =
        reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(rgba->pixels) + y * rgba->pitch);
    picture.pixels.insert(picture.pixels.end(), row, row + rgba->w);
  }
  SDL_FreeSurface(rgba);
  return picture;
}

TEST_F(WindowGameTest, AScreenshotShowsTheMatchAndTheHudMovesWithTheSong) {
  const fs::path early = dir / "early.png", late = dir / "late.png";
  const std::string songArgument = " --song '" + song.string() + "'";
  ASSERT_EQ(Run("--headless --autoplay --screenshot '" + early.string() + "' --at 0.5" + songArgument), 0) << Output();
  ASSERT_EQ(Run("--headless --autoplay --screenshot '" + late.string() + "' --at 4.5" + songArgument), 0) << Output();
  // Without the autoplayer the match stands behind the overlay, and the picture is still drawn.
  ASSERT_EQ(Run("--headless --screenshot '" + (dir / "held.png").string() + "' --at 1" + songArgument), 0) << Output();

  const Picture a = LoadPng(early), b = LoadPng(late), held = LoadPng(dir / "held.png");
  for (const Picture* picture : {&a, &b, &held}) {
    ASSERT_EQ(picture->width, 540);
    ASSERT_EQ(picture->height, 960);
    EXPECT_GT(std::set<std::uint32_t>(picture->pixels.begin(), picture->pixels.end()).size(), 8u);
  }
  // The HUD (progress bar, scores) sits in the top fifth; between the two times it changed.
  int changed = 0;
  for (int y = 0; y < 960 / 5; ++y)
    for (int x = 0; x < 540; ++x) changed += a.At(x, y) != b.At(x, y);
  EXPECT_GT(changed, 100);
}

}  // namespace
}  // namespace integration
