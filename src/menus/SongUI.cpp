/*
 * Binds a song to a row and carries out its presses: play, watch an advert to unlock, and
 * favourite. SetInfo fills every part for a list row, while updateInfo changes only the song, its
 * texts and its disc. Play gathers the row's difficulty and singer choice and hands them to
 * MatchRoad. The unlock path counts an advert in GameStatic, redraws the lock state and then
 * usually plays; since an advert ends later, its result is tied to the song it was asked for and
 * not to the row.
 */
#include "menus/SongUI.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Scene.h"
#include "engine/services/Analytics.h"
#include "engine/store/Prefs.h"
#include "engine/ui/Graphic.h"
#include "foundation/GameConst.h"
#include "foundation/GameStatic.h"
#include "foundation/Song.h"
#include "level/LevelController.h"
#include "menus/HighScore.h"
#include "menus/ListSongController.h"
#include "menus/MatchRoad.h"
#include "menus/MenuToast.h"
#include "menus/SelectMode.h"
#include "menus/SwapCharacterSelect.h"
#include "menus/TabHeader.h"
#include "services/AdsManager.h"
#include "ui/CommonUtils.h"
#include "ui/SongDiscAvatar.h"

namespace nf {

namespace {
void SetText(const Handle<Text>& t, const std::string& value) {
  if (Text* text = t.get()) text->text = value;
}
// Counts one more advert toward the song's unlock and unlocks it once enough
// were watched; gives the adverts still needed. The advert's count, the
// unlock and the unlock count are one change: a kill between them would
// price the next unlock as the first.
int CountUnlockAdvert(GameStatic& gs, const std::string& id, int needed) {
  // Saturating, so a huge saved count cannot wrap to a negative one and lock the song again.
  int count = SaturatedAdd(gs.getNumberAdsOfSong(id), 1);
  // With 3 needed, the first advert leaves 2, the second 1, and the third 0, which unlocks. A
  // count already past the need gives a negative result, also treated as unlocked.
  int remaining = needed - count;
  // Stays open until the function returns, so all the writes below belong to it.
  Prefs::Batch unlock;
  gs.setNumberAdsOfSong(id, count);
  if (remaining <= 0) {
    gs.setSongStatus(id, 1);
    gs.setLastSongsUnlock(id);
    gs.countTotalNumberSongUnlock();
  }
  return remaining;
}
}  // namespace

// Never shows less than "x1", because a locked row always asks for at least one more advert.
std::string SongUI::RemainingText(int remaining) { return "x" + std::to_string(std::max(remaining, 1)); }

// Reads the stars again on each enable, as a match may have raised them while the row was hidden.
void SongUI::OnEnable() { ShowStars(GameStatic::getHighScoreStar(songID)); }

void SongUI::ShowStars(int stars) {
  for (size_t i = 0; i < Stars.size(); ++i)
    if (SceneObject* s = Stars[i].get()) s->SetActive(static_cast<int>(i) < stars);
}

void SongUI::SetInfo(const std::string& index, std::shared_ptr<Song> s, int stars, int adsRemaining, bool favourite,
                     bool unlocked, int adsNeeded) {
  // Compared before `song` is overwritten; afterwards the two could not be told apart.
  bool otherSong = s != song;
  song = std::move(s);
  // Must be set before the record, the disc and the stars are looked up by it. No song gives an
  // empty id.
  songID = song ? song->id : "";
  SetText(indexTxt, index);
  SetText(songNameTxt, song ? song->songName : "");
  SetText(singerTxt, song ? song->singer : "");
  ShowStars(stars);
  if (favoriteStar) favoriteStar->setActive(favourite);
  UpdateLockState(unlocked, adsRemaining);
  totalNumAdsToUnlock = adsNeeded;
  if (highScore) highScore->RefreshInfo(songID);
  if (swapCharacterSelect) swapCharacterSelect->Init(song);
  // The list's rows show the song's record too, as the unlock card does.
  ShowDisc();
  // A row handed another song starts from the difficulty the level control
  // holds, not from the one chosen for the row's previous song.
  if (otherSong && selectMode && LevelController::ins) selectMode->SetMode(LevelController::ins->gameDifficultMode);
}

void SongUI::updateInfo(std::shared_ptr<Song> s) {
  song = std::move(s);
  songID = song ? song->id : "";
  SetText(songNameTxt, song ? song->songName : "");
  SetText(singerTxt, song ? song->singer : "");
  ShowDisc();
}

void SongUI::ShowDisc() {
  Image* image = avatar.get();
  if (!image) return;
  SongDiscAvatar* discs = SongDiscAvatar::ins();
  image->sprite = discs ? discs->getAvatar(songID) : nullptr;
  // A song without a picture hides the image, so a reused row does not keep the previous song's
  // disc.
  image->SetEnabled(image->sprite != nullptr);
}

// The one place that switches a row between locked and unlocked. The difficulty chooser stays
// visible in both states.
void SongUI::UpdateLockState(bool unlocked, int remaining) {
  // An unlocked row leaves the old number alone, since the button that carries it is hidden below.
  if (!unlocked) SetText(numAdsRemainText, RemainingText(remaining));
  Show(playButton, unlocked);
  Show(unlockButton, !unlocked);
  Show(iconLock, !unlocked);
  if (Image* bg = mainBackground.get()) bg->color = backgroundColor[unlocked ? 1 : 0];
  if (Image* header = tabHeader.get()) header->gameObject().SetActive(unlocked);
  SetText(guildText, "Difficult");
  Show(gSelectMode, true);
}

void SongUI::SetVoteNumber(int n) {
  SetText(numVoteTxt, std::to_string(n) + " Yêu cầu");
  if (numVoteTxt) numVoteTxt->gameObject().SetActive(true);
  if (rankText) rankText->gameObject().SetActive(false);
}

void SongUI::Play() {
  if (!song) {
    Log::Error("Song :: " + songID + " undefined!!!");
    return;
  }
  // One start at a time: further presses wait for the one under way.
  if (MatchRoad::starting()) return;
  LevelController* lc = LevelController::ins;
  if (!lc) {
    Log::Error("Song :: " + songID + " has no level control to start in");
    return;
  }
  MatchChoice choice;
  choice.song = song;
  choice.mode = GameMode::FreePlay;
  // The row's own choice comes first; a row without a chooser takes the level control's
  // difficulty.
  choice.difficulty = selectMode ? selectMode->currentDifficultMode : lc->gameDifficultMode;
  choice.swap = swapCharacterSelect && swapCharacterSelect->isSwapCharacter;
  MatchRoad::Start(choice, nullptr);
  Analytics::DesignEvent("FreePlay:PlaySong:" + songID);
}

void SongUI::viewAdsToUnlock() {
  if (!song) {
    Log::Error("Song :: " + songID + " undefined!!!");
    return;
  }
  // In debug mode a press counts as a watched advert at once. The press that completes the unlock
  // reloads the list and does not start the song.
  if (GameConst::DebugMode) {
    GameStatic* gs = GameStatic::ins;
    if (!gs) return;
    int remaining = CountUnlockAdvert(*gs, songID, totalNumAdsToUnlock);
    if (remaining > 0) {
      UpdateLockState(false, remaining);
      Play();
      return;
    }
    UpdateLockState(true, remaining);
    if (auto* list = dynamic_cast<ListSongController*>(gs->listSongController.get()))
      list->loadListSong(list->currentTab, true);
    return;
  }
  AdsManager* ads = AdsManager::ins;
  auto fail = [] {
    Log::Info("No ads avaiable now");
    MenuToast::Show("No ads! Please try again later!");
  };
  if (!ads) {
    fail();
    return;
  }
  // A handle and not `this`, because the row may be destroyed while the advert runs.
  Handle<SongUI> self(this);
  std::shared_ptr<Song> asked = song;
  // `needed` is copied now, as binding another song would change the row's total. Holding `asked`
  // keeps that song alive, so the pointer comparison cannot match a new song at the same address.
  ads->ShowRewardedAd(
      [self, asked, needed = totalNumAdsToUnlock] {
        // The row may show another song by now: the advert still counts for
        // the song it was watched for.
        SongUI* row = self.get();
        if (row && row->song != asked) row = nullptr;
        OnUnlockAdsSuccess(row, asked, needed);
      },
      fail, nullptr, true);
}

// Static so that the advert still counts when the row is gone; `row` is then null and only the
// saved state changes.
void SongUI::OnUnlockAdsSuccess(SongUI* row, const std::shared_ptr<Song>& s, int needed) {
  GameStatic* gs = GameStatic::ins;
  if (!gs) return;
  int remaining = CountUnlockAdvert(*gs, s->id, needed);
  bool unlocked = remaining <= 0;
  if (unlocked) MenuToast::Show("Unlock song success!");
  if (row) {
    row->UpdateLockState(unlocked, remaining);
    // Plays even while adverts are still needed: each one watched also gives a single go at the
    // song.
    row->Play();
  }
  Analytics::DesignEvent("FreePlay:WatchAds:" + s->id);
}

void SongUI::toggleLikeSong() {
  GameStatic* gs = GameStatic::ins;
  if (!gs) return;
  // Read once before the change, so the heart, the saved value and the message all follow from the
  // same old state.
  bool was = gs->isFavoriteSong(songID);
  if (favoriteStar) favoriteStar->setActive(!was);
  gs->setFavoriteSong(songID, was ? 0 : 1);
  MenuToast::Show(was ? "Xoá khỏi yêu thích!" : "Thêm bài hát vào yêu thích thành công !");
}

}  // namespace nf
