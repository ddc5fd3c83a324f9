/*
 * Fills the event screen with week and reward entries, hands out rewards and starts matches. Start
 * enters event mode and calls BuildList, which instantiates the entries and lets
 * WeekEventItem::SetData paint each from the current week and the claims. A ready reward entry and
 * OnNextClick both lead to ReceiveReward, which sets receiving_, shows the popup, records the
 * claim and leaves ReloadAfterReward to rebuild the list and clear the flag. Progress lives in
 * LevelController, so entries are snapshots that stay as painted until the list is rebuilt.
 */
#include "menus/EventController.h"

#include <algorithm>

#include "audio/AudioManager2.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/render/Sprite.h"
#include "engine/services/Analytics.h"
#include "engine/store/Prefs.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "foundation/StringUtils.h"
#include "level/LevelController.h"
#include "menus/MatchRoad.h"
#include "menus/WeekEventItem.h"
#include "ui/CommonUtils.h"
#include "ui/SceneLoading.h"

namespace nf {

namespace {
int CurrentWeek() { return LevelController::ins ? LevelController::ins->currentWeek : 0; }
int LastWeek() { return LevelController::ins ? LevelController::ins->GetMaxWeekLocal() : 0; }
// Points into data held by LevelController, so the result must not be kept; null without a
// controller or a loaded event, which callers test.
const EventData* Data() {
  LevelController* lc = LevelController::ins;
  return lc && lc->eventSongData ? &lc->eventSongData->eventData : nullptr;
}
}  // namespace

// --- entries

std::string WeekEventItem::RewardLabel(RewardType type) {
  switch (type) {
    case RewardType::Partner: return "PARTNER";
    case RewardType::OpponentCharacter: return "OPPONENT";
    case RewardType::ArrowTheme: return "ARROW";
    default: return "PLAYER";
  }
}

std::string WeekEventItem::DifficultyName(int hardMode) {
  switch (hardMode) {
    case 0: return "easy";
    case 2: return "hard";
    default: return "normal";
  }
}

// Copies the setting, or makes one up when it is null: index 2 gives "Week 3" in mode 1, shown as
// WEEK 3 and NORMAL.
void WeekEventItem::SetData(const EventWeekSetting* setting, int index) {
  if (setting) {
    weekSetting = *setting;
  } else {
    Log::Warning("Event week " + std::to_string(index) + " has no setting; shown as a normal week");
    weekSetting = EventWeekSetting{index, "Week " + std::to_string(index + 1), 1};
  }
  int w = CurrentWeek();
  if (txtName) txtName->text = StringUtils::ToUpper(weekSetting.weekName);
  if (txtHardMode) txtHardMode->text = StringUtils::ToUpper(DifficultyName(weekSetting.hardMode));
  // With current week 2, weeks 0 and 1 are marked finished, 2 glows and later ones show neither.
  Show(gGlow, weekSetting.index == w);
  Show(gFinished, weekSetting.index < w);
  Show(gNext, type == ItemType::week || weekSetting.index == LastWeek() - 1);
  std::vector<SongPtr> songs;
  if (LevelController::ins) songs = LevelController::ins->GetWeekSong(weekSetting.index);
  for (size_t k = 0; k < listTxtTrackName.size(); ++k) {
    Text* label = listTxtTrackName[k].get();
    if (!label) continue;
    bool used = k < songs.size();
    label->gameObject().SetActive(used);
    if (used) label->text = songs[k]->songName;
  }
}

// The first reward decides the week and the claimed state for the whole list. Icons are only ever
// added, so a reused entry must have its holder emptied first, as ReceiveReward does.
void WeekEventItem::SetData(const std::vector<EventReward>& listReward) {
  if (listReward.empty()) return;
  rewardList = listReward;
  const EventReward& r = rewardList.front();
  const EventData* data = Data();
  std::string eventId = data ? data->eventId : std::string();
  bool received = r.IsReceived(eventId);
  // A reward opens once its week is behind the player: with current week 3, an unclaimed reward of
  // week 2 is ready, one of week 3 is not.
  isReady = r.weekIndex < CurrentWeek() && !received;
  if (isReady) {
    Button* button = GetComponent<Button>();
    if (!button) button = AddComponent<Button>();
    Handle<WeekEventItem> self(this);
    button->onClick.AddListener([self] {
      if (!self) return;
      if (EventController* screen = Component::FindObjectOfType<EventController>())
        screen->ReceiveReward(self->rewardList, self->rewardList.front().weekIndex);
    });
  }
  Show(gGlow, isReady);
  Show(gFinished, received);
  Show(gNext, type == ItemType::week || r.weekIndex != LastWeek());
  if (!tRewardHolder || gPrefabRewardItem.empty()) return;
  for (const EventReward& reward : rewardList) {
    SceneObject* icon = Templates::Instantiate(gPrefabRewardItem, tRewardHolder.get());
    if (!icon) continue;
    std::shared_ptr<Sprite> sprite = reward.rewardIcon;
    if (!sprite && !reward.rewardIconPath.empty()) sprite = Sprites::Load(reward.rewardIconPath);
    if (Image* img = icon->GetComponentInChildren<Image>(true); img && sprite) img->sprite = sprite;
    if (Text* label = icon->GetComponentInChildren<Text>(true)) label->text = RewardLabel(reward.rewardType);
  }
}

// --- screen

float EventController::ScrollTarget(int w, int L) {
  // A one-week event has L 0, which would divide by zero. With L 4, week 1 gives 0.25, and week 5,
  // past the end, is held at 1.
  if (L <= 0) return 0.f;
  return std::clamp(static_cast<float>(w) / static_cast<float>(L), 0.f, 1.f);
}

void EventController::Start() {
  LevelController* lc = LevelController::ins;
  if (!lc || !lc->eventSongData) {
    Log::Error("Event data null error");
    LoadScene("WeekSelect");
    return;
  }
  if (SceneLoading* loading = SceneLoading::Instance()) loading->EndLoading();
  lc->EnterEventMode();
  if (txtName) txtName->text = StringUtils::ToUpper(lc->eventSongData->eventData.eventName);
  BuildList();
  Handle<EventController> self(this);
  if (btnNext)
    btnNext->onClick.AddListener([self] {
      if (self) self->OnNextClick();
    });
  if (btnQuit)
    btnQuit->onClick.AddListener([self] {
      if (self) self->OnQuitClick();
    });
}

bool EventController::BuildList() {
  const EventData* data = Data();
  if (!data) {
    Log::Error("Event data null error");
    LoadScene("WeekSelect");
    return false;
  }
  int L = LastWeek();
  // L is an index, not a count, so L 4 makes five weeks. A reward entry is created right after its
  // week, and the layout follows that child order.
  for (int b = 0; b <= L; ++b) {
    if (SceneObject* o = Templates::Instantiate(gWeekItem, tListHolder.get()))
      if (WeekEventItem* item = o->GetComponent<WeekEventItem>()) item->SetData(data->GetWeekSetting(b), b);
    auto rewards = data->GetWeekReward(b);
    if (rewards.empty()) continue;
    if (SceneObject* o = Templates::Instantiate(gRewardItem, tListHolder.get()))
      if (WeekEventItem* item = o->GetComponent<WeekEventItem>()) item->SetData(rewards);
  }
  if (scrollbar) {
    Handle<ScrollRect> s = scrollbar;
    Tweens::To([s] { return s ? s->verticalNormalizedPosition() : 0.f; },
               [s](float v) {
                 if (s) s->SetVerticalNormalizedPosition(v);
               },
               ScrollTarget(CurrentWeek(), L), 2.f)
        ->SetTarget(scrollbar.get());
  }
  return true;
}

// listReward may be the pressed entry's own list, and that entry is destroyed on reload, so the
// list is used only here and not handed to the coroutine.
void EventController::ReceiveReward(const std::vector<EventReward>& listReward, int week) {
  // One claim per visit: the screen reloads after the popup, and a second
  // press meanwhile would claim, reload and report twice.
  const EventData* data = Data();
  if (receiving_ || !data || listReward.empty()) return;
  receiving_ = true;
  if (AudioManager2* audio = AudioManager2::Instance()) audio->PlaySFX("confirmMenu", "", -1);
  if (WeekEventItem* popup = gRewardReceive.get()) {
    if (popup->tRewardHolder) {
      Transform& holder = popup->tRewardHolder->transform();
      // Counts down because each destroy shortens the child list; counting up would skip icons.
      // Without this, icons of an earlier claim would stay beside the new ones.
      for (int i = holder.childCount() - 1; i >= 0; --i) Object::DestroyImmediate(&holder.GetChild(i)->gameObject());
    }
    popup->SetData(listReward);
    Show(popup->gNext, false);
    popup->gameObject().SetActive(true);
  }
  data->ClaimReward(week);
  StartCoroutine(ReloadAfterReward());
  Analytics::DesignEvent("Event:" + data->eventId + ":receive_reward_week_" + std::to_string(week));
}

Task EventController::ReloadAfterReward() {
  co_await WaitForSeconds(rewardShowSeconds);
  if (gRewardReceive) gRewardReceive->gameObject().SetActive(false);
  // The list is built again in place: a scene change into the scene already
  // showing never activates on the scene road, and would hold the loading
  // screen up for good.
  if (tListHolder) {
    Transform& list = tListHolder->transform();
    for (int i = list.childCount() - 1; i >= 0; --i) Object::DestroyImmediate(&list.GetChild(i)->gameObject());
  }
  BuildList();
  // Cleared only after the rebuild, when the entries have been painted afresh and presses may
  // count again.
  receiving_ = false;
}

// Claims before it plays: if the finished week's rewards are still open, this press only hands
// them out, and another press after the refresh starts the week.
void EventController::OnNextClick() {
  LevelController* lc = LevelController::ins;
  const EventData* data = Data();
  if (!lc || !data || receiving_ || isLoadingScene) return;
  int w = lc->currentWeek;
  auto rewards = data->GetWeekReward(w - 1);
  if (!rewards.empty() && !rewards.front().IsReceived(data->eventId)) {
    ReceiveReward(rewards, w - 1);
    return;
  }
  int L = lc->GetMaxWeekLocal();
  // Past the last week the event starts over: with L 4 and current week 5, both the live value and
  // the saved one go back to 0. The reward check comes first, so it still looks at week 4.
  if (L < w) {
    w = 0;
    lc->currentWeek = 0;
    Prefs::SetInt(LevelController::WeekUnlockKey(data->eventId), 0);
  }
  const EventWeekSetting* setting = data->GetWeekSetting(w);
  int mode = setting ? setting->hardMode : 1;
  lc->gameDifficultMode = static_cast<LevelController::DifficultMode>(mode);
  auto songs = lc->GetWeekSong(w);
  if (songs.empty()) {
    Log::Error("Event week " + std::to_string(w) + " has no songs");
    return;
  }
  MatchChoice week;
  week.song = songs.front();
  week.mode = GameMode::EventMode;
  week.difficulty = static_cast<DifficultMode>(mode);
  MatchRoad::Start(week, this);
  Analytics::DesignEvent("Event:" + data->eventId + ":play_week_" + std::to_string(w));
}

void EventController::OnQuitClick() {
  // Ends the mode that Start entered, before the next scene is loaded.
  if (LevelController::ins) LevelController::ins->QuitEventMode();
  LoadScene("ModeSelect");
}

}  // namespace nf
