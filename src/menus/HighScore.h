// The "Highscore: 1,234,567" label of a song row; hidden while the song has
// no score.
#pragma once
#include <string>

#include "engine/core/Object.h"

namespace nf {

class HighScore : public Component {
 public:
  std::string id;

  /// Shows the saved best score of `songId` on the first text of this object
  /// or its children.
  void RefreshInfo(const std::string& songId);
  static std::string Label(int high);

 protected:
  void Start() override { RefreshInfo(id); }
};

}  // namespace nf
