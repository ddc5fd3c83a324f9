// The singer chooser of a song row: the player's usual singer or the song's
// opponent. Taking the opponent's part is unlocked per song by one rewarded
// advert, except for the songs whose swap is open from the start.
#pragma once
#include <memory>

#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "foundation/BuiltInSongIds.h"

namespace nf {

class Image;
class Song;

class SwapCharacterSelect : public Component {
 public:
  static constexpr const auto& defaultUnlockSongIds = BuiltInSongIds::swapCharacterDefaultUnlock;

  Handle<Image> char1Image, char2Image;
  Handle<SceneObject> gSelect1, gSelect2, gLockChar2;
  std::shared_ptr<Song> song;
  bool isSwapCharacter = false;

  /// Fills the chooser for a song; the first singer is taken.
  void Init(std::shared_ptr<Song> s);
  void SelectChar1();
  /// Takes the opponent's part, or offers the advert that unlocks it.
  void SelectChar2();
  /// Lock mark and silhouette of the second icon.
  void UpdateLock();

 private:
  void OnUnlocked(const std::shared_ptr<Song>& unlocked);
};

}  // namespace nf
