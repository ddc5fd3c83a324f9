// One cell of a selector's row (a character's, a weapon's): its lock,
// selection and in-use marks, its price and the saved key of its item.
#pragma once
#include <cstdint>
#include <string>

#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "ui/CommonUtils.h"

namespace nf {

class SelectorCell : public Component {
 public:
  Handle<SceneObject> gLock, gSelect, gInUse;
  /// Above 0 marks an item bought with coins.
  int32_t coin = 0;
  bool isLock = false, isSelect = false, isInUse = false;

  /// The item's key in the selector's saved unlocks (a model, a weapon's name).
  virtual std::string ItemKey() const = 0;
  /// Shows the three marks and keeps the state they show.
  void UpdateStatus(bool lock, bool select, bool inUse) {
    Show(gLock, lock);
    Show(gSelect, select);
    Show(gInUse, inUse);
    isLock = lock;
    isSelect = select;
    isInUse = inUse;
  }
};

}  // namespace nf
