/*
 * Builds the chapter map: a panel holding a wide content object with the chapter nodes, the lines
 * and locks between them, and one focus marker per chapter. BuildMapScreen fills a LevelsDisplay
 * and a MapController on the panel and registers the display with the menu. Nodes are placed from
 * a start entry and a step entry, and the markers are worked out from the finished nodes, so nodes
 * come first. Creation order also settles what is drawn on top: lines, nodes, locks, and finally
 * the touch blocker.
 */
#include "scenes/menu/MapScreen.h"

#include <string>

#include "platform/tween/Tweens.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIFactory.h"
#include "scenes/GameContext.h"
#include "scenes/content/Layout.h"
#include "scenes/kit/BuildKit.h"
#include "ui/ChapterNode.h"
#include "ui/ChapterNodeConfig.h"
#include "ui/LevelsDisplay.h"
#include "ui/MainMenu.h"
#include "ui/MapController.h"

namespace scenes::menu {

using engine::GameObject;

namespace {

// The reference points into the loaded layout, so it must not be kept beyond the layout's life;
// LinkTemplate copies what it needs for that reason.
const content::LayoutElement& Placed(engine::Engine& e, std::string_view name) {
  return content::Layouts(ContentFilesOf(e), "menu-map.json").At(name);
}
engine::Vector2 SizeOf(const content::LayoutElement& at, engine::Vector2 fallback) { return at.size.value_or(fallback); }

// `name` is the object's own, such as "ChapterFade3", while `element` is the layout entry that the
// chapters share, "ChapterFade". Touches pass through these pictures to the chapter's button
// behind them.
ui::Image& Image(engine::Engine& e, const std::string& name, std::string_view element, GameObject& parent,
                 engine::Color color) {
  const content::LayoutElement& at = Placed(e, element);
  ui::Image& image = ui::CreateImage(e, name, parent, at.position, SizeOf(at, {100, 100}));
  image.color = color;
  image.raycastTarget = false;
  return image;
}
ui::Text& Label(engine::Engine& e, const std::string& name, std::string_view element, GameObject& parent) {
  const content::LayoutElement& at = Placed(e, element);
  return kit::Label(e, name, parent, at.position, at.label, SizeOf(at, kit::kLabelSize));
}

// The chapter pictures' stand-in colours, one per area in the order the chapters visit them.
constexpr engine::Color kChapterColors[] = {{0.20f, 0.55f, 0.25f, 1}, {0.45f, 0.45f, 0.50f, 1},
                                            {0.35f, 0.30f, 0.30f, 1}, {0.80f, 0.88f, 0.95f, 1},
                                            {0.50f, 0.40f, 0.30f, 1}, {0.75f, 0.60f, 0.35f, 1},
                                            {0.85f, 0.70f, 0.40f, 1}, {0.40f, 0.35f, 0.25f, 1},
                                            {0.75f, 0.20f, 0.20f, 1}};

ChapterNode& BuildNode(engine::Engine& e, GameObject& content, int i, const ChapterNodeConfig& look) {
  const content::LayoutElement& first = Placed(e, "ChapterNode");
  // The step entry's position is used as an offset, not a place. With a start of (0, 0) and a step
  // of (300, 80), chapters 0 to 3 stand at (0, 0), (300, 80), (600, 0) and (900, 80).
  const content::LayoutElement& step = Placed(e, "ChapterNodeStep");
  // A zigzag: every other chapter stands higher by the step's height.
  engine::Vector2 at{first.position.x + step.position.x * float(i),
                     first.position.y + (i % 2 ? step.position.y : 0.0f)};
  const std::string n = std::to_string(i);
  ui::Button& button = ui::CreateButton(e, "ChapterNode" + n, content, at, SizeOf(first, {260, 260}));
  GameObject& go = button.gameObject();
  // The button's own face is made transparent but still takes the presses; what the player sees
  // are the pictures added below as its children.
  if (auto* face = go.GetComponent<ui::Image>()) face->color = {0, 0, 0, 0};
  ChapterNode& node = go.AddComponent<ChapterNode>();
  // The node keeps a pointer to the look, so the caller's object has to live as long as the map.
  node.config = &look;
  node.button = &button;
  // The order of the children is their drawing order: the glow at the back, then the outline, the
  // picture, the number and the title.
  GameObject& fade = Image(e, "ChapterFade" + n, "ChapterFade", go, {1, 0.92f, 0.4f, 0.35f}).gameObject();
  node.fadeEffect = &fade;
  node.outline = &Image(e, "ChapterOutline" + n, "ChapterOutline", go, {1, 1, 1, 1});
  // The remainder wraps around the nine colours, so chapter 9 gets the colour of chapter 0. Change
  // the 9 together with the table.
  node.chapterImage = &Image(e, "ChapterImage" + n, "ChapterImage", go, kChapterColors[i % 9]);
  node.indexLabel = &Label(e, "ChapterIndex" + n, "ChapterIndex", go);
  node.titleBg = &Image(e, "ChapterTitleBg" + n, "ChapterTitleBg", go, {0.25f, 0.15f, 0.08f, 1});
  node.titleLabel = &Label(e, "ChapterTitle" + n, "ChapterTitle", node.titleBg->gameObject());
  // Centres the text on its background, overriding the place the label's entry gave it.
  node.titleLabel->transform().SetLocalPosition({0, 0, 0});
  ui::Image& bar = Image(e, "ChapterProgressBar" + n, "ChapterProgressBar", go, {0.1f, 0.1f, 0.1f, 0.9f});
  node.progressBar = &bar.gameObject();
  // The fill takes the bar's own size, so a full fill covers the bar exactly. Progress is shown by
  // how much of the picture is drawn, not by resizing it.
  const content::LayoutElement& barAt = Placed(e, "ChapterProgressBar");
  ui::Image& fill = ui::CreateImage(e, "ChapterProgressFill" + n, bar.gameObject(), {}, SizeOf(barAt, {260, 36}));
  fill.color = {0.30f, 0.85f, 0.30f, 1};
  fill.raycastTarget = false;
  fill.type = ui::Image::Type::Filled;
  fill.fillMethod = ui::Image::FillMethod::Horizontal;
  node.progressFiller = &fill;
  node.progressLabel = &Label(e, "ChapterProgressLabel" + n, "ChapterProgressLabel", bar.gameObject());
  // The title bobs while its chapter is the player's; Initialize pauses it for the others.
  engine::Transform& title = node.titleBg->transform();
  // Read after the title has been placed, so that the bobbing starts from its laid-out position.
  engine::Vector3 rest = title.localPosition();
  // The title rises 12 units in 0.8 s and returns in the next 0.8 s, without end. Turning off
  // auto-kill keeps the tween available to the node for pausing and resuming.
  node.titleFloatAnimation = tween::LocalMoveTo(title, {rest.x, rest.y + 12, rest.z}, 0.8f)
                                 .SetEase(tween::Ease::InOutSine)
                                 .SetLoops(-1, tween::LoopType::Yoyo)
                                 .SetAutoKill(false);
  node.titleFloatAnimation.Pause();
  return node;
}

// A link line or lock made under `parent` each time the map needs one more.
engine::Prefab LinkTemplate(engine::Engine& e, GameObject& parent, const char* element, engine::Color color) {
  engine::Ref<GameObject> where = &parent;
  // The entry is read once here, and its size and label are copied into the maker, which runs
  // later and so must not depend on this reference.
  const content::LayoutElement& at = Placed(e, element);
  engine::Vector2 size = SizeOf(at, {100, 14});
  std::string label = at.label;
  std::string name = std::string(element);
  return engine::Prefab{name, [where, size, color, label, name](engine::Engine& en) -> GameObject& {
                          // The parent is dereferenced without a check, so the container has to
                          // exist whenever a copy is made.
                          ui::Image& image = ui::CreateImage(en, name, *where.get(), {}, size);
                          image.color = color;
                          image.raycastTarget = false;
                          // Text is added only when the layout entry has a label, so lines and
                          // locks can share this template.
                          if (!label.empty()) kit::Label(en, name + "Label", image.gameObject(), {}, label, size);
                          return image.gameObject();
                        }};
}

}  // namespace

// A single default-built look for the whole run. Its address stays valid until the program ends,
// as the nodes' stored pointers require.
const ChapterNodeConfig& ShippedChapterLook() {
  static const ChapterNodeConfig look;
  return look;
}

LevelsDisplay& BuildMapScreen(engine::Engine& e, GameObject& canvas, MainMenu& menu, int chapters,
                              const ChapterNodeConfig& look) {
  const content::LayoutElement& panelAt = Placed(e, "MapPanel");
  GameObject& panel = kit::Panel(e, "MapPanel", canvas, true, {0.10f, 0.22f, 0.30f, 1});
  panel.GetComponent<ui::RectTransform>()->SetSizeDelta(SizeOf(panelAt, kit::kPanelSize));
  // The background lets touches through, so it does not catch those meant for something else.
  if (auto* bg = panel.GetComponent<ui::Image>()) bg->raycastTarget = false;
  LevelsDisplay& display = panel.AddComponent<LevelsDisplay>();
  MapController& map = panel.AddComponent<MapController>();
  display.panel = &panel;
  display.mapController = &map;
  display.manager = &menu;
  const content::LayoutElement& contentAt = Placed(e, "MapContent");
  GameObject& content = ui::CreateRect(e, "MapContent", panel, contentAt.position, SizeOf(contentAt, kit::kPanelSize))
                            .gameObject();
  map.content = &content;
  // Lines get a container made before the nodes, so they run behind them; the locks' container
  // comes after the nodes and lies in front.
  GameObject& lines = ui::CreateRect(e, "MapLines", content).gameObject();
  map.lineContainer = &lines;
  map.lineTemplate = LinkTemplate(e, lines, "MapLine", {0.95f, 0.85f, 0.55f, 1});
  for (int i = 0; i < chapters; ++i) {
    ChapterNode& node = BuildNode(e, content, i, look);
    // The display and the controller receive the nodes in the same order, so an index means the
    // same chapter in both lists.
    display.chapterNodes.push_back(&node);
    map.chapterNodes.push_back(node.gameObject().GetComponent<ui::RectTransform>());
  }
  GameObject& locks = ui::CreateRect(e, "MapLocks", content).gameObject();
  map.lockContainer = &locks;
  map.lockTemplate = LinkTemplate(e, locks, "MapLock", {0.15f, 0.15f, 0.18f, 1});
  // One marker per chapter, outside the moving content: content there puts the chapter at the
  // middle of the screen.
  GameObject& markers = ui::CreateRect(e, "MapFocusTargets", panel).gameObject();
  for (int i = 0; i < chapters; ++i) {
    engine::Vector3 node = map.chapterNodes[size_t(i)]->transform().localPosition();
    // The marker is the node's position negated: for a node at (600, 80) it lies at (-600, -80),
    // and content moved there brings the node to (0, 0).
    GameObject& marker = ui::CreateRect(e, "MapFocus" + std::to_string(i), markers, {-node.x, -node.y}).gameObject();
    map.focusTargets.push_back(&marker.transform());
  }
  const content::LayoutElement& blockerAt = Placed(e, "MapTouchBlocker");
  // Made last to lie over the whole map. It is fully transparent, so it can hold back touches
  // without changing the picture.
  GameObject& blocker = kit::Panel(e, "MapTouchBlocker", panel, false, {0, 0, 0, 0});
  blocker.GetComponent<ui::RectTransform>()->SetSizeDelta(SizeOf(blockerAt, kit::kPanelSize));
  map.touchBlocker = &blocker;
  // The menu reaches the map through this pointer, and BuildMenuChrome reads it to find the panel
  // that gets the map's banners.
  menu.levelsDisplay = &display;
  return display;
}

}  // namespace scenes::menu
