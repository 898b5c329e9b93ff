// Images, texts and the pressable widgets.
#include <cmath>

#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Slider.h"
#include "platform/ui/SpriteTable.h"
#include "platform/ui/Text.h"
#include "platform/ui/UISystem.h"

namespace ui {

// --- Image ---

void Image::SetFillAmount(float v) { fillAmount_ = std::isnan(v) ? 0 : engine::Mathf::Clamp01(v); }

// On failure the rectangle is left as it was; only a missing sprite size is logged, a missing
// RectTransform is not.
bool Image::SetNativeSize() {
  auto* rt = GetComponent<RectTransform>();
  if (!rt) return false;
  auto* table = engine().Service<SpriteTable>();
  engine::Vector2 size;
  if (sprite.empty() || !table || !table->Find(sprite, size)) {
    engine().log().Warning("Image \"" + gameObject().name + "\": no native size for sprite \"" + sprite + "\"" +
                           (table ? "" : " (no sprite table)"));
    return false;
  }
  // Native size means a fixed size: the anchors collapse to one point.
  rt->SetAnchorMax(rt->anchorMin());
  rt->SetSizeDelta(size);
  return true;
}

// --- Text ---

namespace {
// Exact, case-sensitive match; `out` is untouched when the name is not in the table.
bool NamedColor(const std::string& name, engine::Color& out) {
  struct Named {
    const char* name;
    engine::Color c;
  };
  static const Named table[] = {
      {"black", {0, 0, 0, 1}},       {"blue", {0, 0, 1, 1}},          {"brown", {0.647f, 0.165f, 0.165f, 1}},
      {"cyan", {0, 1, 1, 1}},        {"darkblue", {0, 0, 0.627f, 1}}, {"fuchsia", {1, 0, 1, 1}},
      {"green", {0, 0.502f, 0, 1}},  {"grey", {0.502f, 0.502f, 0.502f, 1}}, {"gray", {0.502f, 0.502f, 0.502f, 1}},
      {"lightblue", {0.678f, 0.847f, 0.902f, 1}}, {"lime", {0, 1, 0, 1}}, {"magenta", {1, 0, 1, 1}},
      {"maroon", {0.502f, 0, 0, 1}}, {"navy", {0, 0, 0.502f, 1}},   {"olive", {0.502f, 0.502f, 0, 1}},
      {"orange", {1, 0.647f, 0, 1}}, {"purple", {0.502f, 0, 0.502f, 1}}, {"red", {1, 0, 0, 1}},
      {"silver", {0.753f, 0.753f, 0.753f, 1}}, {"teal", {0, 0.502f, 0.502f, 1}}, {"white", {1, 1, 1, 1}},
      {"yellow", {1, 1, 0, 1}},
  };
  for (auto& n : table)
    if (name == n.name) {
      out = n.c;
      return true;
    }
  return false;
}

// Accepts red, "red" and 'red': one matching pair of quotes is dropped before the value is read as
// a # code or a name.
bool ParseColorValue(std::string v, engine::Color& out) {
  if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) v = v.substr(1, v.size() - 2);
  if (!v.empty() && v[0] == '#') return engine::Color::FromHtml(v, out);
  return NamedColor(v, out);
}
}  // namespace

