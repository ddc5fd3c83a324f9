// Groups the tab headers below it: one active at a time.
#pragma once
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Object.h"

namespace nf {

class TabHeader;

class TabController : public Component {
 public:
  std::vector<Handle<TabHeader>> tabHeaders;

  void DisableAllTab();
  /// Collects the headers among the children (also on first need).
  void CollectHeaders();

 protected:
  void Start() override { CollectHeaders(); }

 private:
  bool collected_ = false;
};

}  // namespace nf
