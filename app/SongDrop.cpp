/*
 * Takes music files dropped on the game through an import queue and shows the outcome in the
 * current scene. Drop only queues a file; OnAnimate collects finished imports, which either join
 * the song list or end in a notice or a question, and then refreshes the progress panel. The
 * question's buttons put the same file back in the queue with a decision attached. The UI objects
 * belong to the scene and are held here as plain pointers, so OnObjectDestroyed and
 * OnSceneUnloaded must clear them before they are used again.
 */
#include "app/SongDrop.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/base/Log.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIScrollView.h"
#include "engine/ui/UIText.h"
#include "music/GameConfig.h"
#include "progress/SongList.h"
#include "progress/SongPanel.h"
#include "services/AnalyticsIds.h"
#include "scene/ScreenNames.h"
#include "scene/session/GameSession.h"

namespace app {

namespace {

// What the import panel says under the title: what the importer does, and who waits.
std::string StageLine(const DropImportQueue::Current& current, int waiting) {
  // Rounding down keeps the line from showing 100% early: 0.996 reads as 99%.
  std::string line =
      "Importing: " + current.stage + " " + std::to_string(static_cast<int>(std::floor(current.done * 100.0))) + "%";
  if (waiting > 0) line += " (" + std::to_string(waiting) + (waiting == 1 ? " more file waits)" : " more files wait)");
  return line;
}

// Titles that differ only in case are one song's.
bool SameTitle(const std::string& a, const std::string& b) {
  // The sizes are compared first because std::equal reads as many characters from `b` as `a` has.
  // The characters go in as unsigned char since std::tolower is undefined for negative values.
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](unsigned char x, unsigned char y) {
           return std::tolower(x) == std::tolower(y);
         });
}

}  // namespace

SongDrop::SongDrop(GameSession& session)
    : session_(session), queue_({session.dataDir(), session.options().assetsDir}) {}

void SongDrop::Drop(const std::string& file) {
  engine::Log::Info("DROP: " + file);
  queue_.Add(file);
}

void SongDrop::OnAnimate(double /*gameDelta*/, double realDelta) {
  // Without a scene nothing is taken from the queue, so finished imports wait until there is
  // somewhere to show them.
  if (!session_.engine().scene()) return;
  for (const auto& finished : queue_.TakeFinished()) {
    if (finished.ok) {
      AddSong(finished);
      ShowNotice("\"" + finished.title + "\" is in the song list: press PLAY", DropPanelBuilder::kReadyColor);
    } else {
      engine::Log::Info("DROP: refused: " + finished.error);
      // These two refusals are about the title and can be settled by the player, so they lead to a
      // question; other refusals only get a notice.
      const bool taken = finished.refusal.kind == tools::ImportProblem::songExists ||
                         finished.refusal.kind == tools::ImportProblem::titleTaken;
      if (taken)
        Ask(finished);
      else
        ShowNotice(finished.sentence, DropPanelBuilder::kRefusedColor);
    }
  }
  ShowProgress();
  // The notice runs on real time, so its stay does not depend on how fast game time passes.
  CountDownNotice(realDelta);
}

void SongDrop::AddSong(const DropImportQueue::Finished& finished) {
  engine::Log::Info("DROP: \"" + finished.title + "\" joins the song list");
  auto& songs = session_.gameConfig().songsList;
  // A song replaced by the drop keeps its place in the list, and its panel shows the new one.
  const auto same = std::find_if(songs.begin(), songs.end(), [&](const Halvex::SongDataRef& song) {
    // Only the player's own songs match, so a bundled song with the same title is never
    // overwritten. Empty references in the list are skipped.
    return song && song->songType == SongTypeId::UserSong && SameTitle(song->title, finished.title);
  });
  if (same != songs.end()) {
    *same = finished.song;
    for (SongPanel* panel : session_.scene().FindAll<SongPanel>(true))
      if (panel->GetSongData() && SameTitle(panel->GetSongData()->title, finished.title))
        panel->UpdateMyInfo(finished.song);
    // A replaced song already has its place and panel, so nothing is appended and the list does
    // not scroll.
    return;
  }
  songs.push_back(finished.song);
  // A list already built gets the song's panel now; one built later reads it from the list.
  auto* list = session_.scene().FindOne<SongList>();
  if (list && list->started()) {
    list->CreateNewSongPanel(finished.song);
    scrollToEnd_ = true;
  }
}

