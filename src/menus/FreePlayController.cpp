/*
 * Picks which rows the song list loads when the scene starts or a tab is pressed, and presents
 * unlocked songs one card at a time. The list does the loading; this controller keeps the selected
 * tab, the id on the current card and the queue of ids still to show. Closing a card clears its id
 * and asks for the next one, so the cards follow each other until the queue is empty.
 */
#include "menus/FreePlayController.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/ui/Selectable.h"
#include "foundation/GameStatic.h"
#include "menus/FreePlayScene.h"
#include "menus/ListSongController.h"
#include "menus/MenuBack.h"
#include "menus/MenuWidgets.h"
#include "menus/SongUI.h"
#include "menus/TabHeader.h"
#include "ui/SceneLoading.h"
#include "ui/ToastHolder.h"

namespace nf {

namespace {
void Set(const Handle<TabHeader>& h, bool on) {
  if (h) h->setActive(on);
}
}  // namespace

void FreePlayController::Start() {
  // selectedTab starts at -1, so this first call gets past the same-tab check and loads the
  // default rows.
  selectListSong(headerTabDefault);
  if (SceneLoading* loading = SceneLoading::Instance()) loading->EndLoading();
}

void FreePlayController::selectListSong(int tab) {
  ListSongController* list = listSongController.get();
  // After a search the list shows its results while the tab stays selected:
  // pressing that tab must bring its rows back, not do nothing.
  bool searching = list && list->showsSearch();
  if (tab == selectedTab && !searching) return;
  // Emptied without notifying: the field's change listener would otherwise call
  // searchSongValueChange in the middle of the tab change.
  if (searching && list->searchInputField) list->searchInputField->SetTextWithoutNotify("");
  selectedTab = tab;
  using L = ListSongController;
  switch (tab) {
    case L::ALL_SONGS:
      if (list) list->loadListSong(L::ALL_SONGS, true);
      break;
    case L::FAVOURITE_SONGS:
      Set(tabAllSongs, false);
      Set(tabFavoriteSongs, true);
      Set(tabYoutubeSongs, false);
      if (list) list->loadListSong(L::FAVOURITE_SONGS, true);
      Set(tabNewsSongs, false);
      break;
    case L::YOUTUBE_SONGS:
      Set(tabAllSongs, false);
      Set(tabFavoriteSongs, false);
      Set(tabYoutubeSongs, true);
      Set(tabNewsSongs, false);
      if (list) list->loadListSong(L::YOUTUBE_SONGS, true);
      break;
    case L::NEWS_SONGS:
      Set(tabAllSongs, false);
      Set(tabFavoriteSongs, false);
      Set(tabYoutubeSongs, false);
      Set(tabNewsSongs, true);
      if (list) list->loadListSong(L::NEWS_SONGS, true);
      break;
    default: break;
  }
}

// An id already in unlockSongID goes before the queue. Only when it is empty, or names no song, is
// the next id taken from the front of unlockSongList.
void FreePlayController::checkAndShowUnlockSong() {
  Log::Info("unlockSongID :: " + unlockSongID);
  ListSongController* list = listSongController.get();
  if (!unlockSongID.empty()) {
    if (auto song = list ? list->getSongByID(unlockSongID) : nullptr) {
      if (unlockSongUI) unlockSongUI->updateInfo(song);
      ShowUnlockScreen();
      return;
    }
    // An id that names no song would hide the screen and its close button
    // for good, and the queue behind it with them: drop it and go on.
    Log::Warning("unlockSongID :: " + unlockSongID + " is not in the catalogue");
    unlockSongID.clear();
  }
  while (!unlockSongList.empty()) {
    std::string id = unlockSongList.front();
    unlockSongList.pop_front();
    auto song = GameStatic::ins ? GameStatic::ins->getSongByID(id) : nullptr;
    // An unknown id is dropped and the next one tried; while GameStatic is absent this drains the
    // whole queue without showing a card.
    if (!song) continue;
    unlockSongID = id;
    if (unlockSongUI) unlockSongUI->updateInfo(song);
    ShowUnlockScreen();
    return;
  }
}

void FreePlayController::ShowUnlockScreen() {
  // Its own show animation grows it into view.
  if (SceneObject* screen = unlockSongScreen.get()) screen->SetActive(true);
}

void FreePlayController::hideUnlockSongScreen() {
  if (unlockSongScreen) unlockSongScreen->SetActive(false);
  // Cleared before the next check, which would otherwise find the same id and show the same card
  // again.
  unlockSongID.clear();
  checkAndShowUnlockSong();
}

void FreePlayController::OnBackButtonClick() { LoadScene(SCENE_MODE_SELECT); }

void FreePlayController::BuildScene() {
  MenuWidgets::SceneBase();
  FreePlayController* fp = FreePlayScene::Build();
  Handle<FreePlayController> h(fp);
  MenuBack* back = fp->AddComponent<MenuBack>();
  // True means the press was used up by closing a card; false means no card was open.
  back->closeTop = [h] {
    if (!h || !h->unlockSongScreen || !h->unlockSongScreen->activeSelf()) return false;
    h->hideUnlockSongScreen();
    return true;
  };
  back->back = [h] {
    if (h) h->OnBackButtonClick();
  };
  ToastHolder::Create(fp->gameObject());
}

}  // namespace nf
