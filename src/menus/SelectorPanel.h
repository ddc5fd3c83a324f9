// What the character and weapon selectors are built on: a row of cells under
// `tParentIcon`, each item's unlock and the item in use saved under the
// selector's own keys, the use / coin / advert controls of a cell, and the
// one-time set-up that unlocks the default items and puts the one in use
// forward.
#pragma once
#include <string>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "engine/store/Prefs.h"
#include "menus/SelectorCell.h"
#include "ui/CommonUtils.h"

namespace nf {

class ScrollRect;
class Text;

/// Hides a selector's panel and offers a break advert, as leaving one does.
void LeaveSelector(SceneObject& panel);
/// Tweens a selector row's horizontal position to the start over a second.
void ScrollSelectorToStart(const Handle<ScrollRect>& scroll);

template <class Cell>
class SelectorPanel {
 public:
  Handle<SceneObject> tParentIcon;
  Handle<SceneObject> gButtonUse, gButtonUnlockAds, gButtonUnlockCoin;
  Handle<Text> tCoinNumber, tName;
  Handle<ScrollRect> scrollRect;
  Handle<Cell> currentCell;
  bool isInited = false;

  virtual ~SelectorPanel() = default;
  /// Saved keys: an item's unlock (set to 1), and the item in use.
  virtual std::string UnlockKey(const std::string& item) const = 0;
  virtual std::string InUseKey() const = 0;
  virtual void OnCellClick(Cell* cell) = 0;

  bool IsUnlocked(const std::string& item) const { return Prefs::GetInt(UnlockKey(item), 0) != 0; }

  /// The cells under tParentIcon that take part (active), in display order.
  std::vector<Cell*> Cells() const {
    std::vector<Cell*> cells;
    if (!tParentIcon) return cells;
    Transform& parent = tParentIcon->transform();
    for (int i = 0; i < parent.childCount(); ++i) {
      SceneObject& child = parent.GetChild(i)->gameObject();
      if (!child.activeSelf()) continue;
      if (auto* cell = child.template GetComponent<Cell>()) cells.push_back(cell);
    }
    return cells;
  }

  /// The item in use: the saved one while it is unlocked, else the first
  /// unlocked cell's (a locked item never counts as in use just for standing
  /// first), else the saved one, else the first cell's.
  std::string InUseItem() const {
    std::string saved = Prefs::GetString(InUseKey(), "");
    if (!saved.empty() && IsUnlocked(saved)) return saved;
    auto cells = Cells();
    for (Cell* c : cells)
      if (IsUnlocked(c->ItemKey())) return c->ItemKey();
    if (!saved.empty()) return saved;
    return cells.empty() ? std::string() : cells.front()->ItemKey();
  }

  /// Marks every cell; the one in use becomes the selected cell when none is.
  void UpdateState() {
    // Marking cells changes neither the saved keys nor which cells take part.
    const std::string inUse = InUseItem();
    for (Cell* c : Cells()) MarkCell(c, inUse);
  }
  void UpdateStateCell(Cell* cell) {
    if (cell) MarkCell(cell, InUseItem());
  }

 protected:
  /// Puts a cell's item in use (saved, marks and controls refreshed).
  virtual void UseCell(Cell* cell) = 0;

  /// The one-time set-up: the default items unlocked, the cells marked, the
  /// one in use shown and used, the row back at its start.
  void Initialize(const std::vector<std::string>& defaults) {
    isInited = true;
    {
      Prefs::Batch unlock;
      for (const auto& item : defaults) Prefs::SetInt(UnlockKey(item), 1);
    }
    UpdateState();
    if (Cell* cell = currentCell.get()) {
      OnCellClick(cell);
      UseCell(cell);
    }
    ScrollSelectorToStart(scrollRect);
  }

  /// A locked item is unlocked for an advert, or with coins when it has a
  /// price; an unlocked one not yet in use can be used.
  void ShowControls(const SelectorCell& cell) {
    Show(gButtonUnlockAds, cell.isLock && cell.coin <= 0);
    Show(gButtonUnlockCoin, cell.isLock && cell.coin > 0);
    Show(gButtonUse, !cell.isLock && !cell.isInUse);
  }

 private:
  void MarkCell(Cell* cell, const std::string& inUseItem) {
    std::string key = cell->ItemKey();
    bool selected = currentCell && currentCell->ItemKey() == key;
    bool inUse = inUseItem == key;
    cell->UpdateStatus(!IsUnlocked(key), selected, inUse);
    if (inUse && !currentCell) currentCell = cell;
  }
};

}  // namespace nf
