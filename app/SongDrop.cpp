#include "app/SongDrop.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/base/Log.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIScrollView.h"
#include "engine/ui/UIText.h"
#include "music/GameConfig.h"
#include "progress/SongList.h"
#include "scene/session/GameSession.h"

namespace app {

namespace {

// What the import panel says under the title: what the importer does, and who waits.
std::string StageLine(const DropImportQueue::Current& current, int waiting) {
  std::string line = "Importing: " + current.stage + " " + std::to_string(static_cast<int>(std::floor(current.done * 100.0))) + "%";
  if (waiting > 0) line += " (" + std::to_string(waiting) + (waiting == 1 ? " more file waits)" : " more files wait)");
  return line;
}

}  // namespace

SongDrop::SongDrop(GameSession& session)
    : session_(session), queue_({session.dataDir(), session.options().assetsDir}) {}

void SongDrop::Drop(const std::string& file) {
  engine::Log::Info("DROP: " + file);
  queue_.Add(file);
}

void SongDrop::OnAnimate(double /*gameDelta*/, double realDelta) {
  if (!session_.engine().scene()) return;
  for (const auto& finished : queue_.TakeFinished()) {
    if (finished.ok) {
      AddSong(finished);
      ShowNotice("\"" + finished.title + "\" is in the song list: press PLAY", DropPanelBuilder::kReadyColor);
    } else {
      engine::Log::Info("DROP: refused: " + finished.error);
      ShowNotice(finished.error, DropPanelBuilder::kRefusedColor);
    }
  }
  ShowProgress();
  CountDownNotice(realDelta);
}

void SongDrop::AddSong(const DropImportQueue::Finished& finished) {
  engine::Log::Info("DROP: \"" + finished.title + "\" joins the song list");
  session_.gameConfig().songsList.push_back(finished.song);
  // A list already built gets the song's panel now; one built later reads it from the list.
  auto* list = session_.scene().FindOne<SongList>();
  if (list && list->started()) {
    list->CreateNewSongPanel(finished.song);
    scrollToEnd_ = true;
  }
}

void SongDrop::ScrollToEnd() {
  scrollToEnd_ = false;
  engine::GameObject* viewport = session_.scene().FindObject("songScroll");
  auto* scroll = viewport ? viewport->GetComponent<engine::UIScrollView>() : nullptr;
  if (scroll) scroll->SetOffset(scroll->MaxOffset());
}

void SongDrop::ShowProgress() {
  engine::Scene& scene = session_.scene();
  // A panel added last frame has been laid out since: the list can show it now.
  if (scrollToEnd_) ScrollToEnd();
  const std::optional<DropImportQueue::Current> current = queue_.current();
  engine::GameObject* list = current ? scene.FindObject("songList") : nullptr;
  if (!list || !list->activeInHierarchy()) {
    if (panel_) scene.Destroy(*panel_->panel);
    panel_.reset();
  } else {
    if (!panel_) {
      engine::GameObject* content = scene.FindObject("songContent");
      if (!content) return;
      panel_ = DropPanelBuilder::BuildImport(scene, *content);
      scrollToEnd_ = true;
    }
    panel_->title->SetText(current->title);
    panel_->stage->SetText(StageLine(*current, queue_.waiting()));
    panel_->bar->SetFillAmount(static_cast<float>(current->done));
  }
}

void SongDrop::ShowNotice(const std::string& line, const engine::Color& color) {
  if (noticeObject_) session_.scene().Destroy(*noticeObject_);
  noticeObject_ = &DropPanelBuilder::BuildNotice(session_.scene(), "dropNotice", line, color);
  noticeLine_ = line;
  noticeLeft_ = kNoticeSeconds;
}

void SongDrop::CountDownNotice(double realDelta) {
  if (noticeLine_.empty()) return;
  noticeLeft_ -= realDelta;
  if (noticeLeft_ > 0.0) return;
  if (noticeObject_) session_.scene().Destroy(*noticeObject_);
  noticeObject_ = nullptr;
  noticeLine_.clear();
}

void SongDrop::OnObjectDestroyed(engine::GameObject& object) {
  if (&object == noticeObject_) noticeObject_ = nullptr;
  if (panel_ && &object == panel_->panel) panel_.reset();
}

void SongDrop::OnSceneUnloaded() {
  // The notice and the panel went with the scene.
  noticeObject_ = nullptr;
  noticeLine_.clear();
  panel_.reset();
  scrollToEnd_ = false;
}

}  // namespace app
