// A contact detector stages carry: fires its triggers when its object starts
// touching an object whose detector id it lists.
#pragma once
#include <string>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "engine/fx/Physics2D.h"

namespace nf {

class DoTrigger;

/// Fires its triggers when its object starts touching an object whose
/// detector id it lists.
class ColliderDetector : public Component, public ITriggerListener {
 public:
  std::vector<Handle<DoTrigger>> triggers;
  std::string myID;
  std::vector<std::string> otherIDs;

  void FireTriggers();
  void OnTriggerEnter2D(BoxCollider2D& other) override;
};

}  // namespace nf
