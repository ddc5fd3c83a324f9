// The free-play screen ("LevelSelect"): picks the tab the song list shows,
// keeps the tab headers in step, and presents queued songs one card at a
// time on its unlock screen.
#pragma once
#include <deque>
#include <string>

#include "engine/core/Handle.h"
#include "menus/SceneController.h"

namespace nf {

class TabHeader;
class SongUI;
class ListSongController;

class FreePlayController : public SceneController {
 public:
  Handle<SceneObject> unlockSongScreen;
  Handle<TabHeader> tabAllSongs, tabNewsSongs, tabFavoriteSongs, tabYoutubeSongs;
  Handle<SongUI> unlockSongUI;
  Handle<ListSongController> listSongController;
  std::string unlockSongID;
  std::deque<std::string> unlockSongList;
  int headerTabDefault = 1;
  int selectedTab = -1;

  void selectListSong(int tab);
  void checkAndShowUnlockSong();
  void hideUnlockSongScreen();
  void OnBackButtonClick();
  /// The scene: camera, the screen, toasts and the back key.
  static void BuildScene();

 protected:
  void Start() override;

 private:
  void ShowUnlockScreen();
};

}  // namespace nf
