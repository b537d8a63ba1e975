/*
 * Assembles UI for dropped songs out of PanelParts elements: the import card inside the song list,
 * and the notice and question strips on canvases of their own. Nothing is stored here: the import
 * and question builders hand back raw pointers to the parts that change or need wiring, and the
 * caller sets texts, progress and onClick handlers afterwards. Both strips share one sort order
 * and one fill, and grow upward from the bottom edge.
 */
#include "scene/panels/DropPanelBuilder.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIText.h"
#include "scene/panels/PanelParts.h"
#include "scene/panels/SongPanelBuilder.h"
#include "scene/Palette.h"

using engine::GameObject;
using engine::Vec2;

namespace {

// Shared by the track and its fill, so that a full bar covers the track exactly.
constexpr float kBarWidth = 400.0f;
constexpr float kNoticeHeight = 60.0f;
constexpr float kQuestionHeight = 150.0f;

}  // namespace

// Title and stage start empty and the bar at zero; the caller drives them through the returned
// pointers, which are valid only while the panel exists.
DropPanelBuilder::ImportPanel DropPanelBuilder::BuildImport(engine::Scene& scene, GameObject& content) {
  GameObject& panel = PanelParts::Panel(scene, "importPanel", content, {0.5f, 0.0f}, Vec2(0.0f),
                                        SongPanelBuilder::kSize, Palette::kInk, 26.0f, Palette::kTeal, 2.0f);
  // Texts are placed by their centre: x 235 with a width of 430 spans 20 to 450, so left-aligned
  // lines start 20 from the panel's edge.
  auto& title = PanelParts::Text(scene, "importTitle", panel, {0.0f, 0.0f}, {235.0f, 30.0f}, {430.0f, 40.0f}, "", 28);
  title.SetAlignment(engine::TextAlignment::Left);
  auto& stage = PanelParts::Text(scene, "importStage", panel, {0.0f, 0.0f}, {235.0f, 64.0f}, {430.0f, 26.0f}, "", 18,
                                 Palette::kSoftText);
  stage.SetAlignment(engine::TextAlignment::Left);
  GameObject& track =
      PanelParts::Element(scene, "importTrack", panel, {0.5f, 1.0f}, {0.0f, -24.0f}, {kBarWidth, 14.0f});
  track.AddComponent<engine::UIImage>().SetColor(Palette::kDeepInk);
  GameObject& fill = PanelParts::Element(scene, "importBar", track, Vec2(0.5f), Vec2(0.0f), {kBarWidth, 14.0f});
  auto& bar = fill.AddComponent<engine::UIImage>();
  bar.SetColor(Palette::kTeal);
  // The fill amount, not the element's width, shows progress: at 0.25 a quarter of the 400-wide
  // bar is painted.
  bar.SetFillMethod(engine::FillMethod::Horizontal);
  bar.SetFillAmount(0.0f);
  return {&panel, &title, &stage, &bar};
}

GameObject& DropPanelBuilder::BuildNotice(engine::Scene& scene, const std::string& name, const std::string& line,
                                          const engine::Color& color) {
  GameObject& canvas = PanelParts::Canvas(scene, name, kNoticeOrder);
  // A solid strip along the bottom edge, edged in the notice's colour: nothing behind it (the
  // match's landing map sits in that corner) shows through or competes with the line.
  GameObject& strip = PanelParts::Element(scene, name + "Strip", canvas, {0.5f, 1.0f}, Vec2(0.0f),
                                          {engine::Canvas::kReferenceWidth, kNoticeHeight}, {0.5f, 1.0f});
  strip.AddComponent<engine::UIImage>().SetColor(kNoticeFill);
  PanelParts::Element(scene, name + "Edge", strip, {0.5f, 0.0f}, Vec2(0.0f), {engine::Canvas::kReferenceWidth, 2.0f},
                      {0.5f, 0.0f})
      .AddComponent<engine::UIImage>()
      .SetColor(color);
  PanelParts::Text(scene, name + "Text", strip, Vec2(0.5f), Vec2(0.0f),
                   {engine::Canvas::kReferenceWidth - 20.0f, kNoticeHeight - 8.0f}, line, 16, color);
  return canvas;
}

DropPanelBuilder::Question DropPanelBuilder::BuildQuestion(engine::Scene& scene, const std::string& line,
                                                           bool offerReplace) {
  GameObject& canvas = PanelParts::Canvas(scene, "dropQuestion", kNoticeOrder);
  GameObject& strip = PanelParts::Element(scene, "dropQuestionStrip", canvas, {0.5f, 1.0f}, Vec2(0.0f),
                                          {engine::Canvas::kReferenceWidth, kQuestionHeight}, {0.5f, 1.0f});
  strip.AddComponent<engine::UIImage>().SetColor(kNoticeFill);
  PanelParts::Element(scene, "dropQuestionEdge", strip, {0.5f, 0.0f}, Vec2(0.0f),
                      {engine::Canvas::kReferenceWidth, 2.0f}, {0.5f, 0.0f})
      .AddComponent<engine::UIImage>()
      .SetColor(Palette::kTeal);
  PanelParts::Text(scene, "dropQuestionText", strip, {0.5f, 0.0f}, {0.0f, 38.0f},
                   {engine::Canvas::kReferenceWidth - 20.0f, 44.0f}, line, 22, Palette::kText);
  // Two or three buttons in a row under the line.
  const float step = offerReplace ? 170.0f : 200.0f;
  // x is the next button's centre, and the row is centred on 0. Three buttons with a step of 170
  // land at -170, 0 and 170; two with a step of 200 land at -100 and 100.
  float x = offerReplace ? -step : -0.5f * step;
  // Captures x by reference and moves it on after building, so the order of the calls is the order
  // on screen, left to right.
  auto button = [&](const char* name, const char* label, const engine::Color& fill) {
    engine::UIButton& b =
        PanelParts::Button(scene, name, strip, {0.5f, 0.0f}, {x, 102.0f}, {156.0f, 56.0f}, label, fill, 22);
    x += step;
    return &b;
  };
  // replace stays null unless it is offered, so the caller has to test it before wiring.
  Question question{&canvas, nullptr, nullptr, nullptr};
  if (offerReplace) question.replace = button("DropReplace", "REPLACE", Palette::kAdPurple);
  question.keepBoth = button("DropKeepBoth", "KEEP BOTH", Palette::kPlayGreen);
  question.cancel = button("DropCancel", "CANCEL", Palette::kInk);
  return question;
}
