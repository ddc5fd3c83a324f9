#include "menus/CharacterSelectScene.h"

#include <algorithm>
#include <map>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "foundation/EventData.h"
#include "gameplay/templates/StageTemplates.h"
#include "level/LevelController.h"
#include "menus/CharacterSelect.h"
#include "menus/CharacterSelectCell.h"
#include "menus/MapSelectListLoad.h"
#include "menus/MenuBack.h"
#include "menus/MenuWidgets.h"
#include "menus/PreviewArea.h"
#include "menus/TabController.h"
#include "menus/TabHeader.h"
#include "menus/WeaponSelect.h"
#include "menus/WeaponSelectCell.h"
#include "ui/PlayerProperty.h"
#include "ui/SceneLoading.h"
#include "ui/ToastHolder.h"
#include "ui/WeaponProperty.h"

namespace nf {

namespace {
using W = MenuWidgets;
constexpr Vec2 kCentre{0.5f, 0.5f};
constexpr float kCell = 170;  // a cell's step along its row
constexpr float kCellW = 156, kCellH = 210;
constexpr float kRowWidth = 1020, kRowHeight = 470;
// The screen from the bottom of its column up: the cells, the controls, the
// item's name and description, then the preview up to below the tabs.
constexpr float kCellsBottom = 40;
constexpr float kControlsY = 590;
constexpr float kDescriptionY = 675, kNameY = 740;
constexpr float kPreviewBottom = 790;
constexpr float kTabsY = -290, kPreviewTop = -345;  // from the top
constexpr float kTabW = 164, kTabStep = 172;
constexpr int kTabCount = 6;  // five selectors and the weapons

struct Tab {
  std::string selectId;
  std::string title;
  std::string folder;
  std::string reference;  // unlocked from the start
  RewardType rewardType;
};

// The stage choice that keeps each song's own stage, and its cell's picture.
const std::string kDefaultStage = "default-map";
const std::string kDefaultStagePicture = "icons/stage-default";

const std::vector<Tab>& Tabs() {
  static const std::vector<Tab> tabs = {
      {"", "PLAYER", "chars", "default-pl", RewardType::MyCharacter},
      {"PT-", "PARTNER", "chars", "default-pt", RewardType::Partner},
      {"OP-", "RIVAL", "chars", "default-op", RewardType::OpponentCharacter},
      {"NOTE-", "NOTES", "notepreview", "default", RewardType::ArrowTheme},
      {"MAP-", "STAGE", "mappreview", "default-map", RewardType::MyCharacter},
  };
  return tabs;
}

std::string Pretty(const std::string& id) {
  // The built-in models read as what they are, not as their short ids.
  static const std::map<std::string, std::string> kNames = {
      {"default-pl", "Default player"}, {"default-pt", "Default partner"}, {"default-op", "Default rival"}};
  if (auto it = kNames.find(id); it != kNames.end()) return it->second;
  std::string out = id;
  for (char& c : out)
    if (c == '-' || c == '_') c = ' ';
  if (!out.empty()) out[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(out[0])));
  return out;
}

/// The event that hands this model out in this selector, or "".
std::string EventFor(const Tab& tab, const std::string& model) {
  LevelController* lc = LevelController::ins;
  if (!lc || !lc->eventSongData || tab.selectId == "MAP-") return "";
  const EventData& ev = lc->eventSongData->eventData;
  for (const auto& r : ev.listEventReward)
    if (r.rewardId == model && EventData::RewardPrefix(r.rewardType) == tab.selectId) return ev.eventId;
  return "";
}

Text* FittedLabel(SceneObject* parent, const std::string& name, const std::string& text, int size, Vec2 anchor,
                  Vec2 position, Vec2 box, Color color = Color::white()) {
  Text* t = W::Label(parent, name, text, size, TextAnchor::MiddleCenter, anchor, position, box, color);
  t->resizeTextForBestFit = true;
  t->resizeTextMinSize = 12;
  t->resizeTextMaxSize = size;
  return t;
}

/// One cell: a button with, from the top, the selection bar, a band for the
/// LOCKED / IN USE mark, the picture and the name, none over another.
SceneObject* MakeCellObject(SceneObject* parent, const std::string& name, const std::string& label,
                            std::shared_ptr<Sprite> icon, std::function<void()> click) {
  Button* b = W::MakeButton(parent, name, "", W::kGrey, {0, 0.5f}, {0, 0}, {kCellW, kCellH}, std::move(click));
  SceneObject* o = &b->gameObject();
  SceneObject* img = CreateUiObject("icon", o);
  RectOf(*img).anchoredPosition = {0, 5};
  RectOf(*img).sizeDelta = {110, 110};
  Image* image = img->AddComponent<Image>();
  image->sprite = icon;
  image->preserveAspect = true;
  image->raycastTarget = false;
  img->SetActive(icon != nullptr);
  FittedLabel(o, "name", label, 24, {0.5f, 0}, {0, 28}, {kCellW - 10, 40});
  SceneObject* sel = W::Panel(o, "select", W::kAccent, {0.5f, 1}, {0, -4}, {kCellW - 16, 8});
  sel->GetComponent<Image>()->raycastTarget = false;
  FittedLabel(o, "lock", "LOCKED", 22, {0.5f, 1}, {0, -28}, {kCellW - 10, 34}, W::kRed);
  FittedLabel(o, "inuse", "IN USE", 22, {0.5f, 1}, {0, -28}, {kCellW - 10, 34}, W::kGreen);
  return o;
}

/// Hands a cell the LOCKED, selection and IN USE marks of its cell object.
void TakeMarks(SelectorCell& cell, SceneObject& o) {
  Transform& t = o.transform();
  cell.gSelect = &t.Find("select")->gameObject();
  cell.gLock = &t.Find("lock")->gameObject();
  cell.gInUse = &t.Find("inuse")->gameObject();
}

// Two rows of cells, column by column; the row is as wide as its columns, so a
// long list scrolls sideways in its view.
void LayoutRow(SceneObject* row) {
  Transform& t = row->transform();
  const int columns = (t.childCount() + 1) / 2;
  float width = std::max(kRowWidth, kCell * static_cast<float>(columns));
  // A row shorter than its view stands in its middle.
  float left = (width - kCell * static_cast<float>(columns)) / 2;
  for (int i = 0; i < t.childCount(); ++i) {
    RectTransform& r = RectOf(t.GetChild(i)->gameObject());
    r.anchorMin = r.anchorMax = {0, 0.5f};
    r.anchoredPosition = {left + kCell / 2 + kCell * static_cast<float>(i / 2),
                          115.f - 230.f * static_cast<float>(i % 2)};
  }
  RectOf(*row).sizeDelta = {width, kRowHeight};
}

/// A thin bar under a row that shows how much of it is in view and where:
/// a row longer than its view shows that it scrolls.
class RowScrollHint : public Component {
 public:
  Handle<ScrollRect> scroll;
  Handle<RectTransform> handle;

