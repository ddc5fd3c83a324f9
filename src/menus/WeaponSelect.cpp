/*
 * Drives the weapon cells from two states: the weapon saved as in use and currentCell, the one the
 * player has selected. Each click, use or unlock writes what it changes, then UpdateState
 * recomputes the marks of all cells and RefreshControls picks the buttons from the marks of one
 * cell. Unlocks live in Prefs under a key per weapon, and using a weapon is refused until that key
 * is set.
 */
#include "menus/WeaponSelect.h"

#include "engine/core/Log.h"
#include "engine/services/Analytics.h"
#include "engine/store/Prefs.h"
#include "menus/MenuToast.h"
#include "menus/SelectorRow.h"
#include "menus/WeaponSelectCell.h"
#include "services/AdsManager.h"
#include "ui/PlayerProperty.h"

namespace nf {

namespace {
void Show(const Handle<SceneObject>& o, bool on) { SelectorRow::Show(o, on); }
}  // namespace

void WeaponSelectCell::OnClick() {
  if (BGSelect) BGSelect->OnCellClick(this);
}

std::string WeaponSelectCell::GetDisplayName() const {
  std::string name = GetId();
  // Works on a copy, so the key keeps its dashes: "red-blade-2" is shown as "red blade 2".
  for (char& c : name)
    if (c == '-') c = ' ';
  return name;
}

void WeaponSelectCell::Init(WeaponSelect* owner, SceneObject* weapon) {
  BGSelect = owner;
  weaponModel = weapon;
}

void WeaponSelectCell::UpdateStatus(bool lock, bool select, bool inUse) {
  Show(gLock, lock);
  Show(gSelect, select);
  Show(gInUse, inUse);
  isLock = lock;
  isSelect = select;
  isInUse = inUse;
}

bool WeaponSelect::IsUnlocked(const std::string& name) { return Prefs::GetInt(UnlockKey(name), 0) != 0; }

std::vector<WeaponSelectCell*> WeaponSelect::Cells() const { return SelectorRow::Cells<WeaponSelectCell>(tParentIcon); }

// The saved weapon counts only while it is unlocked; otherwise the first unlocked cell stands in.
// With nothing unlocked the saved name is returned even so, then the first cell's, and an empty
// string when there are no cells.
std::string WeaponSelect::InUseName() const {
  std::string saved = Prefs::GetString(kInUseKey, "");
  if (!saved.empty() && IsUnlocked(saved)) return saved;
  auto cells = Cells();
  for (WeaponSelectCell* c : cells)
    if (IsUnlocked(c->GetId())) return c->GetId();
  if (!saved.empty()) return saved;
  return cells.empty() ? std::string() : cells.front()->GetId();
}

void WeaponSelect::Open() {
  gameObject().SetActive(true);
  if (!isInited) Initialize();
}

void WeaponSelect::Close() {
  gameObject().SetActive(false);
  if (AdsManager* ads = AdsManager::ins) ads->ShowAdsAndLoading(false, nullptr, nullptr);
}

void WeaponSelect::Initialize() {
  isInited = true;
  {
    Prefs::Batch defaults;
    for (const auto& name : listDefault) Prefs::SetInt(UnlockKey(name), 1);
  }
  UpdateState();
  // UpdateState has just taken the cell in use as currentCell if none was selected. A locked cell
  // is still selected here, but OnWeaponUse leaves it unsaved.
  if (WeaponSelectCell* cell = currentCell.get()) {
    OnCellClick(cell);
    OnWeaponUse(cell);
  }
  SelectorRow::ScrollToStart(scrollRect);
}

void WeaponSelect::UpdateState() {
  std::string inUse = InUseName();
  for (WeaponSelectCell* c : Cells()) {
    std::string name = c->GetId();
    bool isInUse = inUse == name;
    // Worked out before currentCell may be filled below, so a cell adopted in this pass gets its
    // selection mark only on the next one.
    bool select = currentCell && currentCell->GetId() == name;
    c->UpdateStatus(!IsUnlocked(name), select, isInUse);
    if (isInUse && !currentCell) currentCell = c;
  }
}

void WeaponSelect::RefreshControls(const WeaponSelectCell& cell) {
  Show(gButtonUnlockAds, cell.isLock && cell.coin <= 0);
  Show(gButtonUnlockCoin, cell.isLock && cell.coin > 0);
  Show(gButtonUse, !cell.isLock && !cell.isInUse);
}

void WeaponSelect::OnCellClick(WeaponSelectCell* cell) {
  if (!cell) return;
  // The click picks the cell the controls act on, so the unlock advert is
  // for the weapon the player pointed at, not the one already in use.
  currentCell = cell;
  // Has to come before RefreshControls, which reads the isLock and isInUse marks written here.
  UpdateState();
  RefreshControls(*cell);
  PlayerProperty* property = tWeaponShow ? tWeaponShow->GetComponentInChildren<PlayerProperty>(true) : nullptr;
  if (!property) Log::Error("Khong tim thay PlayerProperty cho nhan vat " + cell->GetId());
  Log::Error("Load weapon fail. Please check LightSaber holder name : ");
}

void WeaponSelect::OnWeaponUse(WeaponSelectCell* cell) {
  if (cell) currentCell = cell;
  WeaponSelectCell* c = currentCell.get();
  // Asks the saved key and not the cell's isLock mark, which is still set when OnCellUnlock calls
  // in.
  if (!c || !IsUnlocked(c->GetId())) return;
  Prefs::SetString(kInUseKey, c->GetId());
  UpdateState();
  RefreshControls(*c);
}

void WeaponSelect::OnCellUnlock(WeaponSelectCell* cell, bool use) {
  if (!cell) cell = currentCell.get();
  if (!cell) return;
  std::string name = cell->GetId();
  Prefs::Batch unlock;
  // Written before OnWeaponUse, which would otherwise turn the weapon down as locked.
  Prefs::SetInt(UnlockKey(name), 1);
  if (use) OnWeaponUse(cell);
  Analytics::DesignEvent("Game:WeaponUnlock:" + name, 1);
}

void WeaponSelect::OnPreviewUse() {
  WeaponSelectCell* cell = currentCell.get();
  if (!cell) return;
  OnWeaponUse(cell);
  Analytics::DesignEvent("Game:WeaponSelect:" + cell->GetId(), 1);
}

void WeaponSelect::OnPreviewUnlockWithAds() {
  WeaponSelectCell* cell = currentCell.get();
  if (!cell || !cell->isLock) return;
  AdsManager* ads = AdsManager::ins;
  if (!ads) {
    MenuToast::Show("No ads or internet avaiable now! Please try later!");
    return;
  }
  Handle<WeaponSelect> self(this);
  Handle<WeaponSelectCell> asked(cell);
  ads->ShowRewardedAd(
      [self, asked] {
        if (self && asked) self->OnCellUnlock(asked.get(), true);
      },
      [] { MenuToast::Show("No ads or internet avaiable now! Please try later!"); }, nullptr, true);
}

SceneObject* WeaponSelect::GetWeapon() const {
  // A selected cell wins over the saved weapon, so a click on another cell changes the result
  // before that weapon is put to use.
  if (currentCell) return currentCell->weaponModel.get();
  std::string inUse = InUseName();
  for (WeaponSelectCell* c : Cells())
    if (c->GetId() == inUse) return c->weaponModel.get();
  return nullptr;
}

}  // namespace nf
