#include "ui/ButtonSound.h"

#include "audio/AudioManager2.h"

namespace nf {

namespace {
Handle<SongDiscAvatar> gDisc;
}

const char* ButtonSoundName(ButtonSoundType type) {
  switch (type) {
    case ButtonSoundType::se_bt_ok: return "se_bt_ok";
    case ButtonSoundType::se_bt_cancel: return "se_bt_cancel";
    case ButtonSoundType::se_bt: break;
  }
  return "se_bt";
}

void ButtonSound::Start() {
  button = GetComponent<Button>();
  if (button) button->onClick.AddListener([this] { PlayButtonSound(); }, this);
}

void ButtonSound::PlayButtonSound() {
  if (AudioManager2* audio = AudioManager2::Instance()) audio->PlaySFX(ButtonSoundName(buttonType), "", -1);
}

void PlaySoundOnEnable::OnEnable() {
  AudioManager2* audio = AudioManager2::Instance();
  if (!audio) return;
  for (const auto& clip : listAudioClip)
    if (clip) audio->PlaySFX(clip, "");
}

SongDiscAvatar* SongDiscAvatar::ins() { return gDisc.get(); }

void SongDiscAvatar::Awake() { gDisc = this; }

void SongDiscAvatar::OnDestroy() {
  if (gDisc == this) gDisc.Reset();
}

std::shared_ptr<Sprite> SongDiscAvatar::getAvatar(const std::string& songId) const {
  if (listAvatar.empty()) return nullptr;
  // A fragment without a picture of its own falls back to entry 0.
  for (size_t i = 0; i < listId.size(); ++i)
    if (songId.find(listId[i]) != std::string::npos) return i < listAvatar.size() ? listAvatar[i] : listAvatar[0];
  return listAvatar[0];
}

}  // namespace nf
