/*
 * Stacks the heading and the song panels downwards inside one element, and hands each panel to
 * NextSongsSetup in top-to-bottom order. The element's height and the panels' offsets use the same
 * heading, panel and gap sizes, so they must change together.
 */
#include "scene/panels/SuggestionsPanelBuilder.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/RectTransform.h"
#include "progress/NextSongsSetup.h"
#include "progress/SongPanel.h"
#include "scene/panels/PanelParts.h"
#include "scene/panels/SongPanelBuilder.h"
#include "scene/Palette.h"

using engine::GameObject;
using engine::Vec2;

GameObject& SuggestionsPanelBuilder::Build(engine::Scene& scene, GameObject& parent, float top) {
  constexpr float kGap = 14.0f;
  constexpr float kHeading = 44.0f;
  // With two panels of height 120 this is 44 + 2 * (120 + 14) = 312, including a gap below the
  // last panel.
  const float height = kHeading + kSuggestions * (SongPanelBuilder::kSize.y + kGap);
  GameObject& suggestions = PanelParts::Element(scene, "suggestions", parent, {0.5f, 0.0f}, {0.0f, top},
                                                {SongPanelBuilder::kSize.x, height}, {0.5f, 0.0f});
  PanelParts::Text(scene, "suggestionsTitle", suggestions, {0.5f, 0.0f}, {0.0f, 0.5f * kHeading},
                   {SongPanelBuilder::kSize.x, kHeading}, "Play next", 28, Palette::kSoftText);
  auto& setup = suggestions.AddComponent<NextSongsSetup>();
  for (int i = 0; i < kSuggestions; ++i) {
    GameObject& panel =
        SongPanelBuilder::Build(scene, "suggestion" + std::to_string(i + 1), suggestions, "Suggestion:", "Suggestion:");
    // Panel 0 sits at y = 44 and panel 1 at 44 + 134 = 178.
    panel.GetComponent<engine::RectTransform>()->SetPosition(
        {0.0f, kHeading + static_cast<float>(i) * (SongPanelBuilder::kSize.y + kGap)});
    // With the pivot at the top centre, y is the panel's top edge, which the offsets above rely
    // on.
    panel.GetComponent<engine::RectTransform>()->SetPivot({0.5f, 0.0f});
    setup.panels.push_back(panel.GetComponent<SongPanel>());
  }
  return suggestions;
}
