/*
 * Implements the scene tree's links, coordinate conversion and activation, and hands registration,
 * destruction and lifecycle passes to the World singleton. An object sits in its parent's
 * children_ list or, without a parent, in the world's root list. World position, rotation and
 * scale are worked out from local values up the parent chain at each call; nothing is cached.
 * activeInHierarchy_, by contrast, is a stored flag that must be refreshed down the subtree
 * whenever a parent or an own flag changes.
 */
#include "engine/core/Object.h"

#include <algorithm>
#include <atomic>

#include "engine/core/Log.h"
#include "engine/core/Task.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

#include <cxxabi.h>

namespace nf {
namespace {
// Ids start at 1, so 0 is never handed out. The increment is not atomic, so objects have to be
// constructed on one thread.
std::uint64_t NextId() {
  static std::uint64_t next = 0;
  return ++next;
}

// Turns x and y counter-clockwise and passes z through: (1, 0) by 90 degrees gives about (0, 1).
// Zero degrees returns the input exactly, without rounding.
Vec3 Rotate(Vec3 v, float degrees) {
  if (degrees == 0) return v;
  float r = degrees * Deg2Rad, c = std::cos(r), s = std::sin(r);
  return {v.x * c - v.y * s, v.x * s + v.y * c, v.z};
}
}  // namespace

// --- Object ----------------------------------------------------------------

Object::Object() : token_(std::make_shared<LifeToken>()), id_(NextId()) {}
// The token is shared, so copies held elsewhere outlive the object and read alive as false from
// here on.
Object::~Object() { token_->alive = false; }

void Object::Destroy(Object* o, float delay) {
  if (!o) return;
  // A positive delay becomes an absolute deadline: at time 10, a delay of 2 asks for 12. Zero or
  // less passes -1 instead.
  World::Get().RequestDestroy(o, delay > 0 ? Time::time() + delay : -1);
}

void Object::DestroyImmediate(Object* o) {
  if (o) World::Get().DestroyNow(o);
}

void Object::DontDestroyOnLoad(SceneObject* o) {
  if (o) World::Get().MarkPersistent(o);
}

// --- Transform -------------------------------------------------------------

Transform* Transform::parent() const { return owner_.parent_ ? &owner_.parent_->transform_ : nullptr; }

int Transform::childCount() const { return static_cast<int>(owner_.children_.size()); }

Transform* Transform::GetChild(int index) const {
  if (index < 0 || index >= childCount()) return nullptr;
  return &owner_.children_[static_cast<size_t>(index)]->transform_;
}

// Takes one name per pass: "a/b" looks for a, then for b below it. Only the first live match at
// each level is followed, with no backtracking, so if two children are called a and just the
// second has b, the result is null. Inactive children are found too; an empty path gives null.
Transform* Transform::Find(std::string_view path) const {
  const Transform* at = this;
  while (!path.empty() && at) {
    size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    const Transform* next = nullptr;
    for (SceneObject* c : at->owner_.children_)
      if (c->name == part && !c->IsDestroying()) {
        next = &c->transform_;
        break;
      }
    at = next;
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  return const_cast<Transform*>(at == this ? nullptr : at);
}

int Transform::GetSiblingIndex() const {
  const auto& list = owner_.parent_ ? owner_.parent_->children_ : World::Get().roots();
  auto it = std::find(list.begin(), list.end(), &owner_);
  return it == list.end() ? 0 : static_cast<int>(it - list.begin());
}

void Transform::SetSiblingIndex(int index) {
  if (!owner_.parent_) return;  // root order carries no meaning here
  auto& list = owner_.parent_->children_;
  auto it = std::find(list.begin(), list.end(), &owner_);
  if (it == list.end()) return;
  list.erase(it);
  // Clamped after the erase, when the list is one shorter, so the upper bound means the end.
  // Moving A to 2 in A, B, C leaves B, C and then gives B, C, A.
  index = std::clamp(index, 0, static_cast<int>(list.size()));
  list.insert(list.begin() + index, &owner_);
}

// The huge index relies on the clamp in SetSiblingIndex to land at the end.
void Transform::SetAsLastSibling() { SetSiblingIndex(1 << 30); }

Transform* Transform::root() {
  Transform* t = this;
  while (t->parent()) t = t->parent();
  return t;
}

// An object counts as a child of itself; SetParent relies on this to refuse making an object its
// own parent.
bool Transform::IsChildOf(const Transform* other) const {
  for (const Transform* t = this; t; t = t->parent())
    if (t == other) return true;
  return false;
}

// Scales, rotates, then offsets, and repeats this in each ancestor. With scale 2, rotation 90 and
// position (5, 0), the point (1, 0) becomes (2, 0), (0, 2) and finally (5, 2).
Vec3 Transform::TransformPoint(Vec3 p) const {
  Vec3 scaled{p.x * localScale.x, p.y * localScale.y, p.z * localScale.z};
  Vec3 local = Rotate(scaled, localRotation) + localPosition;
  const Transform* up = parent();
  return up ? up->TransformPoint(local) : local;
}

// Undoes TransformPoint in reverse, outermost ancestor first. An axis with scale 0 cannot be
// inverted and yields 0 instead of dividing by zero.
Vec3 Transform::InverseTransformPoint(Vec3 w) const {
  const Transform* up = parent();
  Vec3 p = up ? up->InverseTransformPoint(w) : w;
  p = Rotate(p - localPosition, -localRotation);
  auto div = [](float a, float b) { return b == 0 ? 0.0f : a / b; };
  return {div(p.x, localScale.x), div(p.y, localScale.y), div(p.z, localScale.z)};
}

// localPosition is already in the parent's space, so the object's own scale and rotation play no
// part.
Vec3 Transform::position() const {
  const Transform* up = parent();
  return up ? up->TransformPoint(localPosition) : localPosition;
}

void Transform::SetPosition(Vec3 world) {
  const Transform* up = parent();
  localPosition = up ? up->InverseTransformPoint(world) : world;
}

// A plain sum, not wrapped to one turn: 200 under a parent at 200 reads 400.
float Transform::rotation() const {
  float r = localRotation;
  for (const Transform* t = parent(); t; t = t->parent()) r += t->localRotation;
  return r;
}

void Transform::SetRotation(float worldDegrees) {
  const Transform* up = parent();
  localRotation = worldDegrees - (up ? up->rotation() : 0);
}

Vec3 Transform::lossyScale() const {
  Vec3 s = localScale;
  for (const Transform* t = parent(); t; t = t->parent())
    s = {s.x * t->localScale.x, s.y * t->localScale.y, s.z * t->localScale.z};
  return s;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
  // A cycle would make every walk up the parents endless.
  if (newParent && newParent->IsChildOf(this)) {
    Log::Error("SetParent: " + owner_.name + " cannot become a child of its own descendant");
    return;
  }
  // Read before the links change, because these values depend on the old parent chain.
  Vec3 worldPos = position(), worldScale = lossyScale();
  float worldRot = rotation();
  World& w = World::Get();
  if (owner_.parent_) {
    std::erase(owner_.parent_->children_, &owner_);
  } else {
    w.RemoveRoot(&owner_);
  }
  owner_.parent_ = newParent ? &newParent->owner_ : nullptr;
  if (owner_.parent_) {
    owner_.parent_->children_.push_back(&owner_);
    owner_.scene_ = owner_.parent_->scene_;
  } else {
    w.AddRoot(&owner_);
  }
  if (worldPositionStays) {
    // These convert through the new parent, so they must follow the relinking. Scale is divided
    // out per axis: world scale 4 under a parent of 2 becomes local 2.
    SetPosition(worldPos);
    SetRotation(worldRot);
    Vec3 ps = owner_.parent_ ? owner_.parent_->transform_.lossyScale() : Vec3::one();
    auto div = [](float a, float b) { return b == 0 ? 0.0f : a / b; };
    localScale = {div(worldScale.x, ps.x), div(worldScale.y, ps.y), div(worldScale.z, ps.z)};
  }
  bool parentActive = owner_.parent_ ? owner_.parent_->activeInHierarchy_ : true;
  bool was = owner_.activeInHierarchy_;
  owner_.RefreshActiveInHierarchy(parentActive);
  if (!was && owner_.activeInHierarchy_) w.AwakeAndEnable(&owner_);
}

// --- SceneObject -----------------------------------------------------------

SceneObject::SceneObject(std::string n) : transform_(*this) { name = std::move(n); }
SceneObject::~SceneObject() = default;

SceneObject* SceneObject::Create(std::string name, SceneObject* parent) {
  return World::Get().CreateObject(std::move(name), parent);
}

SceneObject* SceneObject::Find(std::string_view name) {
  SceneObject* found = nullptr;
  // Depth-first with an explicit stack; roots and children are pushed in reverse so that they pop
  // in sibling order, parents before their children.
  std::vector<SceneObject*> stack(World::Get().roots().rbegin(), World::Get().roots().rend());
  while (!stack.empty() && !found) {
    SceneObject* o = stack.back();
    stack.pop_back();
    // Skipping the node here also skips its whole subtree, as its children are never pushed.
    if (!o->activeInHierarchy_ || o->IsDestroying()) continue;
    if (o->name == name) found = o;
    for (auto it = o->children_.rbegin(); it != o->children_.rend(); ++it) stack.push_back(*it);
  }
  return found;
}

std::vector<SceneObject*> SceneObject::FindGameObjectsWithTag(std::string_view tag) {
  std::vector<SceneObject*> out;
  std::vector<SceneObject*> stack(World::Get().roots().rbegin(), World::Get().roots().rend());
  while (!stack.empty()) {
    SceneObject* o = stack.back();
    stack.pop_back();
    if (!o->activeInHierarchy_ || o->IsDestroying()) continue;
    if (o->tag == tag) out.push_back(o);
    for (auto it = o->children_.rbegin(); it != o->children_.rend(); ++it) stack.push_back(*it);
  }
  return out;
}

// SetParent copies the new parent's scene name, so moving under a persistent object makes this one
// persistent as well.
bool SceneObject::persistent() const { return scene_.empty(); }

// DisableTree is called while the subtree's flags still read active, AwakeAndEnable once they hold
// the new state. Under an inactive parent only activeSelf_ changes, and neither call is made.
void SceneObject::SetActive(bool value) {
  if (activeSelf_ == value) return;
  activeSelf_ = value;
  bool parentActive = parent_ ? parent_->activeInHierarchy_ : true;
  bool was = activeInHierarchy_;
  World& w = World::Get();
  if (was && !value) w.DisableTree(this);
  RefreshActiveInHierarchy(parentActive);
  if (!was && activeInHierarchy_) w.AwakeAndEnable(this);
}

void SceneObject::RefreshActiveInHierarchy(bool parentActive) {
  activeInHierarchy_ = parentActive && activeSelf_;
  for (SceneObject* c : children_) c->RefreshActiveInHierarchy(activeInHierarchy_);
}

// The owner is set before Awake so that the callback can reach its object; in the component's
// constructor it is still null. The name is a copy and does not follow later renames.
void SceneObject::Attach(std::unique_ptr<Component> c) {
  Component* raw = c.get();
  raw->owner_ = this;
  raw->name = name;
  components_.push_back(std::move(c));
  World& w = World::Get();
  w.RegisterComponent(raw);
  if (activeInHierarchy_) {
    raw->awoken_ = true;
    raw->Awake();
    // Checked again because Awake may have disabled, deactivated or destroyed what it runs on.
    if (raw->enabled_ && activeInHierarchy_ && !raw->IsDestroying()) w.EnableComponent(raw);
  }
}

// --- Component -------------------------------------------------------------

Component::~Component() = default;

// On an inactive object only the flag is stored, with no callbacks.
void Component::SetEnabled(bool value) {
  if (enabled_ == value) return;
  enabled_ = value;
  if (!owner_ || !owner_->activeInHierarchy()) return;
  World& w = World::Get();
  if (value) {
    if (!awoken_) {
      // Set before the call, so a nested SetEnabled inside Awake cannot run it a second time.
      awoken_ = true;
      Awake();
    }
    w.EnableComponent(this);
  } else {
    w.DisableComponent(this);
  }
}

TaskHandle Component::StartCoroutine(Task task) {
  if (!owner_ || !owner_->activeInHierarchy()) {
    Log::Warning("Coroutine couldn't be started because the object '" + (owner_ ? owner_->name : std::string()) +
                 "' is inactive");
    // Callers get a stopped handle, not null, and the task itself is dropped.
    auto e = std::make_shared<TaskEntry>();
    e->Stop();
    return e;
  }
  return Tasks::Start(std::move(task), this);
}

void Component::StopCoroutine(const TaskHandle& task) {
  // A handle owned by another component is left running.
  if (task && task->owner() == this) task->Stop();
}

void Component::StopAllCoroutines() { Tasks::StopOwnedBy(this); }

std::string Component::TypeName() const {
  int status = 0;
  const char* mangled = typeid(*this).name();
  // The demangler allocates its result with malloc, hence the free below, which also accepts null.
  // On failure the raw name is used; "nf::Foo" is cut to "Foo".
  char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
  std::string out = status == 0 && demangled ? demangled : mangled;
  std::free(demangled);
  if (auto pos = out.rfind("::"); pos != std::string::npos) out = out.substr(pos + 2);
  return out;
}

// Lets the search templates in the header reach the world without including it there.
void ForEachComponent(bool (*visit)(Component*, void*), void* ctx) {
  World::Get().ForEachLiveComponent([&](Component* c) { return visit(c, ctx); });
}

}  // namespace nf
