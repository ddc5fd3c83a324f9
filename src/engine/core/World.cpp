/*
 * Owns the scene objects and drives their components from Awake to OnDestroy. objects_ holds
 * ownership; roots_, children_ and components_ are plain pointers into it. Destroying runs the
 * callbacks, marks the life token dead and empties the component's slot, while Compact later frees
 * objects and closes the gaps. RunStart has to reach a component before the update passes will
 * visit it.
 */
#include "engine/core/World.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Task.h"
#include "engine/core/Time.h"

namespace nf {

World& World::Get() {
  static World w;
  return w;
}

SceneObject* World::CreateObject(std::string name, SceneObject* parent) {
  std::unique_ptr<SceneObject> o(new SceneObject(std::move(name)));
  SceneObject* raw = o.get();
  objects_.push_back(std::move(o));
  // MarkPersistent leaves scene_ empty, so an object made while no scene is named gets a
  // placeholder to stay distinct from persistent ones.
  raw->scene_ = sceneName_.empty() ? std::string("<none>") : sceneName_;
  if (parent) {
    raw->parent_ = parent;
    parent->children_.push_back(raw);
    // A child follows its parent's scene, so one created under a persistent object is persistent
    // too.
    raw->scene_ = parent->scene_;
    raw->RefreshActiveInHierarchy(parent->activeInHierarchy_);
  } else {
    roots_.push_back(raw);
  }
  return raw;
}

void World::RegisterComponent(Component* c) {
  c->worldSlot_ = components_.size();
  components_.push_back(c);
}

void World::AddRoot(SceneObject* o) {
  if (std::find(roots_.begin(), roots_.end(), o) == roots_.end()) roots_.push_back(o);
}
void World::RemoveRoot(SceneObject* o) { std::erase(roots_, o); }

void World::EnableComponent(Component* c) {
  if (c->enabledCalled_) return;
  // Set before the callback, so enabling again from inside OnEnable does not call it twice. The
  // flag also pairs each OnDisable with an earlier OnEnable.
  c->enabledCalled_ = true;
  c->OnEnable();
}

void World::DisableComponent(Component* c) {
  if (!c->enabledCalled_) return;
  c->enabledCalled_ = false;
  c->OnDisable();
}

void World::AwakeAndEnable(SceneObject* o) {
  // Awake every component of the newly active subtree first, then enable,
  // so OnEnable may rely on its siblings having woken.
  std::vector<SceneObject*> tree{o};
  // The list grows while it is walked, parents before children; an inactive child is left out with
  // everything below it.
  for (size_t i = 0; i < tree.size(); ++i)
    for (SceneObject* c : tree[i]->children_)
      if (c->activeInHierarchy_) tree.push_back(c);
  for (SceneObject* so : tree)
    for (size_t i = 0; i < so->components_.size(); ++i) {
      // Indexed with the size read anew, as Awake may add components to this object.
      Component* c = so->components_[i].get();
      if (!c->awoken_ && !c->IsDestroying()) {
        c->awoken_ = true;
        c->Awake();
      }
    }
  for (SceneObject* so : tree)
    for (size_t i = 0; i < so->components_.size(); ++i) {
      Component* c = so->components_[i].get();
      // Checked again here because an Awake above may have disabled, destroyed or deactivated
      // something.
      if (c->enabled_ && c->awoken_ && !c->IsDestroying() && so->activeInHierarchy_) EnableComponent(c);
    }
}

void World::DisableTree(SceneObject* o) {
  for (auto& c : o->components_) {
    DisableComponent(c.get());
    // Stops the tasks even of a component that was already disabled.
    Tasks::StopOwnedBy(c.get());
  }
  for (SceneObject* child : o->children_)
    if (child->activeInHierarchy_) DisableTree(child);
}

void World::RunStart() {
  // Unlike the update passes this reads the size each time, so a component added by a Start can
  // start in the same pass. Inactive ones stay unstarted and are tried again on the next call.
  for (size_t i = 0; i < components_.size(); ++i) {
    Component* c = components_[i];
    if (!c || c->started_ || c->IsDestroying() || !c->isActiveAndEnabled()) continue;
    c->started_ = true;
    c->Start();
  }
}

// Update passes visit the components that existed when the pass began; one
// added during the pass starts and updates on the next frame.
void World::RunFixedUpdate() {
  size_t n = components_.size();
  for (size_t i = 0; i < n; ++i) {
    Component* c = components_[i];
    if (c && c->started_ && !c->IsDestroying() && c->isActiveAndEnabled()) c->FixedUpdate();
  }
}

void World::RunUpdate() {
  size_t n = components_.size();
  for (size_t i = 0; i < n; ++i) {
    Component* c = components_[i];
    // The state is read at the component's turn, so one destroyed (a null slot) or disabled
    // earlier in the pass is skipped.
    if (c && c->started_ && !c->IsDestroying() && c->isActiveAndEnabled()) c->Update();
  }
}

void World::RunLateUpdate() {
  size_t n = components_.size();
  for (size_t i = 0; i < n; ++i) {
    Component* c = components_[i];
    if (c && c->started_ && !c->IsDestroying() && c->isActiveAndEnabled()) c->LateUpdate();
  }
}

void World::RequestDestroy(Object* o, double atTime) {
  // A negative time means the next flush, and the object is marked at once. A timed request leaves
  // it unmarked until its time comes.
  if (atTime < 0) o->pendingDestroy_ = true;
  pending_.push_back({o, o->lifeToken(), atTime});
}

void World::FlushDestroyed() {
  // A destroy may request others (OnDestroy destroying a sibling): loop until quiet.
  for (int round = 0; round < 16 && !pending_.empty(); ++round) {
    std::vector<Pending> due, later;
    for (auto& p : pending_) {
      // Liveness comes from the token and not from the object, which may have been freed since the
      // request.
      if (!p.token->alive) continue;
      if (p.atTime < 0 || Time::time() + 1e-7 >= p.atTime)
        due.push_back(p);
      else
        later.push_back(p);
    }
    // Replaced before anything is destroyed, so requests made by OnDestroy collect here for the
    // next round. After 16 rounds the rest waits for the next flush.
    pending_ = std::move(later);
    if (due.empty()) break;
    for (auto& p : due)
      if (p.token->alive) DestroyNow(p.object);
  }
  if (dirty_) Compact();
}

void World::DestroyNow(Object* o) {
  if (!o || !o->lifeToken()->alive) return;
  if (auto* so = dynamic_cast<SceneObject*>(o)) {
    Destroy(so);
  } else if (auto* c = dynamic_cast<Component*>(o)) {
    DestroyComponent(c, false);
  }
  // Compaction waits for the frame's end so update passes keep their indices.
}

// With fromObject set, the caller is walking the owner's component list, so c stays in it and
// Destroy clears the list afterwards. OnDisable comes before OnDestroy, and a component that never
// woke gets no OnDestroy.
void World::DestroyComponent(Component* c, bool fromObject) {
  c->pendingDestroy_ = true;
  Tasks::StopOwnedBy(c);
  DisableComponent(c);
  if (c->awoken_) c->OnDestroy();
  Tasks::StopOwnedBy(c);  // OnDestroy may have started one
  c->token_->alive = false;
  // Its slot, kept by Compact: no search through every component of the world.
  if (c->worldSlot_ < components_.size() && components_[c->worldSlot_] == c) components_[c->worldSlot_] = nullptr;
  dirty_ = true;
  if (!fromObject) {
    auto& list = c->owner_->components_;
    auto own = std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == c; });
    if (own != list.end()) list.erase(own);  // frees c
  }
}

