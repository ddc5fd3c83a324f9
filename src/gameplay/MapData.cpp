/*
 * Finds singers by note tag and exchanges the two sides of a stage. The member SwapCharacter moves
 * the singers through the static one when the stage allows it, then exchanges the handles, so
 * later lookups of the main singers follow the new sides.
 */
#include "gameplay/MapData.h"

#include "gameplay/Character.h"
#include "level/LevelController.h"

namespace nf {
namespace {

// An unknown tag, or one whose singer is gone, falls back to the main singer, which may itself be
// null.
Character* ByTag(const std::vector<Handle<Character>>& list, const std::string& tag, Character* main) {
  if (tag.empty()) return main;
  for (const auto& h : list)
    if (Character* c = h.get(); c && c->tag == tag) return c;
  return main;
}

// A selection scale of 0 (or a negative one) would divide by zero: it means 1.
float SelectionScale(const Character& c) { return c.characterSelectionScale > 0 ? c.characterSelectionScale : 1; }

}  // namespace

Character* MapData::GetMyPlayer(const std::string& tag) const { return ByTag(myPlayers, tag, myPlayer.get()); }
Character* MapData::GetOpPlayer(const std::string& tag) const { return ByTag(opPlayers, tag, opPlayer.get()); }

void MapData::SwapCharacter(Character* a, Character* b, bool useSelectionScale) {
  if (!a || !b || a == b) return;
  // These values of a are saved first because a is moved before b takes its place.
  Vec3 footA = a->GetFootPosition();
  int orderA = a->GetSortingOrder();
  Transform* parentA = a->transform().parent();
  Vec3 sa = a->transform().localScale;
  bool oneSidePlayer = a->isPlayerSidePrefab != b->isPlayerSidePrefab;

  a->transform().SetParent(b->transform().parent(), true);
  a->SetPosition(b->GetFootPosition());
  if (useSelectionScale) {
    // With selection scales 2 for a and 1 for b, and b at local scale 0.5, a ends at height 1.0.
    float r = SelectionScale(*a) / SelectionScale(*b);
    float sign = oneSidePlayer ? -1.f : 1.f;
    Vec3 sb = b->transform().localScale;
    a->transform().localScale = {r * sb.x * sign, r * sb.y, 1};
  } else {
    // Keeps the singer's own size and only mirrors it.
    Vec3 s = a->transform().localScale;
    a->transform().localScale = {-s.x, s.y, s.z};
  }
  a->SetSortingOrder(b->GetSortingOrder());

  b->transform().SetParent(parentA, true);
  b->SetPosition(footA);
  if (useSelectionScale) {
    float r = SelectionScale(*b) / SelectionScale(*a);
    float sign = oneSidePlayer ? 1.f : -1.f;
    b->transform().localScale = {r * sa.x * sign, r * sa.y, 1};
  } else {
    Vec3 s = b->transform().localScale;
    b->transform().localScale = {-s.x, s.y, s.z};
  }
  b->SetSortingOrder(orderA);
}

void MapData::SwapCharacter() {
  if (isAllowSwapPosition) SwapCharacter(myPlayer.get(), opPlayer.get(), false);
  // Done even when positions may not change: the roles swap while the singers stay where they
  // stand.
  std::swap(myPlayer, opPlayer);
  bool swapped = LevelController::ins && LevelController::ins->isSwapCharacter && isAllowSwapPosition;
  if (Character* c = myPlayer.get()) c->isSwapCharacter = swapped;
  if (Character* c = opPlayer.get()) c->isSwapCharacter = swapped;
}

}  // namespace nf
