#include "menus/WeekSelect.h"

#include "audio/AudioManager2.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/io/Files.h"
#include "engine/render/Sprite.h"
#include "engine/store/Prefs.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "foundation/StringUtils.h"
#include "gameplay/BPMTick.h"
#include "gameplay/Character.h"
#include "gameplay/MapData.h"
#include "level/LevelController.h"
#include "menus/HighScore.h"
#include "menus/WeekSelectItem.h"
#include "services/BannerAds.h"
#include "ui/CommonUtils.h"
#include "ui/ShakeRandom.h"
#include "ui/ShowAnimationTranform.h"

namespace nf {

namespace {
int BannerCount() { return static_cast<int>(BannerAds::listWeekBanner.size()); }
}  // namespace

std::string WeekSelect::TemplatePath(const std::string& weekId) {
  std::string path = "weekselect/" + weekId;
  if (!weekId.empty() && Templates::Exists(path)) return path;
  return "weekselect/Default";
}

namespace {
void BuildWeekItem(SceneObject& root, const std::string& art, const std::string& singer) {
  if (!root.GetComponent<RectTransform>()) root.AddComponent<RectTransform>();
  RectTransform& rt = RectOf(root);
  rt.sizeDelta = {640, 280};
  Image* image = root.AddComponent<Image>();
  image->sprite = Sprites::Load("weekselect/" + art);
  if (!image->sprite) image->sprite = Sprites::Load("weekselect/Default");
  WeekSelectItem* item = root.AddComponent<WeekSelectItem>();
  if (!singer.empty() && Templates::Exists("chars/" + singer))
    if (SceneObject* s = Templates::Instantiate("chars/" + singer, &root)) {
      item->character = s->GetComponent<Character>();
      // The week's singer pops up with its page and now and then wobbles.
      s->AddComponent<ShowAnimationTranform>()->showAnimType = ShowAnimKind::ZOOM_OUT;
      s->AddComponent<ShakeRandom>()->strengthRotate = {0, 0, 12};
    }
}
}  // namespace

void WeekSelect::RegisterTemplates() {
  if (!Templates::Exists("weekselect/Default"))
    Templates::Register("weekselect/Default", [](SceneObject& root) { BuildWeekItem(root, "Default", ""); });
  LevelController* lc = LevelController::ins;
  if (!lc) return;
  for (const SongPtr& song : lc->listSong) {
    if (!song || song->weekId.empty() || !Paths::IsSafeRelative(song->weekId)) continue;
    std::string path = "weekselect/" + song->weekId;
    if (Templates::Exists(path)) continue;
    // The week is fronted by its first song's singer: ids read "<singer>_<title>".
    std::string singer = song->id.substr(0, song->id.find('_'));
    std::string art = song->weekId;
    Templates::Register(path, [art, singer](SceneObject& root) { BuildWeekItem(root, art, singer); });
  }
}

void WeekSelect::Awake() { ins = this; }

std::shared_ptr<AudioClip> WeekSelect::StageInstrumental(const std::string& stagePath) {
  // Built inactive just to read the clip: nothing of it wakes, and it is gone at once.
  SceneObject* stage = Templates::Instantiate(stagePath, nullptr, false);
  if (!stage) return nullptr;
  std::shared_ptr<AudioClip> clip;
  if (MapData* map = stage->GetComponentInChildren<MapData>(true)) clip = map->musicInst;
  Object::DestroyImmediate(stage);
  return clip;
}

void WeekSelect::PlayPreloadedStageMusic(const std::string& stagePath) {
  if (!ins || !ins->isActiveAndEnabled()) return;
  std::shared_ptr<AudioClip> clip = StageInstrumental(stagePath);
  if (!clip) return;
  if (AudioManager2* audio = AudioManager2::Instance()) audio->PlayBGMusic(clip, true);
}

void WeekSelect::OnDestroy() {
  DropWeekItem();
  if (ins == this) ins = nullptr;
}

void WeekSelect::OnEnable() { ShowWeek(); }

void WeekSelect::OnDisable() {
  if (AudioManager2* audio = AudioManager2::Instance()) audio->StopBGM();
}

bool WeekSelect::CanShow(int w) const {
  LevelController* lc = LevelController::ins;
  if (!lc || w < 0) return false;
  if (!lc->GetWeekSong(w).empty()) return true;
  // Without a promotion page an empty week has nothing to show.
  if (!bannerAds) return false;
  int L = lc->GetMaxWeekLocal();
  if (w <= L) return false;
  // Entry w - L: the first week past the local ones shows entry 1.
  int i = w - L;
  return i < BannerCount() && !BannerAds::listWeekBanner[i].week.empty();
}

void WeekSelect::RefreshArrows(int w) {
  LevelController* lc = LevelController::ins;
  int last = lc ? lc->GetMaxWeekLocal() + BannerCount() : 0;
  // An arrow shows only where it leads somewhere: a press never lands on
  // a week that cannot be shown (or started).
  bool next = false, prev = false;
  for (int k = w + 1; k <= last && !next; ++k) next = CanShow(k);
  for (int k = w - 1; k >= 0 && !prev; --k) prev = CanShow(k);
  Show(gNextWeek, next);
  Show(gPrevWeek, prev);
}

void WeekSelect::DropWeekItem() {
  if (ticking_ && bPMTick) bPMTick->onTick.Remove(tickId_);
  ticking_ = false;
  if (WeekSelectItem* item = currentWeekItem.get()) Object::DestroyImmediate(&item->gameObject());
  currentWeekItem = nullptr;
}

bool WeekSelect::ShowWeek() {
  LevelController* lc = LevelController::ins;
  if (!lc) return false;
  int w = lc->currentWeek;
  if (!CanShow(w)) return false;
  RefreshArrows(w);
  int unlocked = Prefs::GetInt(LevelController::WeekUnlockKey(""), 0);
  auto songs = lc->GetWeekSong(w);

  if (songs.empty()) {
    const BannerData& entry = BannerAds::listWeekBanner[static_cast<size_t>(w - lc->GetMaxWeekLocal())];
    Log::Info("Show banner " + entry.ToJson().dump());
    bannerAds->SetData(entry);
    bannerAds->gameObject().SetActive(true);
    if (currentWeek) currentWeek->text = StringUtils::ToUpper(entry.week);
    // Nothing to start or unlock on a promotion page, and nothing of the
    // week shown before (its tracks, its best score) under the promotion.
    Show(gStartGame, false);
    Show(gLockWeek, false);
    for (const Handle<Text>& label : listTracks)
      if (label) label->gameObject().SetActive(false);
    if (highScore) highScore->gameObject().SetActive(false);
    shownWeek_ = w;
    return true;
  }

  if (bannerAds) bannerAds->gameObject().SetActive(false);
  if (tWeekItemHolder) {
    DropWeekItem();
    SceneObject* o = Templates::Instantiate(TemplatePath(songs.front()->weekId), tWeekItemHolder.get());
    if (o) {
      o->transform().localPosition = {};
      o->transform().localRotation = 0;
      if (WeekSelectItem* item = o->GetComponent<WeekSelectItem>()) {
        currentWeekItem = item;
        // An item without labels of its own leaves the panel's.
        if (!item->listTrack.empty()) listTracks = item->listTrack;
        if (Character* singer = item->character.get(); singer && bPMTick) {
          Handle<Character> h(singer);
          tickId_ = bPMTick->onTick.Add([h](int bpm) {
            if (h) h->Tick(bpm);
          });
          ticking_ = true;
        }
      }
    }
  }
  for (size_t k = 0; k < listTracks.size(); ++k) {
    Text* label = listTracks[k].get();
    if (!label) continue;
    bool used = k < songs.size();
    label->gameObject().SetActive(used);
    if (used) label->text = songs[k]->songName;
  }
  if (highScore) {
    highScore->gameObject().SetActive(true);
    highScore->RefreshInfo("week-" + std::to_string(w));
  }
  if (currentWeek) currentWeek->text = StringUtils::ToUpper(songs.front()->singer);
  Show(gLockWeek, unlocked < w);
  Show(gStartGame, unlocked >= w);
  lc->LoadMapData();
  shownWeek_ = w;
  return true;
}

void WeekSelect::Page(int step) {
  LevelController* lc = LevelController::ins;
  if (!lc) return;
  int last = lc->GetMaxWeekLocal() + BannerCount();
  int from = lc->currentWeek;
  for (int w = from + step; w >= 0 && w <= last; w += step) {
    lc->currentWeek = w;
    if (ShowWeek()) return;
  }
  // No page that way: stay on the week that is on show, so a start never
  // reaches a week without songs.
  lc->currentWeek = shownWeek_ >= 0 ? shownWeek_ : from;
}

void WeekSelect::NextWeek() { Page(+1); }
void WeekSelect::PrevWeek() { Page(-1); }

}  // namespace nf
