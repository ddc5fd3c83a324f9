// Scene objects, their transform, and the components attached to them.
//
// Lifecycle of a component, in this order (the engine never calls them
// otherwise):
//   Awake      once, when it is added to an object active in the hierarchy,
//              or when its object first becomes active;
//   OnEnable   after Awake, and whenever it or its object turns back on;
//   Start      once, before its first Update (on the frame after it was added
//              if it was added during an update pass);
//   FixedUpdate / Update / LateUpdate   each frame while active and enabled;
//   OnDisable  when it or its object turns off, and before OnDestroy;
//   OnDestroy  once, when the destroy takes effect, if Awake ran.
// Destroy is deferred to the end of the frame; handles read empty from then on.
//
// Sections: Object (identity, destroy) · Transform · SceneObject · Component.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Math.h"

namespace nf {

class SceneObject;
class Component;
class Transform;
class Task;
class TaskEntry;
using TaskHandle = std::shared_ptr<TaskEntry>;

// ---------------------------------------------------------------------------
/// Base of everything with an identity: a name, an id and a life token.
class Object {
 public:
  Object();
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  std::string name;

  const std::shared_ptr<LifeToken>& lifeToken() const { return token_; }
  std::uint64_t GetInstanceID() const { return id_; }
  /// True once Destroy was called (the object still exists until frame end).
  bool IsDestroying() const { return pendingDestroy_; }

  /// Destroys a scene object (with its children and components) or one
  /// component at the end of this frame, or after `delay` scaled seconds.
  static void Destroy(Object* o, float delay = 0);
  /// Destroys at once; for teardown outside the frame loop.
  static void DestroyImmediate(Object* o);
  /// Keeps the object's root across scene changes.
  static void DontDestroyOnLoad(SceneObject* o);

 protected:
  std::shared_ptr<LifeToken> token_;
  bool pendingDestroy_ = false;

 private:
  std::uint64_t id_;
  friend class World;
};

// ---------------------------------------------------------------------------
/// Position, scale and rotation of a scene object relative to its parent.
/// Rotation is degrees about the screen's normal (counter-clockwise).
class Transform {
 public:
  explicit Transform(SceneObject& owner) : owner_(owner) {}

  SceneObject& gameObject() const { return owner_; }
  Transform* parent() const;
  /// Re-parents; with `worldPositionStays` the world position, scale and
  /// rotation are kept, else the local values are.
  void SetParent(Transform* newParent, bool worldPositionStays = true);
  int childCount() const;
  Transform* GetChild(int index) const;
  /// Child by name, or by a "a/b/c" path of names.
  Transform* Find(std::string_view path) const;
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling();
  Transform* root();
  bool IsChildOf(const Transform* other) const;

  Vec3 localPosition{};
  Vec3 localScale{1, 1, 1};
  float localRotation = 0;

  Vec3 position() const;
  void SetPosition(Vec3 world);
  float rotation() const;
  void SetRotation(float worldDegrees);
  Vec3 lossyScale() const;
  /// Local point -> world, and back.
  Vec3 TransformPoint(Vec3 local) const;
  Vec3 InverseTransformPoint(Vec3 world) const;

 private:
  SceneObject& owner_;
};

// ---------------------------------------------------------------------------
/// A node of the scene: name, tag, active flag, a transform and components.
class SceneObject final : public Object {
 public:
  /// Creates an object (active) under `parent`, or at the scene root.
  static SceneObject* Create(std::string name, SceneObject* parent = nullptr);
  /// First active object with that name anywhere in the loaded scenes.
  static SceneObject* Find(std::string_view name);
  static std::vector<SceneObject*> FindGameObjectsWithTag(std::string_view tag);

  ~SceneObject() override;

  std::string tag = "Untagged";
  int layer = 0;

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool value);
  bool persistent() const;
  /// Name of the scene the object belongs to ("" for persistent objects).
  const std::string& scene() const { return scene_; }

  template <class T, class... Args>
  T* AddComponent(Args&&... args) {
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = c.get();
    Attach(std::move(c));
    return raw;
  }
  template <class T>
  T* GetComponent() const;
  template <class T>
  std::vector<T*> GetComponents() const;
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
  template <class T>
  T* GetComponentInParent() const;
  template <class T>
  bool TryGetComponent(T*& out) const {
    out = GetComponent<T>();
    return out != nullptr;
  }

  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
  const std::vector<SceneObject*>& children() const { return children_; }
  SceneObject* parentObject() const { return parent_; }

 private:
  explicit SceneObject(std::string name);
  void Attach(std::unique_ptr<Component> c);
  void RefreshActiveInHierarchy(bool parentActive);

  Transform transform_;
  SceneObject* parent_ = nullptr;
  std::vector<SceneObject*> children_;
  std::vector<std::unique_ptr<Component>> components_;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  std::string scene_;

