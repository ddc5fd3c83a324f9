/*
 * Runs the mode screen and builds it in code. Two flags guard the starts: isStarting, raised here,
 * and isLoadingScene, which belongs to the scene change; Update drops the first when the second is
 * down. Both story starts, plain and after an advert, meet in StartWeek, which hands a MatchChoice
 * to MatchRoad, while free play and the other screens go through LoadScene. BuildScene makes the
 * canvas, the difficulty chooser and the hidden week panel, and its callbacks hold handles, so one
 * that outlives its target does nothing.
 */
#include "menus/ModeSelectController.h"

#include "audio/AudioManager2.h"
#include "engine/services/Analytics.h"
#include "engine/store/Prefs.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "foundation/GameConst.h"
#include "gameplay/BPMTick.h"
#include "gameplay/GameScreensUI.h"
#include "level/LevelController.h"
#include "menus/HighScore.h"
#include "menus/MatchRoad.h"
#include "menus/MenuBack.h"
#include "menus/MenuToast.h"
#include "menus/MenuWidgets.h"
#include "menus/SelectMode.h"
#include "menus/WeekSelect.h"
#include "services/AdsManager.h"
#include "services/BannerAds.h"
#include "services/FrcUpdt.h"
#include "ui/ButtonController.h"
#include "ui/HideOnDisable.h"
#include "ui/SceneLoading.h"
#include "ui/ShowAnimation.h"
#include "ui/ToastHolder.h"

