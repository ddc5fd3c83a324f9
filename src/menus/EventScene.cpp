/*
 * Registers the entry templates and a scene named after the event's id, and builds that scene on
 * demand. BuildScene and EventController instantiate entries by template name, so Register has to
 * come first. BuildEntry and BuildRewardIcon make blank objects that WeekEventItem::SetData fills
 * later. As the list is refilled after a claim, EventListLayout places whatever children exist on
 * each Update instead of once.
 */
#include "menus/EventScene.h"

#include "engine/core/Scene.h"
#include "engine/io/Resources.h"
#include "engine/render/TextMesh.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "foundation/SongData.h"
#include "menus/EventController.h"
#include "menus/MenuBack.h"
#include "menus/MenuWidgets.h"
#include "menus/WeekEventItem.h"
#include "ui/ToastHolder.h"

namespace nf {

namespace {
using W = MenuWidgets;
constexpr Vec2 kCentre{0.5f, 0.5f};
constexpr float kRowW = 900;

// Builds both kinds of entry. Handles that belong to the other kind stay unset, and SetData tests
// for that: a week entry has no reward holder, a reward entry no name, mode or track labels.
void BuildEntry(SceneObject& root, WeekEventItem::ItemType type) {
  bool week = type == WeekEventItem::ItemType::week;
  // LayoutList reads this height back from sizeDelta to space the entries.
  float h = week ? 260.f : 170.f;
  root.AddComponent<RectTransform>();
  RectOf(root).sizeDelta = {kRowW, h};
  Image* bg = root.AddComponent<Image>();
  bg->color = week ? W::kPanel : Color{0.20f, 0.14f, 0.30f, 1};
  auto* item = root.AddComponent<WeekEventItem>();
  item->type = type;
  SceneObject* glow = W::Panel(&root, "glow", W::kAccent, {0, 0.5f}, {8, 0}, {16, h});
  // The strip takes no pointer hits, leaving them to the entry, whose button SetData may add.
  glow->GetComponent<Image>()->raycastTarget = false;
  item->gGlow = glow;
  item->gFinished =
      &W::Label(&root, "done", "DONE", 34, TextAnchor::MiddleRight, {1, 1}, {-110, -40}, {180, 50}, W::kGreen)
           ->gameObject();
  item->gNext = &W::Label(&root, "next", "v", 34, TextAnchor::MiddleCenter, {0.5f, 0}, {0, -16}, {60, 40}, W::kMuted)
                     ->gameObject();
  if (week) {
    item->txtName = W::Label(&root, "name", "", 48, TextAnchor::MiddleLeft, {0, 1}, {330, -44}, {600, 60}, W::kAccent);
    item->txtHardMode =
        W::Label(&root, "mode", "", 32, TextAnchor::MiddleLeft, {0, 1}, {330, -96}, {600, 44}, W::kMuted);
    // Three labels at y -140, -178 and -216; SetData lists no more songs than there are labels.
    for (int k = 0; k < 3; ++k)
      item->listTxtTrackName.emplace_back(W::Label(&root, "track" + std::to_string(k), "", 32, TextAnchor::MiddleLeft,
                                                   {0, 1}, {330, -140.f - 38.f * static_cast<float>(k)}, {600, 40}));
  } else {
    W::Label(&root, "rewardTitle", "REWARD", 36, TextAnchor::MiddleLeft, {0, 0.5f}, {150, 0}, {240, 50}, W::kAccent);
    SceneObject* holder = CreateUiObject("rewards", &root);
    RectOf(*holder).anchorMin = RectOf(*holder).anchorMax = {0, 0.5f};
    RectOf(*holder).anchoredPosition = {300, 0};
    item->tRewardHolder = holder;
    item->gPrefabRewardItem = "event/reward-icon";
  }
}

// SetData looks for one Image and one Text in the icon, so it needs both to show fully. The size
// set here gives way to 110 by 110 once the icon is laid out.
void BuildRewardIcon(SceneObject& root) {
  root.AddComponent<RectTransform>();
  RectOf(root).sizeDelta = {150, 150};
  Image* img = root.AddComponent<Image>();
  img->raycastTarget = false;
  W::Label(&root, "label", "", 26, TextAnchor::MiddleCenter, {0.5f, 0}, {0, -10}, {160, 36});
}

/// Lays the list out from the bottom up: week 0 at the bottom end, as the
/// scroll position counts from there.
void LayoutList(SceneObject* list) {
  Transform& t = list->transform();
  float y = 40;
  for (int i = 0; i < t.childCount(); ++i) {
    RectTransform& r = RectOf(t.GetChild(i)->gameObject());
    r.anchorMin = r.anchorMax = {0.5f, 0};
    // Entries are placed by their middle: from y 40 a week of height 260 sits at 170 and moves y
    // to 330, then a reward of height 170 sits at 415.
    r.anchoredPosition = {0, y + r.sizeDelta.y / 2};
    y += r.sizeDelta.y + 30;
  }
  // Reward icons side by side.
  for (int i = 0; i < t.childCount(); ++i) {
    auto* item = t.GetChild(i)->gameObject().GetComponent<WeekEventItem>();
    if (!item || !item->tRewardHolder) continue;
    Transform& icons = item->tRewardHolder->transform();
    for (int k = 0; k < icons.childCount(); ++k) {
      RectTransform& r = RectOf(icons.GetChild(k)->gameObject());
      r.anchorMin = r.anchorMax = {0, 0.5f};
      // Icons start at 80 and step by 170: 80, 250, 420.
      r.anchoredPosition = {80.f + 170.f * static_cast<float>(k), 10};
      r.sizeDelta = {110, 110};
    }
  }
}
/// Places the entries once the screen has filled them in.
class EventListLayout : public Component {
 public:
  Handle<SceneObject> list;
  Handle<WeekEventItem> popup;
  /// Dims the screen behind the popup while it shows.
  Handle<SceneObject> dim;