 protected:
  void LateUpdate() override {
    ScrollRect* sr = scroll.get();
    RectTransform* h = handle.get();
    RectTransform* content = sr ? sr->content.get() : nullptr;
    if (!sr || !h || !content) return;
    float view = sr->viewRect().rect().width, all = content->rect().width;
    bool scrolls = all > view + 1;
    h->gameObject().SetActive(scrolls);
    if (!scrolls) return;
    float share = view / all, at = sr->horizontalNormalizedPosition();
    h->anchorMin = {at * (1 - share), 0};
    h->anchorMax = {at * (1 - share) + share, 1};
    h->sizeDelta = {0, 0};
    h->anchoredPosition = {0, 0};
  }
};

// The masked, sideways-scrolling view a selector's cells sit in; returns the row.
SceneObject* MakeCellRow(SceneObject* panel, Handle<ScrollRect>& scroll) {
  SceneObject* view = CreateUiObject("cellsView", panel);
  RectTransform& vr = RectOf(*view);
  vr.anchorMin = vr.anchorMax = {0.5f, 0};
  vr.pivot = {0.5f, 0};
  vr.anchoredPosition = {0, kCellsBottom};
  vr.sizeDelta = {kRowWidth, kRowHeight};
  view->AddComponent<Image>()->color = {0, 0, 0, 0};
  view->AddComponent<RectMask2D>();
  auto* sr = view->AddComponent<ScrollRect>();
  sr->horizontal = true;
  sr->vertical = false;
  SceneObject* row = CreateUiObject("cells", view);
  RectTransform& rr = RectOf(*row);
  rr.anchorMin = rr.anchorMax = {0, 0.5f};
  rr.pivot = {0, 0.5f};
  rr.anchoredPosition = {0, 0};
  rr.sizeDelta = {kRowWidth, kRowHeight};
  sr->content.Reset(&rr);
  sr->viewport.Reset(&vr);
  scroll = sr;
  SceneObject* track =
      W::Panel(panel, "cellsScroll", {1, 1, 1, 0.12f}, {0.5f, 0}, {0, kCellsBottom - 16}, {kRowWidth, 8});
  track->GetComponent<Image>()->raycastTarget = false;
  SceneObject* handle = CreateUiObject("handle", track);
  handle->AddComponent<Image>()->color = W::kAccent;
  handle->GetComponent<Image>()->raycastTarget = false;
  auto* hint = track->AddComponent<RowScrollHint>();
  hint->scroll = sr;
  hint->handle = &RectOf(*handle);
  return row;
}

/// Keeps a row laid out while its cells arrive (the stage list fills one per step).
class RowLayout : public Component {
 protected:
  void Update() override {
    if (gameObject().transform().childCount() != laidOut_) {
      laidOut_ = gameObject().transform().childCount();
      LayoutRow(&gameObject());
    }
  }

