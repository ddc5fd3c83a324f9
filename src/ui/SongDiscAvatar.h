// The pictures of a song row's record disc: the first id fragment found in
// the song id picks its picture; entry 0 is the fallback.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Object.h"

namespace nf {

class Sprite;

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