void World::Destroy(SceneObject* o) { Destroy(o, false); }

// withParent is set for children of an object being destroyed: they skip removing themselves from
// a list the parent empties in one go.
void World::Destroy(SceneObject* o, bool withParent) {
  o->pendingDestroy_ = true;
  // Children first, as they were built on top of the parent.
  auto children = o->children_;
  // Walks a copy, as OnDestroy may change the list. The objects stay in memory until Compact, so
  // the token of one destroyed meanwhile can still be read.
  for (SceneObject* child : children)
    if (child->token_->alive) Destroy(child, true);
  // Emptied at once rather than child by child: thousands of siblings (a row of notes) stay linear.
  o->children_.clear();
  for (auto& c : o->components_)
    if (c->token_->alive) DestroyComponent(c.get(), true);
  o->components_.clear();
  if (o->parent_) {
    if (!withParent) std::erase(o->parent_->children_, o);
  } else {
    RemoveRoot(o);
  }
  o->parent_ = nullptr;
  o->token_->alive = false;
  dirty_ = true;
}

void World::Compact() {
  dirty_ = false;
  std::erase(components_, nullptr);
  // Slots must match again after the erase: from A, null, C the slot of C goes from 2 to 1. With a
  // stale slot DestroyComponent would miss the entry and leave a dangling pointer.
  for (size_t i = 0; i < components_.size(); ++i) components_[i]->worldSlot_ = i;
  std::erase_if(objects_, [](const std::unique_ptr<SceneObject>& p) { return !p->token_->alive; });
}

void World::MarkPersistent(SceneObject* o) {
  // Persistence covers the whole tree, since destroying a root takes its children along.
  SceneObject* root = o;
  while (root->parent_) root = root->parent_;
  std::vector<SceneObject*> tree{root};
  for (size_t i = 0; i < tree.size(); ++i) {
    tree[i]->scene_.clear();
    for (SceneObject* c : tree[i]->children_) tree.push_back(c);
  }
}

void World::UnloadScene() {
  // A copy, because Destroy removes each root from roots_.
  auto roots = roots_;
  for (SceneObject* r : roots)
    if (!r->persistent() && r->token_->alive) Destroy(r);
  if (dirty_) Compact();
}

void World::Clear() {
  auto roots = roots_;
  for (SceneObject* r : roots)
    if (r->token_->alive) Destroy(r);
  // Emptied after the destroys, whose callbacks may have queued more requests for objects about to
  // be freed.
  pending_.clear();
  Compact();
  objects_.clear();
  roots_.clear();
  components_.clear();
  sceneName_.clear();
  quitting_ = false;
}

void World::NotifyQuit() {
  // Set first, so the quit callbacks already run with it in place.
  quitting_ = true;
  ForEachLiveComponent([](Component* c) {
    c->OnApplicationQuit();
    return true;
  });
}

void World::NotifyPause(bool paused) {
  ForEachLiveComponent([&](Component* c) {
    c->OnApplicationPause(paused);
    return true;
  });
}

}  // namespace nf
