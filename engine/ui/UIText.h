// A line or block of text on the canvas, drawn inside its object's RectTransform. Font sizes
// are reference-canvas pixels. Main thread only.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/base/Color.h"

namespace engine {

// Where the text sits within its rectangle.
enum class TextAlignment { TopLeft, Top, TopRight, Left, Center, Right, BottomLeft, Bottom, BottomRight };

class UIText : public Component {
 public:
  explicit UIText(std::string text = {}, int fontSize = 32) : text_(std::move(text)) { SetFontSize(fontSize); }

  const std::string& text() const { return text_; }
  void SetText(std::string text) { text_ = std::move(text); }
  int fontSize() const { return fontSize_; }
  // Below 1 is bad data: it warns and becomes 1.
  void SetFontSize(int pixels);
  engine::Color color() const { return color_; }
  void SetColor(const engine::Color& color) { color_ = color; }
  TextAlignment alignment() const { return alignment_; }
  void SetAlignment(TextAlignment alignment) { alignment_ = alignment; }

 private:
  std::string text_;
  int fontSize_ = 32;
  Color color_ = kWhite;
  TextAlignment alignment_ = TextAlignment::Center;
};

}  // namespace engine