 protected:
  // The component sits on the screen object, so it keeps running while the popup is hidden and can
  // switch the dim off again. The popup is not in the list, so its icons need their own pass.
  void Update() override {
    if (list) LayoutList(list.get());
    if (dim) dim->SetActive(popup && popup->gameObject().activeSelf());
    if (popup && popup->tRewardHolder) {
      Transform& icons = popup->tRewardHolder->transform();
      for (int k = 0; k < icons.childCount(); ++k) {
        RectTransform& r = RectOf(icons.GetChild(k)->gameObject());
        r.anchorMin = r.anchorMax = {0, 0.5f};
        r.anchoredPosition = {80.f + 170.f * static_cast<float>(k), -20};
        r.sizeDelta = {110, 110};
      }
    }
  }
};
}  // namespace

// Registers nothing without event data or with a missing or unusable id, as the id becomes the
// scene name.
void EventScene::Register() {
  if (Resources::Resolve("Data/EventSongData").empty()) return;
  auto events = SongData::LoadResource("Data/EventSongData");
  if (!events || events->eventData.eventId.empty() || !SongData::IsUsableId(events->eventData.eventId)) return;
  Templates::Register("event/week", [](SceneObject& root) { BuildEntry(root, WeekEventItem::ItemType::week); });
  Templates::Register("event/reward", [](SceneObject& root) { BuildEntry(root, WeekEventItem::ItemType::reward); });
  Templates::Register("event/reward-icon", BuildRewardIcon);
  SceneController::RegisterScene(events->eventData.eventId, BuildScene);
}

void EventScene::BuildScene() {
  W::SceneBase();
  SceneObject* screen = W::Screen("EventCanvas");
  SceneObject* host = CreateUiObject("event", screen);
  RectOf(*host).Stretch();
  // Kept inactive until the handles are set, so EventController does not start with them missing.
  host->SetActive(false);
  auto* ec = host->AddComponent<EventController>();
  ec->txtName = W::Title(screen, "");
  SceneObject* list = CreateUiObject("list", screen);
  RectOf(*list).anchorMin = RectOf(*list).anchorMax = {0.5f, 0};
  RectOf(*list).pivot = {0.5f, 0};
  RectOf(*list).anchoredPosition = {0, 290};
  RectOf(*list).sizeDelta = {kRowW, 1300};
  ec->tListHolder = list;
  ec->gWeekItem = "event/week";
  ec->gRewardItem = "event/reward";
  Handle<EventController> h(ec);
  // No handler is given here: EventController::Start adds the listeners to both buttons.
  ec->btnNext = W::MakeButton(screen, "btnEventNext", "NEXT", W::kGreen, {0.5f, 0}, {200, 190}, {380, 130}, nullptr);
  ec->btnQuit = W::MakeButton(screen, "btnEventQuit", "QUIT", W::kGrey, {0.5f, 0}, {-200, 190}, {380, 130}, nullptr);

  // The reward popup: a reward entry over the whole list, the screen dimmed behind it.
  SceneObject* dim = W::Cover(screen, "rewardDim", {0.02f, 0.01f, 0.06f, 0.8f});
  dim->SetActive(false);
  // An ordinary reward entry, so ReceiveReward can fill it through SetData. If it cannot be made,
  // gRewardReceive stays null and claims go through without a popup.
  SceneObject* popup = Templates::Instantiate("event/reward", screen);
  if (popup) {
    RectOf(*popup).anchorMin = RectOf(*popup).anchorMax = kCentre;
    RectOf(*popup).anchoredPosition = {0, 0};
    RectOf(*popup).sizeDelta = {kRowW, 360};
    popup->GetComponent<Image>()->color = {0.30f, 0.18f, 0.42f, 1};
    W::Label(popup, "popupTitle", "YOU GOT", 56, TextAnchor::MiddleCenter, {0.5f, 1}, {0, -50}, {800, 70}, W::kAccent);
    ec->gRewardReceive = popup->GetComponent<WeekEventItem>();
    popup->SetActive(false);
  }
  host->SetActive(true);
  EventListLayout* layout = screen->AddComponent<EventListLayout>();
  layout->list = list;
  layout->popup = ec->gRewardReceive;
  layout->dim = dim;
  MenuBack* back = screen->AddComponent<MenuBack>();
  // Back takes the same way out as the quit button, so event mode is left too.
  back->back = [h] {
    if (h) h->OnQuitClick();
  };
  ToastHolder::Create(*screen);
}

}  // namespace nf
