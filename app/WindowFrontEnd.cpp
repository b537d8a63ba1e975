#include "app/WindowFrontEnd.h"

#include <SDL.h>

#include <filesystem>
#include <iostream>

#include "cli/CommandLine.h"
#include "app/GameIcon.h"
#include "app/RunSummary.h"
#include "app/SongDrop.h"
#include "engine/audio/sdl/SoundOutput.h"
#include "engine/base/Log.h"
#include "engine/platform/DataDirectory.h"
#include "engine/platform/sdl/Window.h"
#include "scene/session/SettingsSystem.h"
#include "scene/session/SongFinder.h"

namespace app {

namespace {

constexpr int kIconSize = 64;  // the window's icon; the desktop scales it as it needs

void PrintDrivers(engine::Window& window) {
  SDL_RendererInfo info{};
  SDL_GetRendererInfo(window.sdlRenderer(), &info);
  std::cout << "video driver " << SDL_GetCurrentVideoDriver() << ", renderer " << info.name
            << ((info.flags & SDL_RENDERER_ACCELERATED) ? " (accelerated)" : " (software)")
            << (window.vsync() ? ", vsync" : ", paced by the game") << "\n";
}

}  // namespace

int WindowFrontEnd::Run(SessionOptions sessionOptions, const WindowGameOptions& game, const WindowRunOptions& run,
                        std::string* noWindow) {
  engine::WindowOptions windowOptions = run.window;
  windowOptions.appId = RB_APP_ID;
  windowOptions.icon = GameIcon::Draw(kIconSize);
  // A player's own controller mappings (SDL's gamecontrollerdb.txt format) in the data folder.
  const std::filesystem::path mappings =
      engine::DataDirectory::Resolve(sessionOptions.dataDir.string(), sessionOptions.assetsDir) /
      "gamecontrollerdb.txt";
  std::error_code missing;
  if (std::filesystem::is_regular_file(mappings, missing)) windowOptions.controllerMappings = mappings.string();
  // Where the window was when the game last closed.
  const std::filesystem::path placementFile = mappings.parent_path() / kPlacementFile;
  windowOptions.fitToDisplay = true;
  windowOptions.remembered = engine::WindowPlacement::Load(placementFile);
  engine::Window window(windowOptions);
  SDL_FreeSurface(windowOptions.icon);
  if (!window.isOpen()) {
    if (noWindow) *noWindow = window.error();
    return kNoWindow;
  }
  if (run.measure) PrintDrivers(window);
  sessionOptions.audioDevice = &engine::SoundOutput::Open;
  GameSession session(sessionOptions);
  std::string error;
  if (!session.Load(&error)) return CommandLine::Fail(error);
  // Audio files dropped on the window become songs.
  auto& songDrop = session.engine().AddSystem<SongDrop>(session);
  window.onFileDropped.Subscribe(&songDrop, &SongDrop::Drop);
  // The player's settings, from the settings panel of earlier launches.
  session.engine().AddSystem<SettingsSystem>(session.engine(), &session.store(),
                                             [&window](bool fullscreen) { window.SetFullscreen(fullscreen); });
  if (run.song.empty()) {
    session.StartAtLaunch();  // the splash, then the song list
  } else {
    // A song named on the command line starts at once, as if chosen in the list.
    const auto found = SongFinder::Find(session.gameConfig(), run.song);
    if (!found) return CommandLine::Fail(found.error);
    if (!session.Start(found.song, &error)) return CommandLine::Fail(error);
  }
  RunReport report;
  {
    WindowGame play(session, window, game);
    play.Run();
    if (run.measure) {
      const char* audio = SDL_GetCurrentAudioDriver();
      std::cout << "audio driver " << (audio ? audio : "none") << "\n";
      WindowGame::PrintMeasurements(play.samples(), std::cout);
    }
    report = play.report();
  }
  if (const auto placement = window.Placement()) {
    std::string notSaved;
    if (!placement->Save(placementFile, &notSaved)) engine::Log::Warning("WINDOW: " + notSaved);
  }
  const std::filesystem::path& reportFile = game.outputs.report;
  if (!reportFile.empty() && !report.Write(reportFile, &error)) return CommandLine::Fail(error);
  RunSummary::Print(report, 1.0 / 60.0, reportFile.string(), std::cout, "window");
  return 0;
}

}  // namespace app