void SongDrop::ScrollToEnd() {
  // Cleared before the lookup: if the scroll view is not there, the request is dropped and not
  // retried each frame.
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
  // With no import running `list` stays null, so the branch below removes the panel both then and
  // when the song list is not on screen.
  engine::GameObject* list = current ? scene.FindObject(std::string(ScreenNames::kSongList)) : nullptr;
  if (!list || !list->activeInHierarchy()) {
    if (panel_) scene.Destroy(*panel_->panel);
    panel_.reset();
  } else {
    if (!panel_) {
      engine::GameObject* content = scene.FindObject("songContent");
      // Without the list's content there is nowhere to put the panel; the next frame tries again.
      if (!content) return;
      panel_ = DropPanelBuilder::BuildImport(scene, *content);
      // Set after this call's own check above, so the scroll happens on the next frame.
      scrollToEnd_ = true;
    }
    panel_->title->SetText(current->title);
    panel_->stage->SetText(StageLine(*current, queue_.waiting()));
    panel_->bar->SetFillAmount(static_cast<float>(current->done));
  }
}

void SongDrop::ShowNotice(const std::string& line, const engine::Color& color) {
  // One notice shows at a time: a new one removes the old and starts the full time again.
  if (noticeObject_) session_.scene().Destroy(*noticeObject_);
  noticeObject_ = &DropPanelBuilder::BuildNotice(session_.scene(), "dropNotice", line, color);
  noticeLine_ = line;
  noticeLeft_ = kNoticeSeconds;
}

void SongDrop::Ask(const DropImportQueue::Finished& finished) {
  // Only one question is open at a time, so a later refusal takes the place of an unanswered one.
  CloseQuestion();
  // Only a song of the player's own can be replaced; a bundled one stays.
  const bool replaceable = finished.refusal.kind == tools::ImportProblem::songExists;
  const DropPanelBuilder::Question question =
      DropPanelBuilder::BuildQuestion(session_.scene(), finished.sentence, replaceable);
  questionObject_ = question.canvas;
  questionLine_ = finished.sentence;
  // The buttons are pressed long after `finished` is gone, so the handlers capture copies of the
  // file and title.
  const std::filesystem::path file = finished.file;
  const std::string title = finished.title;
  // There is no replace button when the song cannot be replaced, hence the null test.
  if (question.replace)
    question.replace->onClick.Add(*question.canvas, [this, file, title](engine::GameObject&) {
      CloseQuestion();
      queue_.Add(file, {title, true});
    });
  question.keepBoth->onClick.Add(*question.canvas, [this, file, title](engine::GameObject&) {
    CloseQuestion();
    // The free title is worked out at the click, so songs that joined while the question was open
    // are counted.
    queue_.Add(file, {FreeTitle(title), false});
  });
  question.cancel->onClick.Add(*question.canvas, [this](engine::GameObject&) { CloseQuestion(); });
}

void SongDrop::CloseQuestion() {
  if (questionObject_) session_.scene().Destroy(*questionObject_);
  questionObject_ = nullptr;
  questionLine_.clear();
}

// Numbers start at 2: if "Sunrise" and "sunrise 2" are in the list, the result is "Sunrise 3".
// Bundled songs count as well, unlike in AddSong.
std::string SongDrop::FreeTitle(const std::string& title) const {
  const auto& songs = session_.gameConfig().songsList;
  for (int n = 2;; ++n) {
    std::string candidate = title + " " + std::to_string(n);
    const bool taken = std::any_of(songs.begin(), songs.end(), [&](const Halvex::SongDataRef& song) {
      return song && SameTitle(song->title, candidate);
    });
    if (!taken) return candidate;
  }
}

void SongDrop::CountDownNotice(double realDelta) {
  // An empty line means no notice is running. It is the line and not the object that decides, so
  // the countdown still finishes if the object was destroyed earlier.
  if (noticeLine_.empty()) return;
  noticeLeft_ -= realDelta;
  if (noticeLeft_ > 0.0) return;
  if (noticeObject_) session_.scene().Destroy(*noticeObject_);
  noticeObject_ = nullptr;
  noticeLine_.clear();
}

// Forgets an object that something else destroyed, so that a later Destroy or SetText here does
// not reach a dead pointer.
void SongDrop::OnObjectDestroyed(engine::GameObject& object) {
  if (&object == noticeObject_) noticeObject_ = nullptr;
  if (&object == questionObject_) {
    questionObject_ = nullptr;
    questionLine_.clear();
  }
  if (panel_ && &object == panel_->panel) panel_.reset();
}

void SongDrop::OnSceneUnloaded() {
  // The notice and the panel went with the scene.
  noticeObject_ = nullptr;
  noticeLine_.clear();
  questionObject_ = nullptr;
  questionLine_.clear();
  panel_.reset();
  // A pending scroll was meant for the list that has just gone. The queue is left alone, so its
  // imports carry over to the next scene.
  scrollToEnd_ = false;
}

}  // namespace app
