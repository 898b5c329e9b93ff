#pragma once
// A label. Its text may carry colour tags, <color=#RRGGBB>..</color> (also #RRGGBBAA and the
// usual colour names such as cyan), and <b>, <i>: they are parsed into runs for the renderer
// and into `plainText` without tags. A tag that cannot be read stays in the text as written.

#include <string>
#include <vector>

#include "platform/ui/Graphic.h"

namespace ui {

enum class TextAnchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };

struct TextRun {
  std::string text;
  bool hasColor = false;  // false: the Text's own colour
  engine::Color color;
  bool bold = false;
  bool italic = false;
};

class Text final : public Graphic {
 public:
  Text() { raycastTarget = false; }  // labels do not swallow touches unless asked to

  const std::string& text() const { return text_; }
  void SetText(std::string value);
  const std::string& plainText() const { return plain_; }
  const std::vector<TextRun>& runs() const { return runs_; }

  bool supportRichText = true;
  int fontSize = 14;
  std::string font;
  TextAnchor alignment = TextAnchor::UpperLeft;
  // When set, the type is drawn smaller (fontSize at most, resizeTextMinSize at least) until
  // the wrapped text fits its rectangle.
  bool resizeTextForBestFit = false;
  int resizeTextMinSize = 10;

  // The parser, for tests and tools.
  static void Parse(const std::string& text, std::vector<TextRun>& runs, std::string& plain);

 private:
  std::string text_, plain_;
  std::vector<TextRun> runs_;
};

}  // namespace ui
