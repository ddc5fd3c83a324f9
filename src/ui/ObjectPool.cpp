#include "ui/ObjectPool.h"

#include <algorithm>

namespace nf {

SceneObject* ObjectPool::Get() {
  while (!freeObjects.empty()) {
    SceneObject* o = freeObjects.front().get();
    freeObjects.pop_front();
    if (!o || o->IsDestroying()) continue;
    usedObjects.emplace_back(o);
    o->SetActive(true);
    return o;
  }
  return nullptr;
}

void ObjectPool::Add(SceneObject* o) {
  if (o) usedObjects.emplace_back(o);
}

bool ObjectPool::IsFree(const SceneObject* o) const {
  return std::any_of(freeObjects.begin(), freeObjects.end(), [o](const Handle<SceneObject>& h) { return h == o; });
}

void ObjectPool::Return(SceneObject* o) {
  if (!o) return;
  // A second return of a free object would later hand it out twice.
  if (IsFree(o)) return;
  auto it = std::find_if(usedObjects.begin(), usedObjects.end(), [o](const Handle<SceneObject>& h) { return h == o; });
  if (it != usedObjects.end()) usedObjects.erase(it);
  // Objects destroyed elsewhere would otherwise stay in the in-use list for good.
  std::erase_if(usedObjects, [](const Handle<SceneObject>& h) { return !h; });
  freeObjects.emplace_back(o);
}

void ObjectPool::Return(SceneObject* o, bool active) {
  if (!o || IsFree(o)) return;
  o->SetActive(active);
  Return(o);
}

void ObjectPool::ReturnAll() {
  for (auto& h : usedObjects)
    if (SceneObject* o = h.get()) {
      o->SetActive(false);
      freeObjects.push_back(h);
    }
  usedObjects.clear();
}

void ObjectPool::DestroyAll() {
  // Copy first: destroying can run callbacks that return objects to this pool.
  std::vector<Handle<SceneObject>> all(usedObjects.begin(), usedObjects.end());
  all.insert(all.end(), freeObjects.begin(), freeObjects.end());
  usedObjects.clear();
  freeObjects.clear();
  for (auto& h : all)
    if (SceneObject* o = h.get()) Object::DestroyImmediate(o);
}

}  // namespace nf
