// The weapon selector, a selector panel (SelectorPanel) of weapon cells
// with use and advert-unlock controls. The unlocked weapons and the one in
// use are saved under fixed keys; GetWeapon hands the one in use to the rest
// of the screen.
#pragma once
#include <string>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "menus/SelectorPanel.h"
#include "menus/WeaponSelectCell.h"

namespace nf {

class WeaponSelect : public Component, public SelectorPanel<WeaponSelectCell> {
 public:
  std::vector<std::string> listDefault;
  Handle<SceneObject> tWeaponShow;

  std::string UnlockKey(const std::string& name) const override { return "UnlockWeapon" + name; }
  std::string InUseKey() const override { return "InUseWeapon"; }

  void Open();
  void Close();
  void OnCellClick(WeaponSelectCell* cell) override;
  void OnWeaponUse(WeaponSelectCell* cell);
  void OnCellUnlock(WeaponSelectCell* cell, bool use);
  void OnPreviewUse();
  void OnPreviewUnlockWithAds();
  void OnUnlockWithCoin() {}
  SceneObject* GetWeapon() const;

 protected:
  void UseCell(WeaponSelectCell* cell) override { OnWeaponUse(cell); }
};

}  // namespace nf
