// Small sound components of the interface: a button's click sound, sounds
// played each time an object shows, and the song disc's picture by song id.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "engine/ui/Selectable.h"

namespace nf {

class AudioClip;
class Sprite;

/// The name of each value is the sound effect it plays.
enum class ButtonSoundType { se_bt = 0, se_bt_ok = 1, se_bt_cancel = 2 };
const char* ButtonSoundName(ButtonSoundType type);

class ButtonSound : public Component {
 public:
  ButtonSoundType buttonType = ButtonSoundType::se_bt;
  Handle<Button> button;
  void PlayButtonSound();

 protected:
  void Start() override;
};

class PlaySoundOnEnable : public Component {
 public:
  std::vector<std::shared_ptr<AudioClip>> listAudioClip;

 protected:
  void OnEnable() override;
};

/// The pictures of a song row's record disc: the first id fragment found in
/// the song id picks its picture; entry 0 is the fallback.
class SongDiscAvatar : public Component {
 public:
  /// The disc created last; null once it is destroyed.
  static SongDiscAvatar* ins();

  std::vector<std::string> listId;
  std::vector<std::shared_ptr<Sprite>> listAvatar;

  /// Null when there are no pictures at all.
  std::shared_ptr<Sprite> getAvatar(const std::string& songId) const;

 protected:
  void Awake() override;
  void OnDestroy() override;
};

}  // namespace nf