  friend class Transform;
  friend class World;
  friend class Component;
};

// ---------------------------------------------------------------------------
/// A behaviour attached to a scene object; override the lifecycle callbacks.
class Component : public Object {
 public:
  ~Component() override;

  SceneObject& gameObject() const { return *owner_; }
  Transform& transform() const { return owner_->transform(); }

  bool enabled() const { return enabled_; }
  void SetEnabled(bool value);
  bool isActiveAndEnabled() const { return enabled_ && owner_ && owner_->activeInHierarchy(); }

  template <class T>
  T* GetComponent() const {
    return owner_->GetComponent<T>();
  }
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    return owner_->GetComponentInChildren<T>(includeInactive);
  }
  template <class T>
  T* GetComponentInParent() const {
    return owner_->GetComponentInParent<T>();
  }
  template <class T, class... Args>
  T* AddComponent(Args&&... args) {
    return owner_->AddComponent<T>(std::forward<Args>(args)...);
  }

  /// Runs a task owned by this component: it starts at once, and stops when
  /// the component is destroyed or its object turns inactive.
  TaskHandle StartCoroutine(Task task);
  void StopCoroutine(const TaskHandle& task);
  void StopAllCoroutines();

  /// First active-and-enabled component of that type in the loaded scenes.
  template <class T>
  static T* FindObjectOfType(bool includeInactive = false);
  template <class T>
  static std::vector<T*> FindObjectsOfType(bool includeInactive = false);

  /// Type name for logs and the debug console.
  std::string TypeName() const;

 protected:
  Component() = default;
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void FixedUpdate() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  /// Called when the application is about to quit (persistent managers save here).
  virtual void OnApplicationQuit() {}
  virtual void OnApplicationPause(bool /*paused*/) {}

 private:
  SceneObject* owner_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool enabledCalled_ = false;  // OnEnable ran and OnDisable has not
  std::size_t worldSlot_ = 0;   // its place in the world's component list

  friend class SceneObject;
  friend class World;
};

// ---------------------------------------------------------------------------
// Template bodies.

template <class T>
T* SceneObject::GetComponent() const {
  for (auto& c : components_)
    if (!c->IsDestroying())
      if (auto* t = dynamic_cast<T*>(c.get())) return t;
  return nullptr;
}

template <class T>
std::vector<T*> SceneObject::GetComponents() const {
  std::vector<T*> out;
  for (auto& c : components_)
    if (!c->IsDestroying())
      if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
  return out;
}

template <class T>
T* SceneObject::GetComponentInChildren(bool includeInactive) const {
  if (!includeInactive && !activeInHierarchy_) return nullptr;
  if (T* t = GetComponent<T>()) return t;
  for (SceneObject* child : children_)
    if (T* t = child->GetComponentInChildren<T>(includeInactive)) return t;
  return nullptr;
}

template <class T>
std::vector<T*> SceneObject::GetComponentsInChildren(bool includeInactive) const {
  std::vector<T*> out;
  if (!includeInactive && !activeInHierarchy_) return out;
  for (T* t : GetComponents<T>()) out.push_back(t);
  for (SceneObject* child : children_)
    for (T* t : child->GetComponentsInChildren<T>(includeInactive)) out.push_back(t);
  return out;
}

template <class T>
T* SceneObject::GetComponentInParent() const {
  for (const SceneObject* o = this; o; o = o->parent_)
    if (T* t = o->GetComponent<T>()) return t;
  return nullptr;
}

/// Visits every live component of the loaded scenes, in creation order.
void ForEachComponent(bool (*visit)(Component*, void*), void* ctx);

template <class T>
T* Component::FindObjectOfType(bool includeInactive) {
  struct Ctx {
    T* found;
    bool inactive;
  } ctx{nullptr, includeInactive};
  ForEachComponent(
      [](Component* c, void* p) {
        auto* x = static_cast<Ctx*>(p);
        if (!x->inactive && !c->isActiveAndEnabled()) return true;
        if (auto* t = dynamic_cast<T*>(c)) {
          x->found = t;
          return false;
        }
        return true;
      },
      &ctx);
  return ctx.found;
}

template <class T>
std::vector<T*> Component::FindObjectsOfType(bool includeInactive) {
  struct Ctx {
    std::vector<T*> found;
    bool inactive;
  } ctx{{}, includeInactive};
  ForEachComponent(
      [](Component* c, void* p) {
        auto* x = static_cast<Ctx*>(p);
        if (!x->inactive && !c->isActiveAndEnabled()) return true;
        if (auto* t = dynamic_cast<T*>(c)) x->found.push_back(t);
        return true;
      },
      &ctx);
  return ctx.found;
}

}  // namespace nf
