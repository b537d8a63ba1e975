// Songs made from audio files dropped on the game's window, while the game runs: each file goes
// to the drop-import queue (one import at a time, on its worker thread), the song list shows the
// import's panel with its progress bar while it works, and the finished song joins the song
// list, unlocked, with its own panel, so it can be played at once. A file that cannot become a
// song says why in a player's sentence along the bottom of the screen for a few seconds, over
// whatever screen is up (the log keeps the importer's precise reason); one whose title a song
// of the list already has asks whether to replace the player's own song of that title or to
// keep both, the new one under the next free title ("Low Tide 2"). An engine system, so it keeps up with every frame
// the game draws and outlives the scene's reloads. Main thread only.
#pragma once

#include <optional>
#include <string>

#include "app/DropImportQueue.h"
#include "engine/core/EngineSystem.h"
#include "engine/base/Color.h"
#include "scene/panels/DropPanelBuilder.h"

class GameSession;

namespace app {

class SongDrop : public engine::EngineSystem {
 public:
  // How long a notice stays on screen, in real seconds.
  static constexpr double kNoticeSeconds = 5.0;

  // `session` must be loaded; it outlives the system's use (the engine it belongs to ends it).
  explicit SongDrop(GameSession& session);

  // A file dropped on the window.
  void Drop(const std::string& file);

  const DropImportQueue& queue() const { return queue_; }
  // The notice on screen, or empty.
  const std::string& notice() const { return noticeLine_; }
  // The question on screen, or empty.
  const std::string& question() const { return questionLine_; }
  // The first title "<title> 2", "<title> 3", ... that no song of the list has.
  std::string FreeTitle(const std::string& title) const;

  void OnAnimate(double gameDelta, double realDelta) override;
  void OnObjectDestroyed(engine::GameObject& object) override;
  void OnSceneUnloaded() override;

 private:
  void AddSong(const DropImportQueue::Finished& finished);
  void ShowProgress();
  void ScrollToEnd();
  void ShowNotice(const std::string& line, const engine::Color& color);
  void Ask(const DropImportQueue::Finished& finished);
  void CloseQuestion();
  void CountDownNotice(double realDelta);

  GameSession& session_;
  DropImportQueue queue_;
  std::optional<DropPanelBuilder::ImportPanel> panel_;
  engine::GameObject* noticeObject_ = nullptr;
  std::string noticeLine_;
  engine::GameObject* questionObject_ = nullptr;
  std::string questionLine_;
  double noticeLeft_ = 0.0;
  bool scrollToEnd_ = false;
};

}  // namespace app
