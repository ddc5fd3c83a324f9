// The "CharacterSelect" screen: one tab per selector (singer, partner,
// opponent, note theme, stage) and the weapons, each a row of cells under a
// preview of the selected one.
#pragma once
#include <string>

namespace nf {

struct CharacterSelectScene {
  static inline const std::string kSceneName = "CharacterSelect";
  static void BuildScene();
};

}  // namespace nf
