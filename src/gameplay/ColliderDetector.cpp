/*
 * On contact, looks up the other object's detector and fires its own triggers if that id is
 * listed; empty trigger handles are skipped.
 */
#include "gameplay/ColliderDetector.h"

#include <algorithm>

#include "ui/DoTrigger.h"

namespace nf {

void ColliderDetector::FireTriggers() {
  for (const auto& h : triggers)
    if (DoTrigger* t = h.get()) t->Trigger();
}

void ColliderDetector::OnTriggerEnter2D(BoxCollider2D& other) {
  ColliderDetector* d = other.gameObject().GetComponent<ColliderDetector>();
  if (!d) return;
  if (std::find(otherIDs.begin(), otherIDs.end(), d->myID) != otherIDs.end()) FireTriggers();
}

}  // namespace nf
