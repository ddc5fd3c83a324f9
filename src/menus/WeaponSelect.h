// The weapon selector: a row of weapon cells with use and advert-unlock
// controls. The unlocked weapons and the one in use are saved under fixed
// keys; GetWeapon hands the one in use to the rest of the screen.
#pragma once
#include <string>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Object.h"

namespace nf {

class Text;
class ScrollRect;
class WeaponSelectCell;

class WeaponSelect : public Component {
 public:
  std::vector<std::string> listDefault;
  Handle<SceneObject> tParentIcon;
  Handle<SceneObject> tWeaponShow;
  Handle<SceneObject> gButtonUse, gButtonUnlockAds, gButtonUnlockCoin;
  Handle<Text> tCoinNumber, tName;
  Handle<ScrollRect> scrollRect;
  Handle<WeaponSelectCell> currentCell;
  bool isInited = false;

  static std::string UnlockKey(const std::string& name) { return "UnlockWeapon" + name; }
  static inline const std::string kInUseKey = "InUseWeapon";

  void Open();
  void Close();
  void UpdateState();
  void OnCellClick(WeaponSelectCell* cell);
  void OnWeaponUse(WeaponSelectCell* cell);
  void OnCellUnlock(WeaponSelectCell* cell, bool use);
  void OnPreviewUse();
  void OnPreviewUnlockWithAds();
  void OnUnlockWithCoin() {}
  SceneObject* GetWeapon() const;

  static bool IsUnlocked(const std::string& name);
  /// The weapon in use: the saved one while unlocked, else the first unlocked cell's.
  std::string InUseName() const;
  std::vector<WeaponSelectCell*> Cells() const;

 private:
  void Initialize();
  void RefreshControls(const WeaponSelectCell& cell);
};

}  // namespace nf