 private:
  int laidOut_ = -1;
};

CharacterSelectCell* AddCharacterCell(CharacterSelect* s, SceneObject* row, const Tab& tab, const std::string& model,
                                      const std::string& icon) {
  Handle<CharacterSelect> hs(s);
  auto holder = std::make_shared<Handle<CharacterSelectCell>>();
  SceneObject* o = MakeCellObject(row, model, Pretty(model), Sprites::Load(icon), [holder] {
    if (*holder) (*holder)->OnClick();
  });
  auto* cell = o->AddComponent<CharacterSelectCell>();
  *holder = cell;
  cell->BGSelect = s;
  cell->characterModel = model;
  cell->characterName = Pretty(model);
  cell->image = o->transform().Find("icon")->gameObject().GetComponent<Image>();
  cell->eventId = EventFor(tab, model);
  if (!cell->eventId.empty()) cell->characterDescription = "A reward of the event";
  TakeMarks(*cell, *o);
  return cell;
}
/// A tab button that lights while its selector shows (underline and colour).
TabHeader* MakeTab(SceneObject* tabs, const std::string& title, size_t index, std::function<void()> open) {
  float x = -kTabStep * (kTabCount - 1) / 2 + kTabStep * static_cast<float>(index);
  Button* b =
      W::MakeButton(tabs, "tab" + title, title, W::kPanel, {0.5f, 1}, {x, kTabsY}, {kTabW, 90}, std::move(open));
  Text* text = b->gameObject().GetComponentInChildren<Text>();
  text->resizeTextForBestFit = true;
  text->resizeTextMinSize = 20;
  text->resizeTextMaxSize = text->fontSize;
  TabHeader* header = b->gameObject().AddComponent<TabHeader>();
  SceneObject* underline = W::Panel(&b->gameObject(), "underline", W::kAccent, {0.5f, 0}, {0, 4}, {kTabW, 8});
  underline->GetComponent<Image>()->raycastTarget = false;
  underline->SetActive(false);
  header->listObjActive.emplace_back(underline);
  header->text = text;
  return header;
}

/// The use, unlock and buy controls of a selector panel, one place for all three.
struct Controls {
  SceneObject* use;
  SceneObject* unlock;
  SceneObject* buy;
};
Controls MakeControls(SceneObject* panel, const std::string& suffix, std::function<void()> use,
                      std::function<void()> unlock, std::function<void()> buy) {
  Controls c;
  c.use =
      &W::MakeButton(panel, "btnUse" + suffix, "USE", W::kGreen, {0.5f, 0}, {0, kControlsY}, {420, 110}, std::move(use))
           ->gameObject();
  c.unlock = &W::MakeButton(panel, "btnUnlock" + suffix, "FREE", W::kBlue, {0.5f, 0}, {0, kControlsY}, {420, 110},
                            std::move(unlock))
                  ->gameObject();
  c.buy =
      &W::MakeButton(panel, "btnCoin" + suffix, "BUY", W::kGrey, {0.5f, 0}, {0, kControlsY}, {420, 110}, std::move(buy))
           ->gameObject();
  return c;
}
}  // namespace

