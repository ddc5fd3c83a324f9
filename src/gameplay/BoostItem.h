// A boost button: a rewarded advert buys one match with more health, slower
// or faster notes. The flag lives in the level control and is read when the
// next match sets itself up.
#pragma once
#include <string>

#include "engine/core/Object.h"

namespace nf {

class Text;

class BoostItem : public Component {
 public:
  enum class BoostType : int { Health = 0, SpeedDown = 1, SpeedUp = 2 };

  SceneObject* gInUse = nullptr;
  Text* txtInfo = nullptr;
  BoostType boostType = BoostType::Health;

  /// "Health", "SpeedDown", "SpeedUp"; "" for a value outside the three.
  static std::string TypeName(BoostType t);
  /// "x" + the rate in its shortest form ("x2", "x0.8"); "" outside the three.
  static std::string InfoText(BoostType t);
  /// Whether the kind's flag is on.
  static bool IsOn(BoostType t);

  void OnBtnClick();
  void OnActive();
  /// Shows the in-use mark exactly while the kind's flag is on.
  void HideInUse();

 protected:
  void Start() override;
};

}  // namespace nf
