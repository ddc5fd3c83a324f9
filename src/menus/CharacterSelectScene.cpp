#include "menus/CharacterSelectScene.h"

#include <algorithm>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/render/Sprite.h"
#include "engine/render/TextMesh.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "foundation/EventData.h"
#include "gameplay/templates/StageTemplates.h"
#include "menus/CharacterSelect.h"
#include "menus/CharacterSelectCell.h"
#include "menus/MapSelectListLoad.h"
#include "menus/MenuBack.h"
#include "menus/MenuWidgets.h"
#include "menus/WeaponSelect.h"
#include "menus/WeaponSelectCell.h"
#include "ui/PlayerProperty.h"
#include "ui/WeaponProperty.h"
#include "songs/LevelController.h"
#include "ui/SceneLoading.h"
#include "ui/ToastHolder.h"

namespace nf {

namespace {
using W = MenuWidgets;
constexpr Vec2 kCentre{0.5f, 0.5f};
constexpr float kCell = 170;
constexpr float kRowWidth = 1020, kRowHeight = 500;

struct Tab {
  std::string selectId;
  std::string title;
  std::string folder;
  std::string reference;  // unlocked from the start
  RewardType rewardType;
};

const std::vector<Tab>& Tabs() {
  static const std::vector<Tab> tabs = {
      {"", "PLAYER", "chars", "default-pl", RewardType::MyCharacter},
      {"PT-", "PARTNER", "chars", "default-pt", RewardType::Partner},
      {"OP-", "RIVAL", "chars", "default-op", RewardType::OpponentCharacter},
      {"NOTE-", "NOTES", "notepreview", "default", RewardType::ArrowTheme},
      {"MAP-", "STAGE", "maps", "default-map", RewardType::MyCharacter},
  };
  return tabs;
}

std::string Pretty(const std::string& id) {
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

/// One cell: a button with an icon, a name and the three marks.
SceneObject* MakeCellObject(SceneObject* parent, const std::string& name, const std::string& label,
                            const std::string& icon, std::function<void()> click) {
  Button* b = W::MakeButton(parent, name, "", W::kGrey, {0, 0.5f}, {0, 0}, {kCell - 14, kCell + 40}, std::move(click));
  SceneObject* o = &b->gameObject();
  if (!icon.empty()) {
    if (auto sprite = Sprites::Load(icon)) {
      SceneObject* img = CreateUiObject("icon", o);
      RectOf(*img).anchoredPosition = {0, 18};
      RectOf(*img).sizeDelta = {120, 120};
      Image* image = img->AddComponent<Image>();
      image->sprite = sprite;
      image->raycastTarget = false;
    }
  }
  W::Label(o, "name", label, 24, TextAnchor::MiddleCenter, {0.5f, 0}, {0, 24}, {kCell - 20, 40});
  SceneObject* sel = W::Panel(o, "select", W::kAccent, {0.5f, 1}, {0, -4}, {kCell - 20, 8});
  sel->GetComponent<Image>()->raycastTarget = false;
  Text* lock = W::Label(o, "lock", "LOCKED", 24, TextAnchor::MiddleCenter, {0.5f, 1}, {0, -30}, {kCell - 20, 36}, W::kRed);
  Text* inUse = W::Label(o, "inuse", "IN USE", 24, TextAnchor::MiddleCenter, {0.5f, 1}, {0, -30}, {kCell - 20, 36}, W::kGreen);
  (void)lock;
  (void)inUse;
  return o;
}

// Two rows of cells, column by column; the row is as wide as its columns, so a
// long list scrolls sideways in its view.
void LayoutRow(SceneObject* row) {
  Transform& t = row->transform();
  for (int i = 0; i < t.childCount(); ++i) {
    RectTransform& r = RectOf(t.GetChild(i)->gameObject());
    r.anchorMin = r.anchorMax = {0, 0.5f};
    r.anchoredPosition = {kCell / 2 + kCell * static_cast<float>(i / 2), 110.f - 240.f * static_cast<float>(i % 2)};
  }
  const int columns = (t.childCount() + 1) / 2;
  RectOf(*row).sizeDelta = {std::max(kRowWidth, kCell * static_cast<float>(columns)), kRowHeight};
}

// The masked, sideways-scrolling view a selector's cells sit in; returns the row.
SceneObject* MakeCellRow(SceneObject* panel, Handle<ScrollRect>& scroll) {
  SceneObject* view = CreateUiObject("cellsView", panel);
  RectTransform& vr = RectOf(*view);
  vr.anchorMin = vr.anchorMax = {0, 0};
  vr.pivot = {0, 0.5f};
  vr.anchoredPosition = {30, 560};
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
  SceneObject* o = MakeCellObject(row, model, Pretty(model), icon, [holder] {
    if (*holder) (*holder)->OnClick();
  });
  auto* cell = o->AddComponent<CharacterSelectCell>();
  *holder = cell;
  cell->BGSelect = s;
  cell->characterModel = model;
  cell->characterName = Pretty(model);
  cell->eventId = EventFor(tab, model);
  if (!cell->eventId.empty()) cell->characterDescription = "A reward of the event";
  cell->gSelect = &o->transform().Find("select")->gameObject();
  cell->gLock = &o->transform().Find("lock")->gameObject();
  cell->gInUse = &o->transform().Find("inuse")->gameObject();
  return cell;
}
}  // namespace

void CharacterSelectScene::BuildScene() {
  W::SceneBase();
  StageTemplates::EnsureRegistered();
  // A note theme previews as its four lane receptors.
  for (const auto& id : StageTemplates::themeIds())
    if (!Templates::Exists("notepreview/" + id))
      Templates::Register("notepreview/" + id, [id](SceneObject& root) {
        Templates::Instantiate("notes/" + id + "-taparea", &root);
      });
  SceneObject* screen = W::Screen("CharacterSelectCanvas", 0, false);
  // The upper part stays open: the preview stands in the world behind it.
  SceneObject* lower = W::Panel(screen, "lowerBackdrop", W::kBackground, {0.5f, 0}, {0, 560}, {1080, 1120});
  lower->GetComponent<Image>()->raycastTarget = false;
  W::Title(screen, "CHARACTERS");

  std::vector<Handle<SceneObject>> panels;
  std::vector<CharacterSelect*> selectors;
  SceneObject* tabs = CreateUiObject("tabs", screen);
  RectOf(*tabs).Stretch();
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
    s->customScale = tab.folder == "maps" ? 0.5f : 0.8f;
    // The preview stands in the world, above the controls.
    SceneObject* show = SceneObject::Create("characterShow" + tab.selectId);
    show->transform().localPosition = {0, tab.folder == "maps" ? 2.4f : 1.2f, 0};
    s->tCharacterShow = show;
    s->tName = W::Label(panel, "itemName", "", 54, TextAnchor::MiddleCenter, {0.5f, 0}, {0, 1080}, {900, 70}, W::kAccent);
    s->tDescription = W::Label(panel, "itemDescription", "", 34, TextAnchor::MiddleCenter, {0.5f, 0}, {0, 1020}, {900, 50}, W::kMuted);
    s->tCoinNumber = W::Label(panel, "itemCoin", "", 30, TextAnchor::MiddleCenter, {0.5f, 0}, {300, 1020}, {200, 50}, W::kAccent);
    s->tCoinNumber->gameObject().SetActive(false);
    Handle<CharacterSelect> hs(s);
    s->gButtonUse = &W::MakeButton(panel, "btnUse" + tab.selectId, "USE", W::kGreen, {0.5f, 0}, {0, 920}, {420, 110},
                                   [hs] { if (hs) hs->OnPreviewUse(); })->gameObject();
    Button* unlock = W::MakeButton(panel, "btnUnlock" + tab.selectId, "FREE", W::kBlue, {0.5f, 0}, {0, 920}, {420, 110},
                                   [hs] { if (hs) hs->OnPreviewUnlockWithAds(); });
    SceneObject* adMark = W::Panel(&unlock->gameObject(), "InUse", W::kAccent, {1, 1}, {-20, -20}, {28, 28});
    adMark->GetComponent<Image>()->raycastTarget = false;
    s->gButtonUnlockAds = &unlock->gameObject();
    s->gButtonUnlockCoin = &W::MakeButton(panel, "btnCoin" + tab.selectId, "BUY", W::kGrey, {0.5f, 0}, {0, 920}, {420, 110},
                                          [hs] { if (hs) hs->OnUnlockWithCoin(); })->gameObject();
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
          SceneObject* o = MakeCellObject(&root, "cell", "", "", nullptr);
          RectOf(*o).anchorMin = RectOf(*o).anchorMax = {0.5f, 0.5f};
          RectOf(*o).anchoredPosition = {0, 0};
          RectOf(root).sizeDelta = RectOf(*o).sizeDelta;
          auto* cell = root.AddComponent<CharacterSelectCell>();
          Handle<CharacterSelectCell> hc(cell);
          static_cast<Button*>(o->GetComponent<Button>())->onClick.AddListener([hc] {
            if (hc) hc->OnClick();
          });
          cell->gSelect = &o->transform().Find("select")->gameObject();
          cell->gLock = &o->transform().Find("lock")->gameObject();
          cell->gInUse = &o->transform().Find("inuse")->gameObject();
          // The stage's lines go on the button's own label, the cell's first text.
          Object::DestroyImmediate(&o->transform().Find("name")->gameObject());
          Text* label = o->transform().Find("label")->gameObject().GetComponent<Text>();
          label->fontSize = 20;
        });
      row->AddComponent<RowLayout>();
      auto* loader = row->AddComponent<MapSelectListLoad>();
      loader->BGSelect = s;
      loader->prefab = prefab;
    }
    LayoutRow(row);
    for (auto* c : {s->gButtonUse.get(), s->gButtonUnlockAds.get(), s->gButtonUnlockCoin.get()}) c->SetActive(false);
    panels.emplace_back(panel);
    selectors.push_back(s);
    W::MakeButton(tabs, "tab" + tab.title, tab.title, W::kPanel, {0, 1}, {95.f + 178.f * static_cast<float>(i), -290},
                  {172, 90}, [showTab, i] { (*showTab)(i); });
  }

  // Weapons: a plain row, no preview.
  SceneObject* wpanel = CreateUiObject("panelWEAPON", screen);
  RectOf(*wpanel).Stretch();
  wpanel->SetActive(false);
  auto* weapons = wpanel->AddComponent<WeaponSelect>();
  weapons->listDefault = {"neon-blade"};
  Handle<WeaponSelect> hw(weapons);
  weapons->gButtonUse = &W::MakeButton(wpanel, "btnUseWeapon", "USE", W::kGreen, {0.5f, 0}, {0, 920}, {420, 110},
                                       [hw] { if (hw) hw->OnPreviewUse(); })->gameObject();
  weapons->gButtonUnlockAds = &W::MakeButton(wpanel, "btnUnlockWeapon", "FREE", W::kBlue, {0.5f, 0}, {0, 920}, {420, 110},
                                             [hw] { if (hw) hw->OnPreviewUnlockWithAds(); })->gameObject();
  weapons->gButtonUnlockCoin = &W::MakeButton(wpanel, "btnCoinWeapon", "BUY", W::kGrey, {0.5f, 0}, {0, 920}, {420, 110},
                                              [hw] { if (hw) hw->OnUnlockWithCoin(); })->gameObject();
  weapons->tWeaponShow = CreateUiObject("weaponShow", wpanel);
  // Where the player's singer holds the weapon: its display settings.
  SceneObject::Create("holder", weapons->tWeaponShow.get())->AddComponent<PlayerProperty>();
  SceneObject* wrow = MakeCellRow(wpanel, weapons->scrollRect);
  weapons->tParentIcon = wrow;
  for (std::string name : {"neon-blade", "iron-bat", "star-wand", "paper-fan"}) {
    auto holder = std::make_shared<Handle<WeaponSelectCell>>();
    SceneObject* o = MakeCellObject(wrow, name, Pretty(name), "", [holder] {
      if (*holder) (*holder)->OnClick();
    });
    auto* cell = o->AddComponent<WeaponSelectCell>();
    *holder = cell;
    // The weapon's model carries its display settings (the defaults fit these).
    SceneObject* model = SceneObject::Create(name, o);
    model->AddComponent<WeaponProperty>();
    cell->Init(weapons, model);
    cell->gSelect = &o->transform().Find("select")->gameObject();
    cell->gLock = &o->transform().Find("lock")->gameObject();
    cell->gInUse = &o->transform().Find("inuse")->gameObject();
  }
  LayoutRow(wrow);
  panels.emplace_back(wpanel);
  W::MakeButton(tabs, "tabWEAPON", "WEAPON", W::kPanel, {0, 1}, {95.f + 178.f * 5, -290}, {172, 90},
                [showTab] { (*showTab)(5); });

  // Shown only when the screen was opened to go on somewhere (a song import).
  Button* next = W::MakeButton(screen, "btnNext", "NEXT", W::kGreen, {0.5f, 0}, {0, 250}, {420, 100}, nullptr);
  next->gameObject().SetActive(false);
  for (CharacterSelect* s : selectors) s->nextButton = next;

  std::vector<Handle<CharacterSelect>> hsel(selectors.begin(), selectors.end());
  *showTab = [panels, hsel, hw](size_t k) {
    for (size_t i = 0; i < panels.size(); ++i)
      if (panels[i]) panels[i]->SetActive(i == k);
    // Only the open selector's preview shows.
    for (size_t i = 0; i < hsel.size(); ++i)
      if (hsel[i] && hsel[i]->tCharacterShow) hsel[i]->tCharacterShow->SetActive(i == k);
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
