#include "ui/SongDiscAvatar.h"

#include "engine/core/Handle.h"

namespace nf {

namespace {
Handle<SongDiscAvatar> gDisc;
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