namespace nf {

void ModeSelectController::Start() {
  // The loading screen may still be up from the change that led here.
  if (SceneLoading* loading = SceneLoading::Instance()) loading->EndLoading();
  SceneObject::Create("FrcUpdt")->AddComponent<FrcUpdt>();
  // A setting of zero or less hides the button.
  if (gCharacterButton) gCharacterButton->SetActive(GameConst::ShowCharacterButton > 0);
}

// A start that could not happen (no such scene, a pack that did not load)
// frees the scene road; the screen must be usable again with it.
void ModeSelectController::Update() {
  // The failure is noticed by polling: isLoadingScene is down while isStarting still stands.
  if (isStarting && !isLoadingScene) isStarting = false;
}

void ModeSelectController::OnClickStoryMode() {
  if (AudioManager2* audio = AudioManager2::Instance()) audio->PlaySFX("confirmMenu", "", -1);
  if (weekSelect) weekSelect->SetActive(true);
}

// Null without a level control or for a week with no songs; the callers treat both as nothing to
// start.
SongPtr ModeSelectController::FirstSongOfWeek() const {
  LevelController* lc = LevelController::ins;
  if (!lc) return nullptr;
  auto songs = lc->GetWeekSong(lc->currentWeek);
  return songs.empty() ? nullptr : songs.front();
}

void ModeSelectController::StartWeek(const SongPtr& first, bool tryWeek) {
  isStarting = true;
  MatchChoice week;
  // The song only tells the road which pack to fetch. The week's opening song is picked by the
  // level control, which is given an empty id.
  week.song = first;
  week.mode = GameMode::StoryMode;
  week.tryWeek = tryWeek;
  week.difficulty = selectMode ? selectMode->currentDifficultMode : DifficultMode::normal;
  // A false result needs no handling: it means isLoadingScene is already up, and Update frees
  // isStarting once that drops.
  MatchRoad::Start(week, this);
}

void ModeSelectController::OnClickStartStoryMode() {
  if (isStarting) return;
  LevelController* lc = LevelController::ins;
  // The saved number is compared with the current week: a saved 3 lets week 3 start and refuses
  // week 4. Nothing saved counts as 0.
  if (!lc || Prefs::GetInt(LevelController::WeekUnlockKey(""), 0) < lc->currentWeek) return;
  // A page without songs (a promotion page) has nothing to start.
  SongPtr first = FirstSongOfWeek();
  if (!first) return;
  // Comes after the checks, so a refused press leaves the music playing.
  if (AudioManager2* audio = AudioManager2::Instance()) audio->StopBGM();
  StartWeek(first, false);
}

void ModeSelectController::OnClickFreePlay() {
  if (isStarting) return;
  isStarting = true;
  // Stored with the level control, because this chooser goes away with the screen.
  if (LevelController::ins && selectMode) LevelController::ins->gameDifficultMode = selectMode->currentDifficultMode;
  LoadScene(SCENE_LEVEL_SELECT);
}

void ModeSelectController::OnClickTryWeekWithAds() {
  // No advert for a week that could not start after it.
  if (!FirstSongOfWeek()) return;
  if (AudioManager2* audio = AudioManager2::Instance()) audio->StopBGM();
  AdsManager* ads = AdsManager::ins;
  if (!ads) {
    MenuToast::Show("No ads! Please try again later!");
    return;
  }
  // The advert may answer after this screen is gone; the handle is then empty and the reward
  // callback does nothing.
  Handle<ModeSelectController> self(this);
  // The callbacks stand for a finished advert, none to show, and one closed early; just the first
  // starts the week.
  ads->ShowRewardedAd(
      [self] {
        if (self) self->OnTryWeekAdsSuccess();
      },
      [] { MenuToast::Show("No ads! Please try again later!"); },
      [] { MenuToast::Show("You skip ads! Finish ads to unlock character!"); }, true);
}

void ModeSelectController::OnTryWeekAdsSuccess() {
  // Looked up again, since the current week may have changed while the advert ran.
  SongPtr first = FirstSongOfWeek();
  if (!first) return;
  StartWeek(first, true);
  // The level control is not null here: FirstSongOfWeek found a song through it.
  Analytics::DesignEvent("WeekSelect:TryWeek:" + std::to_string(LevelController::ins->currentWeek));
}

void ModeSelectController::OnClickEvent(const std::string& sceneName) { LoadScene(sceneName); }

void ModeSelectController::OnClickHome() { LoadScene(SCENE_HOME); }

void ModeSelectController::BuildScene() {
  MenuWidgets::SceneBase();

  using W = MenuWidgets;
  constexpr Vec2 kCentre{0.5f, 0.5f};
  SceneObject* screen = W::Screen("ModeSelectCanvas");
  ModeSelectController* ms = screen->AddComponent<ModeSelectController>();
  Handle<ModeSelectController> h(ms);
  W::Title(screen, "CHOOSE A MODE");
  // Fetches the promotion records the week panel shows as pages of their own
  // (nothing is asked for while the backend and banner settings are off).
  SceneObject* promotions = SceneObject::Create("WeekPromotions", screen);
  promotions->AddComponent<BannerAds>()->id = "week-select";
  W::MakeButton(screen, "btnHome", "HOME", W::kGrey, {0, 1}, {120, -150}, {190, 96}, [h] {
    if (h) h->OnClickHome();
  });

  W::MakeButton(screen, "btnStoryMode", "STORY", W::kBlue, kCentre, {0, 420}, {700, 170}, [h] {
    if (h) h->OnClickStoryMode();
  });
  W::MakeButton(screen, "btnFreePlay", "FREE PLAY", W::kGreen, kCentre, {0, 200}, {700, 170}, [h] {
    if (h) h->OnClickFreePlay();
  });

  Button* chars =
      W::MakeButton(screen, "btnCharacters", "CHARACTERS", W::kGrey, kCentre, {-180, -330}, {340, 130}, [h] {
        if (h) h->LoadScene("CharacterSelect");
      });
  ms->gCharacterButton = &chars->gameObject();
  W::MakeButton(screen, "btnEvent", "EVENT", W::kRed, kCentre, {180, -330}, {340, 130}, [h] {
    LevelController* level = LevelController::ins;
    // The event's id doubles as the name of its scene. Without event data the press does nothing.
    if (h && level && level->eventSongData) h->OnClickEvent(level->eventSongData->eventData.eventId);
  });

  // The difficulty the next match plays.
  W::Label(screen, "difficultyLabel", "DIFFICULTY", 44, TextAnchor::MiddleCenter, kCentre, {0, 0}, {700, 60},
           W::kMuted);
  SceneObject* modeBox = W::Panel(screen, "selectMode", W::kPanel, kCentre, {0, -110}, {700, 130});
  SelectMode* mode = modeBox->AddComponent<SelectMode>();
  Handle<SelectMode> hm(mode);
  // Arrows and marks fit side by side in the 700 wide box: the left arrow covers 15 to 125, the
  // marks 140 to 560, the right arrow 575 to 685.
  W::MakeButton(modeBox, "btnPrevMode", "<", W::kGrey, {0, 0.5f}, {70, 0}, {110, 110}, [hm] {
    if (hm) hm->PreviousMode();
  });
  W::MakeButton(modeBox, "btnNextMode", ">", W::kGrey, {1, 0.5f}, {-70, 0}, {110, 110}, [hm] {
    if (hm) hm->NextMode();
  });
  W::DifficultyMarks(*mode, modeBox, kCentre, {0, 0}, {420, 110}, 56);
  ms->selectMode = mode;

  // The week chooser of the story mode: one week a page, start it, or try a
  // locked one for an advert. Built inactive: the panel shows its week each
  // time it opens.
  SceneObject* week = W::Cover(screen, "weekSelect", {0.02f, 0.01f, 0.06f, 0.92f});
  week->SetActive(false);
  SceneObject* card = W::Panel(week, "card", W::kPanel, kCentre, {0, 0}, {980, 1400});
  // The panel slides up into view each time it opens.
  card->AddComponent<ShowAnimation>()->showAnimType = ShowAnimKind::MOVE_FROM_BOTTOM;
  WeekSelect::RegisterTemplates();
  Text* title =
      W::Label(card, "weekTitle", "", 72, TextAnchor::MiddleCenter, {0.5f, 1}, {0, -100}, {900, 100}, W::kAccent);
  SceneObject* holder = CreateUiObject("weekItemHolder", card);
  RectOf(*holder).anchorMin = RectOf(*holder).anchorMax = {0.5f, 1};
  // 380 below the card's top, level with the two arrow buttons made further down.
  RectOf(*holder).anchoredPosition = {0, -380};
  // The page of a week this build lacks: its promotion, filled by the panel;
  // a tap opens the promotion's link. It hides when the panel closes.
  BannerAds* banner = GameScreensUI::Promotion(card, "bannerPage", {0, -480}, {780, 520});
  banner->id = "week-page";
  banner->isLoadFromServer = false;
  banner->gShow->SetActive(true);
  banner->gShow->AddComponent<ButtonController>();
  // Cleared last, because the two lines above still need the object. From here on the banner holds
  // no object to show or hide through this field.
  banner->gShow = nullptr;
  banner->gameObject().AddComponent<HideOnDisable>();
  std::vector<Handle<Text>> tracks;
  // Rows at -680, -750 and -820: 64 tall and 70 apart, they leave 6 units between them and end
  // above the score at -900.
  for (int k = 0; k < 3; ++k)
    tracks.emplace_back(W::Label(card, "track" + std::to_string(k), "", 46, TextAnchor::MiddleCenter, {0.5f, 1},
                                 {0.f, -680.f - 70.f * static_cast<float>(k)}, {900, 64}, Color::white()));
  SceneObject* score = CreateUiObject("weekScore", card);
  W::Label(score, "weekScoreText", "", 40, TextAnchor::MiddleCenter, kCentre, {0, 0}, {900, 60}, W::kMuted);
  RectOf(*score).anchorMin = RectOf(*score).anchorMax = {0.5f, 1};
  RectOf(*score).anchoredPosition = {0, -900};
  HighScore* high = score->AddComponent<HighScore>();
  Button* start = W::MakeButton(card, "btnStartWeek", "START WEEK", W::kGreen, kCentre, {0, -330}, {640, 140}, [h] {
    if (h) h->OnClickStartStoryMode();
  });
  // The start and try buttons overlap, centred at -330 and -350, so the panel gets both groups as
  // separate objects to switch between.
  SceneObject* lock = CreateUiObject("weekLock", card);
  RectOf(*lock).Stretch();
  W::Label(lock, "lockText", "LOCKED", 48, TextAnchor::MiddleCenter, kCentre, {0, -250}, {640, 60}, W::kRed);
  W::MakeButton(lock, "btnTryWeek", "TRY WITH AN AD", W::kBlue, kCentre, {0, -350}, {640, 140}, [h] {
    if (h) h->OnClickTryWeekWithAds();
  });
  WeekSelect* ws = week->AddComponent<WeekSelect>();
  Handle<WeekSelect> hws(ws);
  Button* prev = W::MakeButton(card, "btnPrevWeek", "<", W::kGrey, {0, 1}, {80, -380}, {110, 160}, [hws] {
    if (hws) hws->PrevWeek();
  });
  Button* next = W::MakeButton(card, "btnNextWeek", ">", W::kGrey, {1, 1}, {-80, -380}, {110, 160}, [hws] {
    if (hws) hws->NextWeek();
  });
  // The panel is still inactive here, so these fields are set before it is first opened.
  ws->currentWeek = title;
  ws->tWeekItemHolder = holder;
  ws->bannerAds = banner;
  ws->listTracks = tracks;
  ws->highScore = high;
  ws->gStartGame = &start->gameObject();
  ws->gLockWeek = lock;
  ws->gPrevWeek = &prev->gameObject();
  ws->gNextWeek = &next->gameObject();
  BPMTick* tick = week->AddComponent<BPMTick>();
  // 100 beats a minute is one every 0.6 seconds.
  tick->bpm = 100;
  ws->bPMTick = tick;
  Handle<SceneObject> hw(week);
  W::MakeButton(card, "btnCloseWeek", "CLOSE", W::kGrey, kCentre, {0, -580}, {360, 110}, [hw] {
    if (hw) hw->SetActive(false);
  });
  ms->weekSelect = week;

  MenuBack* back = screen->AddComponent<MenuBack>();
  // Returning true tells MenuBack that the press is used up. With the week panel open, the first
  // press closes it and the second goes home.
  back->closeTop = [hw] {
    if (!hw || !hw->activeSelf()) return false;
    hw->SetActive(false);
    return true;
  };
  back->back = [h] {
    if (h) h->OnClickHome();
  };
  ToastHolder::Create(*screen);
}

}  // namespace nf