// One walk over the text: a recognised tag changes the style and goes into neither output,
// anything else is copied to both. "a<b>c</b>" gives the runs "a" and bold "c", and the plain text
// "ac".
void Text::Parse(const std::string& text, std::vector<TextRun>& runs, std::string& plain) {
  runs.clear();
  plain.clear();
  // Open colours form a stack, so closing one brings back the colour around it. Bold and italic
  // are depths: in "<b><b>x</b>y</b>" the y is still bold.
  std::vector<engine::Color> colors;
  int bold = 0, italic = 0;
  TextRun cur;
  auto style = [&] {
    TextRun r;
    r.hasColor = !colors.empty();
    if (r.hasColor) r.color = colors.back();
    r.bold = bold > 0;
    r.italic = italic > 0;
    return r;
  };
  // Must run before the colours or depths change: `cur` carries the style it was started with. The
  // branches below then restart it, because flush itself restarts it with the old style.
  auto flush = [&] {
    if (!cur.text.empty()) runs.push_back(cur);
    cur = style();
  };
  cur = style();
  size_t i = 0;
  while (i < text.size()) {
    if (text[i] == '<') {
      size_t close = text.find('>', i + 1);
      if (close != std::string::npos) {
        std::string tag = text.substr(i + 1, close - i - 1);
        bool handled = true;
        engine::Color c;
        // A colour that cannot be read leaves the tag unhandled, so it shows as ordinary text.
        if (tag.rfind("color=", 0) == 0 && ParseColorValue(tag.substr(6), c)) {
          flush();
          colors.push_back(c);
          cur = style();
        } else if (tag == "/color" && !colors.empty()) {
          flush();
          colors.pop_back();
          cur = style();
        } else if (tag == "b" || tag == "i") {
          flush();
          (tag == "b" ? bold : italic)++;
          cur = style();
        } else if ((tag == "/b" && bold > 0) || (tag == "/i" && italic > 0)) {
          flush();
          (tag == "/b" ? bold : italic)--;
          cur = style();
        } else {
          // Only the '<' is then copied and the scan goes on at the next character, so a real tag
          // inside is still found: "<<b>x" gives "<" and a bold "x".
          handled = false;
        }
        if (handled) {
          i = close + 1;
          continue;
        }
      }
    }
    // Copied byte by byte; a multi-byte UTF-8 character stays whole, as none of its bytes can
    // equal '<'.
    cur.text += text[i];
    plain += text[i];
    ++i;
  }
  if (!cur.text.empty()) runs.push_back(cur);
}

// Equal text returns before any parsing, so the runs follow supportRichText as it stood when the
// text last changed.
void Text::SetText(std::string value) {
  if (value == text_) return;
  text_ = std::move(value);
  if (supportRichText) {
    Parse(text_, runs_, plain_);
  } else {
    plain_ = text_;
    runs_.clear();
    if (!text_.empty()) {
      TextRun r;
      r.text = text_;
      runs_.push_back(r);
    }
  }
  // A label on screen counts as a change of the interface: the next layout pass runs.
  if (isActiveAndEnabled())
    if (UISystem* sys = UISystem::Of(engine())) sys->MarkLayoutDirty();
}

// --- Button ---

bool Button::Click() {
  // True means the click was accepted, whether or not anything listens to onClick.
  if (!IsInteractable()) return false;
  onClick.Invoke(engine(), "Button onClick");
  return true;
}

// --- Slider ---

float Slider::Limit(float v) const {
  // NaN is replaced first, since clamping by comparison would let it through. The bounds are
  // sorted, so a slider with min 10 and max 0 clamps to 0..10.
  if (std::isnan(v)) v = min_;
  float lo = std::fmin(min_, max_), hi = std::fmax(min_, max_);
  v = engine::Mathf::Clamp(v, lo, hi);
  if (whole_) v = std::round(v);
  return v;
}

// An empty range counts as 0, which avoids a division by zero.
float Slider::normalizedValue() const {
  if (min_ == max_) return 0;
  return engine::Mathf::InverseLerp(min_, max_, value_);
}

// All value changes pass here. The value and visuals are updated before the event, so a listener
// reads the new state; a listener setting the same value again stops at the equality check and
// causes no loop.
void Slider::Set(float v, bool notify) {
  v = Limit(v);
  if (v == value_) return;
  value_ = v;
  UpdateVisuals();
  if (notify) onValueChanged.Invoke(engine(), "Slider onValueChanged", value_);
}

void Slider::SetValue(float v) { Set(v, true); }
void Slider::SetValueWithoutNotify(float v) { Set(v, false); }
void Slider::SetNormalizedValue(float t) { Set(min_ + (max_ - min_) * engine::Mathf::Clamp01(t), true); }

// The visuals are refreshed even if the value stays: 5 in 0..10 sits at 0.5, but with min 4 at
// about 0.17, and Set returns early for an unchanged value.
void Slider::SetMinValue(float v) {
  min_ = v;
  Set(value_, true);
  UpdateVisuals();
}
void Slider::SetMaxValue(float v) {
  max_ = v;
  Set(value_, true);
  UpdateVisuals();
}
// Needs no refresh of its own: the range is the same, and Set redraws if rounding changes the
// value.
void Slider::SetWholeNumbers(bool v) {
  whole_ = v;
  Set(value_, true);
}

