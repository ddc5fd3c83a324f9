/*
 * Finds overlapping pairs of box colliders and tells listeners on both objects when a pair starts
 * or stops touching. Colliders enter and leave a shared list as they are enabled and disabled.
 * Each Step builds the current set of contacts, compares it with the stored one and turns the
 * differences into events. Events are gathered first and sent last, because listeners may change
 * the colliders and contacts.
 */
#include "engine/fx/Physics2D.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

#include "engine/core/World.h"

namespace nf {
namespace {

struct Contact {
  Handle<BoxCollider2D> a, b;
};

using PairKey = std::pair<std::uint64_t, std::uint64_t>;

struct PhysicsState {
  std::vector<Handle<BoxCollider2D>> colliders;  // enabled ones, enable order
  std::map<PairKey, Contact> contacts;
};

PhysicsState& S() {
  static PhysicsState s;
  return s;
}

// The smaller id goes first, so a pair has one key whichever way round it is found: ids 7 and 3
// give {3, 7} both times.
PairKey KeyOf(const BoxCollider2D& a, const BoxCollider2D& b) {
  auto x = a.GetInstanceID(), y = b.GetInstanceID();
  return x < y ? PairKey{x, y} : PairKey{y, x};
}

struct Pending {
  Handle<BoxCollider2D> self, other;
  bool enter;
};

// Tells the listeners of `self`'s object about `other`.
void Notify(BoxCollider2D& self, BoxCollider2D& other, bool enter) {
  if (self.gameObject().IsDestroying()) return;  // it is being torn down: no more news
  std::vector<Handle<Component>> listeners;
  for (auto& c : self.gameObject().components())
    if (dynamic_cast<ITriggerListener*>(c.get())) listeners.emplace_back(c.get());
  for (auto& h : listeners) {
    Component* c = h.get();
    // Checked again for each listener, since an earlier callback may have disabled or destroyed
    // it.
    if (!c || !c->isActiveAndEnabled() || c->IsDestroying()) continue;
    auto* l = dynamic_cast<ITriggerListener*>(c);
    enter ? l->OnTriggerEnter2D(other) : l->OnTriggerExit2D(other);
  }
}

void Dispatch(const std::vector<Pending>& events) {
  for (const Pending& e : events) {
    // Resolved only now: a callback for an earlier event may have destroyed either collider.
    BoxCollider2D* self = e.self.get();
    BoxCollider2D* other = e.other.get();
    if (self && other) Notify(*self, *other, e.enter);
  }
}

void Both(std::vector<Pending>& out, const Contact& c, bool enter) {
  out.push_back({c.a, c.b, enter});
  out.push_back({c.b, c.a, enter});
}

bool Overlap(const Rect& p, const Rect& q) {
  // Edges count as overlap: ranges 0 to 1 and 1 to 2 touch.
  return p.x <= q.x + q.width && q.x <= p.x + p.width && p.y <= q.y + q.height && q.y <= p.y + p.height;
}

}  // namespace

Rect BoxCollider2D::bounds() const {
  const Transform& t = transform();
  Vec3 center = t.TransformPoint(Vec3{offset.x, offset.y, 0});
  Vec3 scale = t.lossyScale();
  // The absolute value keeps mirrored objects valid: size 2 at scale -3 is 6 wide, so around a
  // centre at 10 the box starts at 7.
  float w = std::fabs(size.x * scale.x), h = std::fabs(size.y * scale.y);
  return Rect{center.x - w / 2, center.y - h / 2, w, h};
}

void BoxCollider2D::OnEnable() { S().colliders.emplace_back(this); }

void BoxCollider2D::OnDisable() {
  PhysicsState& s = S();
  std::erase_if(s.colliders, [this](const Handle<BoxCollider2D>& h) { return !h || h.get() == this; });
  std::vector<Pending> exits;
  for (auto it = s.contacts.begin(); it != s.contacts.end();) {
    if (it->second.a.get() == this || it->second.b.get() == this) {
      // The contact leaves the map before its exits are sent, so the next Step does not report the
      // same exit again.
      Both(exits, it->second, false);
      it = s.contacts.erase(it);
    } else {
      ++it;
    }
  }
  // At shutdown everything goes at once; nobody should hear about it.
  if (!World::Get().quitting()) Dispatch(exits);
}

std::vector<BoxCollider2D*> Physics2D::OverlapPointAll(Vec2 p) {
  std::vector<BoxCollider2D*> out;
  for (auto& h : S().colliders)
    if (BoxCollider2D* c = h.get(); c && c->isActiveAndEnabled() && c->OverlapPoint(p)) out.push_back(c);
  return out;
}

int Physics2D::contactCount() { return static_cast<int>(S().contacts.size()); }

void Physics2D::Internal::Step() {
  PhysicsState& s = S();
  std::erase_if(s.colliders, [](const Handle<BoxCollider2D>& h) { return !h; });

  struct Box {
    // A plain pointer is enough here, as no listener runs until Dispatch, after the last use of
    // the boxes.
    BoxCollider2D* c;
    Rect r;
  };
  std::vector<Box> boxes;
  for (auto& h : s.colliders)
    if (BoxCollider2D* c = h.get(); c && c->isActiveAndEnabled() && !c->IsDestroying())
      boxes.push_back({c, c->bounds()});
  // Sweep along x: only boxes whose x ranges meet are compared.
  std::stable_sort(boxes.begin(), boxes.end(), [](const Box& p, const Box& q) { return p.r.x < q.r.x; });

  std::map<PairKey, Contact> now;
  // With boxes sorted by left edge, the inner loop can stop at the first one that starts beyond
  // this box's right edge; later ones start no earlier.
  for (size_t i = 0; i < boxes.size(); ++i)
    for (size_t j = i + 1; j < boxes.size() && boxes[j].r.x <= boxes[i].r.x + boxes[i].r.width; ++j) {
      BoxCollider2D* a = boxes[i].c;
      BoxCollider2D* b = boxes[j].c;
      // A pair needs at least one trigger, and colliders on the same object do not meet.
      if (!(a->isTrigger || b->isTrigger) || &a->gameObject() == &b->gameObject()) continue;
      if (!Overlap(boxes[i].r, boxes[j].r)) continue;
      now.emplace(KeyOf(*a, *b), Contact{a, b});
    }

  std::vector<Pending> events;
  for (auto& [key, c] : s.contacts)
    if (!now.count(key)) Both(events, c, false);
  for (auto& [key, c] : now)
    if (!s.contacts.count(key)) Both(events, c, true);
  // Stored before dispatch: a listener that disables a collider makes OnDisable edit these
  // contacts, and storing afterwards would bring the removed ones back.
  s.contacts = std::move(now);
  Dispatch(events);
}

// Forgets colliders and contacts without sending exits.
void Physics2D::Internal::Clear() { S() = PhysicsState{}; }

}  // namespace nf
