// Engine-internal: owns every scene object, runs the lifecycle passes and
// applies deferred destroys. Game code never needs this header.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Object.h"

namespace nf {

class World {
 public:
  static World& Get();

  SceneObject* CreateObject(std::string name, SceneObject* parent);
  void RegisterComponent(Component* c);

  // Lifecycle passes, in the order the engine calls them each frame.
  void RunStart();
  void RunFixedUpdate();
  void RunUpdate();
  void RunLateUpdate();
  /// Applies destroys requested this frame (and timed ones that are due).
  void FlushDestroyed();

  void RequestDestroy(Object* o, double atTime);
  void DestroyNow(Object* o);
  void MarkPersistent(SceneObject* o);
  /// Destroys every object that is not persistent (a scene change).
  void UnloadScene();
  /// Destroys everything (shutdown, tests).
  void Clear();
  void NotifyQuit();
  void NotifyPause(bool paused);

  void SetSceneName(std::string name) { sceneName_ = std::move(name); }
  const std::string& sceneName() const { return sceneName_; }
  bool quitting() const { return quitting_; }

  const std::vector<SceneObject*>& roots() const { return roots_; }
  size_t objectCount() const { return objects_.size(); }
  template <class F>
  void ForEachLiveComponent(F&& f) {
    for (size_t i = 0; i < components_.size(); ++i) {
      Component* c = components_[i];
      if (c && !c->IsDestroying())
        if (!f(c)) return;
    }
  }

  // Object <-> tree bookkeeping used by SceneObject and Transform.
  void AddRoot(SceneObject* o);
  void RemoveRoot(SceneObject* o);
  void AwakeAndEnable(SceneObject* o);
  void DisableTree(SceneObject* o);
  void EnableComponent(Component* c);
  void DisableComponent(Component* c);

 private:
  void Destroy(SceneObject* o);
  /// `withParent`: the parent is going too and empties its child list itself.
  void Destroy(SceneObject* o, bool withParent);
  void DestroyComponent(Component* c, bool fromObject);
  void Compact();

  std::vector<std::unique_ptr<SceneObject>> objects_;
  std::vector<SceneObject*> roots_;
  std::vector<Component*> components_;  // creation order; null once destroyed
  struct Pending {
    Object* object;
    std::shared_ptr<LifeToken> token;
    double atTime;
  };
  std::vector<Pending> pending_;
  std::string sceneName_;
  bool quitting_ = false;
  bool dirty_ = false;
};

}  // namespace nf