void Slider::UpdateVisuals() {
  float t = normalizedValue();
  bool horizontal = direction == Direction::LeftToRight || direction == Direction::RightToLeft;
  bool reversed = direction == Direction::RightToLeft || direction == Direction::TopToBottom;
  int axis = horizontal ? 0 : 1;
  if (auto* f = fillRect.get()) {
    engine::Vector2 mn{0, 0}, mx{1, 1};
    if (reversed) (axis == 0 ? mn.x : mn.y) = 1 - t;
    else (axis == 0 ? mx.x : mx.y) = t;
    f->SetAnchors(mn, mx);
  }
  // Both anchors on the sliding axis go to the same point; those on the other axis are kept,
  // unlike the fill's, which are rewritten to 0..1.
  if (auto* h = handleRect.get()) {
    float p = reversed ? 1 - t : t;
    engine::Vector2 mn = h->anchorMin(), mx = h->anchorMax();
    (axis == 0 ? mn.x : mn.y) = p;
    (axis == 0 ? mx.x : mx.y) = p;
    h->SetAnchors(mn, mx);
  }
}

// Measures from the rectangle's low edge: with x -100 and width 200, a local x of -50 gives 0.25,
// or 0.75 right to left. Points beyond the track are clamped by SetNormalizedValue.
void Slider::SetValueFromScreenPoint(engine::Vector2 p) {
  auto* rt = GetComponent<RectTransform>();
  engine::Vector2 local;
  if (!rt || !rt->ScreenPointToLocal(p, local)) return;
  engine::Rect r = rt->rect();
  bool horizontal = direction == Direction::LeftToRight || direction == Direction::RightToLeft;
  float t = horizontal ? (r.width > 0 ? (local.x - r.x) / r.width : 0) : (r.height > 0 ? (local.y - r.y) / r.height : 0);
  if (direction == Direction::RightToLeft || direction == Direction::TopToBottom) t = 1 - t;
  SetNormalizedValue(t);
}

// --- InputField ---

void InputField::Apply(std::string value, bool notify) {
  // The limit counts bytes; zero or less means no limit.
  if (characterLimit > 0 && int(value.size()) > characterLimit) value.resize(size_t(characterLimit));
  if (value == text_) return;
  text_ = std::move(value);
  if (auto* t = textComponent.get()) t->SetText(text_);
  if (notify) onValueChanged.Invoke(engine(), "InputField onValueChanged", text_);
}

void InputField::SetText(std::string value) { Apply(std::move(value), true); }
void InputField::SetTextWithoutNotify(std::string value) { Apply(std::move(value), false); }

void InputField::ActivateInputField() {
  if (IsInteractable()) focused_ = true;
}

void InputField::Type(const std::string& characters) {
  if (focused_ && IsInteractable()) Apply(text_ + characters, true);
}

// Focus is dropped before the events, so a handler that ends the edit again does nothing and one
// that reactivates the field keeps its focus. Both events get the copy, even if the first handler
// changes the text.
void InputField::Submit() {
  if (!focused_) return;
  focused_ = false;
  std::string copy = text_;
  onSubmit.Invoke(engine(), "InputField onSubmit", copy);
  onEndEdit.Invoke(engine(), "InputField onEndEdit", copy);
}

void InputField::EndEdit() {
  if (!focused_) return;
  focused_ = false;
  std::string copy = text_;
  onEndEdit.Invoke(engine(), "InputField onEndEdit", copy);
}

// --- ScrollRect ---

void ScrollRect::OnDrag(engine::Vector2 screenDelta) {
  RectTransform* c = content.get();
  if (!c) return;
  // A screen delta becomes a delta in the content's parent units.
  engine::Vector3 s{1, 1, 1};
  // With a parent scale of 2, a drag of 30 pixels moves the content 15 units. A locked axis or a
  // zero scale contributes no movement.
  if (engine::Transform* p = c->transform().parent()) s = p->lossyScale();
  engine::Vector2 d{horizontal && s.x != 0 ? screenDelta.x / s.x : 0, vertical && s.y != 0 ? screenDelta.y / s.y : 0};
  engine::Vector2 pos = c->anchoredPosition() + d;
  // Applies to both axes, so a locked axis is held to its bounds as well.
  if (clampToBounds) {
    pos.x = engine::Mathf::Clamp(pos.x, minPosition.x, maxPosition.x);
    pos.y = engine::Mathf::Clamp(pos.y, minPosition.y, maxPosition.y);
  }
  c->SetAnchoredPosition(pos);
}

}  // namespace ui
