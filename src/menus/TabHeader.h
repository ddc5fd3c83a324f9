// A two-state header (active or not): the tabs of the free-play list and,
// with no controller above it, the favourite mark of a song row.
#pragma once
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Object.h"

namespace nf {

class Text;
class TabController;

class TabHeader : public Component {
 public:
  bool active = false;
  std::vector<Handle<SceneObject>> listObjActive;
  Handle<SceneObject> objInActive;
  Handle<Text> text;

  /// Turning a header on turns its siblings under the same controller off first.
  void setActive(bool on);
  /// The controller among the parents, looked up on first need so that a
  /// header switched before it started still joins its group.
  TabController* tabController();

 protected:
  void Start() override { tabController(); }

 private:
  Handle<TabController> controller_;
  bool looked_ = false;
};

}  // namespace nf
