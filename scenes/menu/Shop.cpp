/*
 * Assembles the shop's widgets on a canvas and wires them into one Inventory component. BuildShop
 * creates the Inventory first, then fills its ShopUiRefrence and ShopItemData as it builds the
 * weapon screen, the character screen, the three item lists and the coins-short panel. Small
 * helpers place most widgets by looking their object name up in the layout file, while the item
 * buttons are placed by a grid instead. Several of the Inventory's vectors are filled by position,
 * so the order in which the screens are built decides which index belongs to which screen.
 */
#include "scenes/menu/Shop.h"

#include "core/Enums.h"
#include "game/flow/GameDataScriptable.h"
#include "game/shop/Inventory.h"
#include "platform/ui/Button.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Shadow.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIFactory.h"
#include "scenes/GameContext.h"
#include "scenes/content/Content.h"
#include "scenes/content/Layout.h"
#include "scenes/kit/BuildKit.h"
#include "ui/Audio_OnClick.h"
#include "ui/IdleFloat.h"
#include "ui/MainMenu.h"

namespace scenes::menu {

using engine::GameObject;

namespace {

// The object's name doubles as its key in the layout file, so renaming a widget built through this
// needs the same rename there.
const content::LayoutElement& Placed(engine::Engine& e, std::string_view name) {
  return content::Layouts(ContentFilesOf(e), "menu-shop.json").At(name);
}
// Position, caption and size come from the layout entry; an entry without a size gets the kit's
// standard button size.
ui::Button& Button(engine::Engine& e, const std::string& name, GameObject& parent) {
  const content::LayoutElement& at = Placed(e, name);
  return kit::Button(e, name, parent, at.position, at.label, at.size.value_or(kit::kButtonSize));
}
ui::Text& Label(engine::Engine& e, const std::string& name, GameObject& parent) {
  const content::LayoutElement& at = Placed(e, name);
  return kit::Label(e, name, parent, at.position, at.label, at.size.value_or(kit::kLabelSize));
}
ui::Image& Image(engine::Engine& e, const std::string& name, GameObject& parent, engine::Color color) {
  const content::LayoutElement& at = Placed(e, name);
  ui::Image& img = ui::CreateImage(e, name, parent, at.position, at.size.value_or(engine::Vector2{100, 100}));
  img.color = color;
  return img;
}
// Relies on the caption being the button's first child and carrying a Text, and dereferences it
// unchecked. Anything else parented to the button has to come after the caption.
ui::Text& LabelOf(ui::Button& b) {
  return *b.transform().GetChild(0)->gameObject().GetComponent<ui::Text>();
}

constexpr engine::Color kBarBack{0.1f, 0.1f, 0.15f, 0.8f};
constexpr engine::Color kBarFill{0.35f, 0.85f, 0.35f, 1};

// Three stat bars under `parent`, each a dark back with a filled bar over it.
std::vector<engine::Ref<ui::Image>> StatBars(engine::Engine& e, GameObject& parent, const std::string& stem) {
  std::vector<engine::Ref<ui::Image>> bars;
  // Each bar needs two layout entries: for the stem "characterStat" the first bar uses
  // "characterStat0" and "characterStat0Caption".
  for (int k = 0; k < 3; ++k) {
    std::string name = stem + std::to_string(k);
    Label(e, name + "Caption", parent);
    ui::Image& back = Image(e, name, parent, kBarBack);
    // The fill is a child of the back and copies its size, so it follows the back's placement and
    // needs no layout entry.
    ui::Image& fill = ui::CreateImage(e, name + "Fill", back.gameObject(), {}, back.GetComponent<ui::RectTransform>()->sizeDelta());
    fill.color = kBarFill;
    fill.type = ui::Image::Type::Filled;
    fill.fillMethod = ui::Image::FillMethod::Horizontal;
    fill.SetFillAmount(0);
    // The fills are what the caller gets, in stat order; the backs are only scenery and are not
    // handed out.
    bars.emplace_back(&fill);
  }
  return bars;
}

// A scrolling list under `parent` whose content lays its item buttons out in a grid.
ui::ScrollRect& Scroller(engine::Engine& e, const std::string& name, GameObject& parent, bool horizontal,
                         engine::Vector2 cell, int count) {
  const content::LayoutElement& at = Placed(e, name);
  engine::Vector2 size = at.size.value_or(engine::Vector2{700, 700});
  ui::Image& view = ui::CreateImage(e, name, parent, at.position, size);
  view.color = {0, 0, 0, 0.35f};
  auto& scroll = view.gameObject().AddComponent<ui::ScrollRect>();
  scroll.horizontal = horizontal;
  scroll.vertical = !horizontal;
  ui::RectTransform& content = ui::CreateRect(e, name + "Content", view.gameObject(), {}, size);
  auto* rect = content.gameObject().GetComponent<ui::RectTransform>();
  // The content hangs from the viewport's upper-left corner and grows right or down.
  rect->SetAnchors({0, 1}, {0, 1});
  // With the pivot in the same corner as the anchors, the size set further down extends the rect
  // away from that corner, and position zero is the start of the list.
  rect->SetPivot({0, 1});
  rect->SetAnchoredPosition({0, 0});
  auto& grid = content.gameObject().AddComponent<ui::GridLayoutGroup>();
  grid.cellSize = cell;
  grid.spacing = {20, 20};
  grid.padding = {20, 20, 20, 20};
  // The fixed count runs across the scroll direction: a horizontal list is one row, a vertical one
  // has two columns.
  grid.constraint = horizontal ? ui::GridLayoutGroup::Constraint::FixedRowCount
                               : ui::GridLayoutGroup::Constraint::FixedColumnCount;
  grid.constraintCount = horizontal ? 1 : 2;
  // Rows round up so that an odd last item gets a row of its own: 5 items make (5 + 1) / 2 = 3
  // rows.
  int cols = horizontal ? count : 2, rows = horizontal ? 1 : (count + 1) / 2;
  // The size is computed here from the same cell, spacing and padding the grid uses, because the
  // scroll limits below need it. Six skins of 220x160 give 20 + 20 + 6 * 220 + 5 * 20 = 1460 wide
  // and 20 + 20 + 160 = 200 high. An empty list comes out at 20 along its growing side, since the
  // gap count is then -1.
  rect->SetSizeDelta({grid.padding.left + grid.padding.right + cols * cell.x + (cols - 1) * grid.spacing.x,
                      grid.padding.top + grid.padding.bottom + rows * cell.y + (rows - 1) * grid.spacing.y});
  scroll.content = rect;
  scroll.clampToBounds = true;
  // How far the content sticks out of the viewport, or zero when it fits, which pins the list in
  // place. Content 1460 wide in a 700 wide viewport leaves 760, so x may run from -760 to 0.
  // Vertical lists move up instead, so y runs from 0 to the overhang.
  engine::Vector2 over{std::max(0.0f, rect->sizeDelta().x - size.x), std::max(0.0f, rect->sizeDelta().y - size.y)};
  scroll.minPosition = {-over.x, 0};
  scroll.maxPosition = {0, over.y};
  return scroll;
}

// One item button in `list`'s content, with its lock overlay and highlight.
BtnShopDataSet& ItemButton(engine::Engine& e, ui::ScrollRect& list, ShopItemTypes type, const std::string& stem, int id,
                           const content::ItemSpec& spec, engine::Vector2 cell, Inventory& inv) {
  GameObject& content = list.content->gameObject();
  std::string name = stem + std::to_string(id);
  // No position is given because the content's grid places the button; the size matches the grid's
  // cell.
  ui::Button& b = kit::Button(e, name, content, {}, spec.name, cell);
  ui::Text& label = LabelOf(b);
  label.gameObject().AddComponent<ui::Shadow>();
  // Sits just above the button's lower edge: in a cell 160 high its centre is at -80 + 22 = -58,
  // so it spans -76 to -40. It stays active, so an item shows as locked until something hides this
  // overlay.
  ui::Image& lock = ui::CreateImage(e, name + "Lock", b.gameObject(), {0, -cell.y / 2 + 22}, {cell.x - 20, 36});
  lock.color = {0, 0, 0, 0.55f};
  ui::CreateText(e, name + "LockText", lock.gameObject(), "LOCKED", {}, {cell.x - 40, 30});
  // This strip lies flush with the top edge and the selected one below with the bottom edge, so
  // both can show at once. Both start hidden.
  ui::Image& glow = ui::CreateImage(e, name + "Glow", b.gameObject(), {0, cell.y / 2 - 5}, {cell.x, 10});
  glow.color = {1, 1, 1, 1};
  glow.gameObject().SetActive(false);
  ui::Image& selGlow = ui::CreateImage(e, name + "SelectedGlow", b.gameObject(), {0, -cell.y / 2 + 5}, {cell.x, 10});
  selGlow.color = {1, 0.85f, 0.2f, 1};
  selGlow.gameObject().SetActive(false);

  auto& d = b.gameObject().AddComponent<BtnShopDataSet>();
  d.BtnType = type;
  d.BtnId = id;
  d.BtnName = name;
  d.BtnPrice = spec.price;
  // Filled for bows and arrows as well as for skins, despite the field's name.
  d.characterStats = {spec.name, spec.picture, spec.stats};
  d.RewardUnlockValue = spec.rewardUnlocks;
  d.LevelRewardUnlockNumber = spec.rewardLevel;
  d.BuyBtnType = spec.buyCase;
  d.BtnNameText = &label;
  d.BtnBaseImage = b.gameObject().GetComponent<ui::Image>();
  d.BtnLockImageBase = &lock.gameObject();
  d.BtnGlowImage = &glow.gameObject();
  d.BtnSelectedGlowObject = &selGlow.gameObject();
  d.inventory = &inv;
  return d;
}

// The action buttons of one screen; `p` prefixes their names ("Weapon", "Character").
void ActionButtons(engine::Engine& e, GameObject& screen, const std::string& p, ShopUiRefrences& u) {
  // Creates one hidden button and appends it, with its text, to the given vectors. Each call of
  // ActionButtons adds one entry to every vector, so index 0 is the weapon screen and index 1 the
  // character screen, following the call order in BuildShop.
  auto add = [&](const char* what, std::vector<engine::Ref<ui::Button>>& btns, std::vector<engine::Ref<ui::Text>>* texts,
                 const char* valueName) {
    ui::Button& b = Button(e, p + what, screen);
    b.gameObject().SetActive(false);
    btns.emplace_back(&b);
    if (!texts) return;
    // The value the shop writes (a price, an ad count) sits in its own label on the button,
    // under the button's word.
    if (valueName) {
      // Raises the button's word by 18 and limits its height to 44, keeping its width, to leave
      // room for the value beneath.
      if (auto* word = LabelOf(b).GetComponent<ui::RectTransform>()) {
        word->SetAnchoredPosition({0, 18});
        word->SetSizeDelta({word->sizeDelta().x, 44});
      }
      // The value label is a child of the button, so its layout position is relative to the
      // button, not to the screen.
      texts->emplace_back(&Label(e, p + valueName, b.gameObject()));
    } else {
      // Without a separate value, the button's own word is the text the shop gets to write.
      texts->emplace_back(&LabelOf(b));
    }
  };
  add("BtnBuy", u.BtnBuy, &u.BtnBuyText, "BtnBuyText");
  add("BtnEquip", u.BtnEquip, &u.BtnEquipText, nullptr);
  add("BtnRewardRewardUnlock", u.BtnRewardRewardUnlock, &u.BtnRewardTextRewardUnlock, "BtnRewardTextRewardUnlock");
  add("BtnRewardTry", u.BtnRewardTry, &u.BtnRewardTextTry, nullptr);
  add("BtnRewardRewardUnlockOnly", u.BtnRewardRewardUnlockOnly, &u.BtnRewardTextRewardUnlockOnly,
      "BtnRewardTextRewardUnlockOnly");
  add("BtnLevelUnlockOnly", u.BtnLevelUnlockOnly, &u.BtnTextLevelUnlockOnly, nullptr);
}

}  // namespace

// `data` is kept by the shop after this returns, so it has to outlive it. With a null `menu`,
// startGame is left unset.
Inventory& BuildShop(engine::Engine& e, GameObject& canvas, GameDataScriptable& data,
                     const content::ItemCatalogue& items, MainMenu* menu) {
  // The shop loads its stored state when it wakes, which must wait for its buttons.
  e.BeginConstruction();
  GameObject& root = kit::Node(e, "Shop", &canvas.transform());
  auto& inv = root.AddComponent<Inventory>();
  inv.gameDataScriptable = &data;
  // The callback holds a Ref and checks it on each call, so it does nothing once the menu is gone.
  if (menu) inv.startGame = [m = engine::Ref<MainMenu>(menu)](bool ads) {
    if (MainMenu* mm = m.get()) mm->StartGame(ads);
  };
  ShopUiRefrences& u = inv.ShopUiRefrence;

  // The weapon screen.
  // See-through: the weapon stage's models show in its right half.
  GameObject& weapons = kit::Panel(e, "WeaponShopPanel", canvas, false, {0.08f, 0.1f, 0.16f, 0.3f});
  if (auto* back = weapons.GetComponent<ui::Image>()) back->raycastTarget = false;
  inv.panel = &weapons;
  kit::Label(e, "WeaponShopTitle", weapons, Placed(e, "WeaponShopTitle").position, Placed(e, "WeaponShopTitle").label);
  u.BowPanalButton = &Button(e, "BowPanalButton", weapons);
  u.ArrowPanalButton = &Button(e, "ArrowPanalButton", weapons);
  // Each tab is a bare container for its list. The name, stats and action buttons hang on the
  // screen itself, so both tabs share them.
  GameObject& bowPanal = ui::CreateRect(e, "BowPanal", weapons).gameObject();
  GameObject& arrowPanal = ui::CreateRect(e, "ArrowPanal", weapons).gameObject();
  u.BowPanal = &bowPanal;
  u.ArrowPanal = &arrowPanal;
  arrowPanal.SetActive(false);  // the bow tab is the one open until the player picks
  u.weaponAssetName = &Label(e, "weaponAssetName", weapons);
  u.weaponAssetStats = StatBars(e, weapons, "weaponAssetStat");
  ActionButtons(e, weapons, "Weapon", u);

  // The character screen.
  // See-through and deaf to touches: the character stands behind it and turns by a drag.
  GameObject& chars = kit::Panel(e, kCharacterShopPanel, canvas, false, {0.08f, 0.1f, 0.16f, 0.35f});
  if (auto* back = chars.GetComponent<ui::Image>()) back->raycastTarget = false;
  kit::Label(e, "CharacterShopTitle", chars, Placed(e, "CharacterShopTitle").position,
             Placed(e, "CharacterShopTitle").label);
  u.characterName = &Label(e, "characterName", chars);
  u.characterStats = StatBars(e, chars, "characterStat");
  ActionButtons(e, chars, "Character", u);
  ui::Text& play = Label(e, "PlayTextImage", chars);
  play.gameObject().SetActive(false);
  // Only this screen adds to PlayTextImage and HandObject, so the character screen is index 0
  // here, unlike in the action button vectors.
  u.PlayTextImage.emplace_back(&play.gameObject());
  ui::Text& hand = Label(e, "HandObject", chars);
  hand.gameObject().SetActive(false);
  // The pointing hand bobs beside the play label.
  hand.gameObject().AddComponent<IdleFloat>().rect = hand.GetComponent<ui::RectTransform>();
  u.HandObject.emplace_back(&hand.gameObject());
  // The way from the character to the weapon shop, with a hint that goes once it is taken.
  Button(e, kShopWeaponsBtn, chars).gameObject().AddComponent<Audio_OnClick>().ClickSoundTypeIs = ClickType::ShopPanalChanger;
  // The menu's assembly finds this label and the button above by name beneath the character panel,
  // so both must stay its descendants.
  Label(e, kMiniHeaderObject, chars);

  // The three lists, one button per catalogue item.
  struct ListSpec {
    ShopItemTypes type;
    // Selects the catalogue list and is also stored as the category's nameOfItem.
    const char* list;
    const char* scroller;
    // Joined with the item's index to name its button, as in "BowBtn0".
    const char* stem;
    GameObject* parent;
    bool horizontal;
    engine::Vector2 cell;
  };
  const ListSpec lists[] = {
      {ShopItemTypes::Skin, ItemLists::Characters, "SkinScroller", "SkinBtn", &chars, true, {220, 160}},
      {ShopItemTypes::Bow, ItemLists::Bows, "BowScroller", "BowBtn", &bowPanal, false, {320, 150}},
      {ShopItemTypes::Arrow, ItemLists::Arrows, "ArrowScroller", "ArrowBtn", &arrowPanal, false, {320, 150}},
  };
  for (const ListSpec& l : lists) {
    // The enum's value is the slot both here and in contentScrollers, so renumbering ShopItemTypes
    // moves both.
    ShopItemsSettings& cat = inv.ShopItemData.ShopItemsDatas[int(l.type)];
    cat.nameOfItem = l.list;
    const std::vector<content::ItemSpec>* specs = items.List(l.list);
    // A list the catalogue lacks counts as empty: its scroller is still built and registered, just
    // without buttons.
    int count = specs ? int(specs->size()) : 0;
    ui::ScrollRect& scroll = Scroller(e, l.scroller, *l.parent, l.horizontal, l.cell, count);
    u.contentScrollers[int(l.type)] = &scroll;
    // The item's place in the catalogue list becomes its BtnId, so reordering a list changes which
    // item an id stands for.
    for (int j = 0; j < count; ++j)
      cat.ShopBtns.emplace_back(&ItemButton(e, scroll, l.type, l.stem, j, (*specs)[size_t(j)], l.cell, inv));
  }

  // The coins-short panel with its close button.
  GameObject& low = kit::Panel(e, "CashLowBase", canvas, false);
  u.CashLowBase = &low;
  Label(e, "CashLowText", low);
  ui::Button& close = Button(e, "CashLowCloseBtn", low);
  // Closing only hides the panel, so the shop can show the same one again through CashLowBase.
  close.onClick.AddListener([l = engine::Ref<GameObject>(&low)] {
    if (GameObject* g = l.get()) g->SetActive(false);
  });

  // Whatever the shop reads on waking has to be built and wired above this call.
  e.EndConstruction();
  return inv;
}

}  // namespace scenes::menu
