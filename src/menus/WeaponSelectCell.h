// One weapon cell: the marks and price of every selector cell, and the
// weapon object, whose name is the weapon's key.
#pragma once
#include <string>

#include "engine/core/Handle.h"
#include "menus/SelectorCell.h"

namespace nf {

class WeaponSelect;

class WeaponSelectCell : public SelectorCell {
 public:
  Handle<WeaponSelect> BGSelect;
  Handle<SceneObject> weaponModel;

  void OnClick();
  std::string GetId() const { return weaponModel ? weaponModel->name : std::string(); }
  std::string ItemKey() const override { return GetId(); }
  std::string GetDisplayName() const;
  void Init(WeaponSelect* owner, SceneObject* weapon);
};

}  // namespace nf
