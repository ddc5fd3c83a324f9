// One weapon cell: marks, price and the weapon object, whose name is the
// weapon's key.
#pragma once
#include <cstdint>
#include <string>

#include "engine/core/Handle.h"
#include "engine/core/Object.h"

namespace nf {

class WeaponSelect;

class WeaponSelectCell : public Component {
 public:
  Handle<WeaponSelect> BGSelect;
  Handle<SceneObject> gLock, gSelect, gInUse;
  Handle<SceneObject> weaponModel;
  int32_t coin = 0;
  bool isLock = false, isSelect = false, isInUse = false;

  void OnClick();
  std::string GetId() const { return weaponModel ? weaponModel->name : std::string(); }
  std::string GetDisplayName() const;
  void Init(WeaponSelect* owner, SceneObject* weapon);
  void UpdateStatus(bool lock, bool select, bool inUse);
};

}  // namespace nf
