// One row of the free-play song list (and the card of the unlock screen):
// number, name, singer, stars, favourite mark and lock state, with its own
// difficulty and singer choosers. Its play button starts the song's match on
// the one road into the match (MatchRoad): level control, loading screen,
// the week pack when the song is not shipped, a break advert once the player
// has played enough, then the game scene.
#pragma once
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Task.h"
#include "engine/ui/ScrollRect.h"

namespace nf {

class Text;
class Image;
class Song;
class TabHeader;
class SelectMode;
class SwapCharacterSelect;
class HighScore;

class SongUI : public ListCell {
 public:
  Handle<Text> indexTxt, songNameTxt, singerTxt, numVoteTxt, rankText;
  std::vector<Handle<SceneObject>> Stars;
  Handle<TabHeader> favoriteStar;
  Handle<Text> guildText;
  Handle<SceneObject> playButton, unlockButton, iconLock, gSelectMode;
  Handle<Text> numAdsRemainText;
  Handle<Image> mainBackground;
  Handle<Image> tabHeader;
  /// 0: locked background, 1: unlocked background.
  std::array<Color, 2> backgroundColor{Color{0.25f, 0.22f, 0.3f, 1}, Color{0.16f, 0.2f, 0.38f, 1}};
  std::string songID;
  int totalNumAdsToUnlock = 0;
  std::shared_ptr<Song> song;
  Handle<Image> avatar;
  Handle<SelectMode> selectMode;
  Handle<SwapCharacterSelect> swapCharacterSelect;
  Handle<HighScore> highScore;

  void SetInfo(const std::string& index, std::shared_ptr<Song> s, int stars, int adsRemaining, bool favourite,
               bool unlocked, int adsNeeded);
  /// The unlock screen's card: name, singer and picture only.
  void updateInfo(std::shared_ptr<Song> s);
  void Play();
  void viewAdsToUnlock();
  void toggleLikeSong();
  void SetVoteNumber(int n);
  void UpdateLockState(bool unlocked, int remaining);
  void ShowStars(int stars);

  /// "x" and the adverts still needed; never below one, since the next
  /// completed advert unlocks the song.
  static std::string RemainingText(int remaining);

 protected:
  void OnEnable() override;

 private:
  /// The song's record from the screen's discs (none without them).
  void ShowDisc();
  static void OnUnlockAdsSuccess(SongUI* row, const std::shared_ptr<Song>& s, int needed);
};

}  // namespace nf