void CharacterSelectScene::BuildScene() {
  W::SceneBase();
  StageTemplates::EnsureRegistered();
  // A note theme previews as its four lane receptors.
  for (const auto& id : StageTemplates::themeIds())
    if (!Templates::Exists("notepreview/" + id))
      Templates::Register("notepreview/" + id,
                          [id](SceneObject& root) { Templates::Instantiate("notes/" + id + "-taparea", &root); });
  // A stage previews as itself; the choice of no stage of its own ("each
  // song's own stage") as its picture.
  for (const auto& id : StageTemplates::stageIds())
    if (!Templates::Exists("mappreview/" + id) && Templates::Exists("maps/" + id))
      Templates::Register("mappreview/" + id, Templates::Builder("maps/" + id));
  if (!Templates::Exists("mappreview/" + kDefaultStage))
    Templates::Register("mappreview/" + kDefaultStage, [](SceneObject& root) {
      root.AddComponent<SpriteRenderer>()->sprite = Sprites::Load(kDefaultStagePicture);
    });
  SceneObject* screen = W::Screen("CharacterSelectCanvas", 0, false);
  // The preview stands in the world behind the screen's open upper part; the
  // lower part, from the preview's foot down past every edge, hides it.
  SceneObject* lower = W::Panel(screen, "lowerBackdrop", W::kBackground, {0.5f, 0}, {0, kPreviewBottom},
                                {2 * W::kRefWidth, kPreviewBottom + 2 * W::kRefHeight});
  RectOf(*lower).pivot = {0.5f, 1};  // its top edge at the preview's foot
  lower->GetComponent<Image>()->raycastTarget = false;
  SceneObject* area = CreateUiObject("previewArea", screen);
  RectTransform& ar = RectOf(*area);
  ar.anchorMin = {0.5f, 0};
  ar.anchorMax = {0.5f, 1};
  ar.SetOffsetMin({-W::kRefWidth / 2 + 40, kPreviewBottom});
  ar.SetOffsetMax({W::kRefWidth / 2 - 40, kPreviewTop});
  W::Title(screen, "CHARACTERS");

  std::vector<Handle<SceneObject>> panels;
  std::vector<Handle<TabHeader>> headers;
  std::vector<CharacterSelect*> selectors;
  SceneObject* tabs = CreateUiObject("tabs", screen);
  RectOf(*tabs).Stretch();
  tabs->AddComponent<TabController>();
  auto showTab = std::make_shared<std::function<void(size_t)>>();

  for (size_t i = 0; i < Tabs().size(); ++i) {
    const Tab& tab = Tabs()[i];
    SceneObject* panel = CreateUiObject("panel" + tab.title, screen);
    RectOf(*panel).Stretch();
    panel->SetActive(false);
    auto* s = panel->AddComponent<CharacterSelect>();
    s->selectId = tab.selectId;
    s->prefabFolder = tab.folder;
    s->listSpriteDefault = {tab.reference};
    // The preview area sizes every preview; the selector's own scale stays 1.
    s->customScale = 1;
    SceneObject* show = SceneObject::Create("characterShow" + tab.selectId);
    s->tCharacterShow = show;
    auto* fit = area->AddComponent<PreviewArea>();
    fit->show = show;
    s->tName = FittedLabel(panel, "itemName", "", 54, {0.5f, 0}, {0, kNameY}, {900, 70}, W::kAccent);
    s->tDescription =
        FittedLabel(panel, "itemDescription", "", 34, {0.5f, 0}, {0, kDescriptionY}, {900, 50}, W::kMuted);
    s->tCoinNumber = W::Label(panel, "itemCoin", "", 30, TextAnchor::MiddleCenter, {0.5f, 0}, {300, kDescriptionY},
                              {200, 50}, W::kAccent);
    s->tCoinNumber->gameObject().SetActive(false);
    Handle<CharacterSelect> hs(s);
    Controls c = MakeControls(
        panel, tab.selectId,
        [hs] {
          if (hs) hs->OnPreviewUse();
        },
        [hs] {
          if (hs) hs->OnPreviewUnlockWithAds();
        },
        [hs] {
          if (hs) hs->OnUnlockWithCoin();
        });
    SceneObject* adMark = W::Panel(c.unlock, "InUse", W::kAccent, {1, 1}, {-20, -20}, {28, 28});
    adMark->GetComponent<Image>()->raycastTarget = false;
    s->gButtonUse = c.use;
    s->gButtonUnlockAds = c.unlock;
    s->gButtonUnlockCoin = c.buy;
    SceneObject* row = MakeCellRow(panel, s->scrollRect);
    s->tParentIcon = row;
    if (tab.folder == "chars") {
      // The reference model first, then the others as packaged.
      AddCharacterCell(s, row, tab, tab.reference, "icons/" + tab.reference);
      for (const auto& id : StageTemplates::singerIds())
        if (id != tab.reference && id.rfind("default-", 0) != 0) AddCharacterCell(s, row, tab, id, "icons/" + id);
    } else if (tab.folder == "notepreview") {
      for (const auto& id : StageTemplates::themeIds()) AddCharacterCell(s, row, tab, id, "notes/" + id + "-icon");
    } else {
      // Stage cells come from the catalogue, one per frame.
      std::string prefab = "menus/map-cell";
      if (!Templates::Exists(prefab))
        Templates::Register(prefab, [](SceneObject& root) {
          SceneObject* o = MakeCellObject(&root, "cell", "", nullptr, nullptr);
          RectOf(*o).anchorMin = RectOf(*o).anchorMax = {0.5f, 0.5f};
          RectOf(*o).anchoredPosition = {0, 0};
          RectOf(root).sizeDelta = RectOf(*o).sizeDelta;
          auto* cell = root.AddComponent<CharacterSelectCell>();
          Handle<CharacterSelectCell> hc(cell);
          static_cast<Button*>(o->GetComponent<Button>())->onClick.AddListener([hc] {
            if (hc) hc->OnClick();
          });
          TakeMarks(*cell, *o);
          // A stage's picture is a tall one: a smaller frame leaves room for its lines.
          SceneObject* icon = &o->transform().Find("icon")->gameObject();
          RectOf(*icon).anchoredPosition = {0, 14};
          RectOf(*icon).sizeDelta = {64, 88};
          cell->image = icon->GetComponent<Image>();
          // The stage's lines go on the button's own label, the cell's first text.
          Object::DestroyImmediate(&o->transform().Find("name")->gameObject());
          Text* label = o->transform().Find("label")->gameObject().GetComponent<Text>();
          RectTransform& lr = label->rectTransform();
          lr.anchorMin = {0, 0};
          lr.anchorMax = {1, 0};
          lr.pivot = {0.5f, 0};
          lr.anchoredPosition = {0, 6};
          lr.sizeDelta = {-10, 62};
          label->fontSize = 18;
          label->resizeTextForBestFit = true;
          label->resizeTextMinSize = 11;
          label->resizeTextMaxSize = 18;
          label->lineSpacing = 0.9f;
        });
      row->AddComponent<RowLayout>();
      auto* loader = row->AddComponent<MapSelectListLoad>();
      loader->BGSelect = s;
      loader->prefab = prefab;
      loader->placeholderPicture = kDefaultStagePicture;
    }
    LayoutRow(row);
    for (auto* o : {c.use, c.unlock, c.buy}) o->SetActive(false);
    panels.emplace_back(panel);
    selectors.push_back(s);
    TabHeader* header = MakeTab(tabs, tab.title, i, [showTab, i] { (*showTab)(i); });
    s->tabCharacter = header;
    headers.emplace_back(header);
  }

  // Weapons: a plain row, no preview.
  SceneObject* wpanel = CreateUiObject("panelWEAPON", screen);
  RectOf(*wpanel).Stretch();
  wpanel->SetActive(false);
  auto* weapons = wpanel->AddComponent<WeaponSelect>();
  weapons->listDefault = {"neon-blade"};
  Handle<WeaponSelect> hw(weapons);
  Controls wc = MakeControls(
      wpanel, "Weapon",
      [hw] {
        if (hw) hw->OnPreviewUse();
      },
      [hw] {
        if (hw) hw->OnPreviewUnlockWithAds();
      },
      [hw] {
        if (hw) hw->OnUnlockWithCoin();
      });
  weapons->gButtonUse = wc.use;
  weapons->gButtonUnlockAds = wc.unlock;
  weapons->gButtonUnlockCoin = wc.buy;
  weapons->tWeaponShow = CreateUiObject("weaponShow", wpanel);
  // Where the player's singer holds the weapon: its display settings.
  SceneObject::Create("holder", weapons->tWeaponShow.get())->AddComponent<PlayerProperty>();
  SceneObject* wrow = MakeCellRow(wpanel, weapons->scrollRect);
  weapons->tParentIcon = wrow;
  for (std::string name : {"neon-blade", "iron-bat", "star-wand", "paper-fan"}) {
    auto holder = std::make_shared<Handle<WeaponSelectCell>>();
    SceneObject* o = MakeCellObject(wrow, name, Pretty(name), Sprites::Load("icons/weapon-" + name), [holder] {
      if (*holder) (*holder)->OnClick();
    });
    auto* cell = o->AddComponent<WeaponSelectCell>();
    *holder = cell;
    // The weapon's model carries its display settings (the defaults fit these).
    SceneObject* model = SceneObject::Create(name, o);
    model->AddComponent<WeaponProperty>();
    cell->Init(weapons, model);
    TakeMarks(*cell, *o);
  }
  LayoutRow(wrow);
  panels.emplace_back(wpanel);
  TabHeader* weaponTab = MakeTab(tabs, "WEAPON", Tabs().size(), [showTab] { (*showTab)(Tabs().size()); });
  headers.emplace_back(weaponTab);

  // Shown only when the screen was opened to go on somewhere (a song import):
  // the top right, across from the way back.
  Button* next = W::MakeButton(screen, "btnNext", "NEXT", W::kGreen, {1, 1}, {-120, -150}, {190, 96}, nullptr);
  next->gameObject().SetActive(false);
  for (CharacterSelect* s : selectors) s->nextButton = next;

  std::vector<Handle<CharacterSelect>> hsel(selectors.begin(), selectors.end());
  *showTab = [panels, hsel, hw, headers](size_t k) {
    for (size_t i = 0; i < panels.size(); ++i)
      if (panels[i]) panels[i]->SetActive(i == k);
    // Only the open selector's preview shows.
    for (size_t i = 0; i < hsel.size(); ++i)
      if (hsel[i] && hsel[i]->tCharacterShow) hsel[i]->tCharacterShow->SetActive(i == k);
    if (k < headers.size() && headers[k]) headers[k]->setActive(true);
    if (k < hsel.size() && hsel[k]) hsel[k]->Open();
    if (k == hsel.size() && hw) hw->Open();
  };
  (*showTab)(0);
  // The way back runs on the screen itself: the selector panels come and go.
  Handle<SceneController> road(screen->AddComponent<SceneController>());
  W::MakeButton(screen, "btnBack", "BACK", W::kGrey, {0, 1}, {120, -150}, {190, 96}, [road] {
    if (road) road->LoadScene(SceneController::SCENE_MODE_SELECT);
  });
  MenuBack* back = screen->AddComponent<MenuBack>();
  back->back = [road] {
    if (road) road->LoadScene(SceneController::SCENE_MODE_SELECT);
  };
  ToastHolder::Create(*screen);
  if (SceneLoading* loading = SceneLoading::Instance()) loading->EndLoading();
}

}  // namespace nf
