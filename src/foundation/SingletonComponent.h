// Lean singleton base for a component class: no lock, no logging. Instance
// finds the loaded T or creates a persistent object named after the type; a
// second T that wakes destroys its own component (not its object).
//
// A subclass that overrides Awake calls SingletonComponent<T>::Awake() first
// and returns at once when IsDestroying() is then true: a duplicate must not
// go on to set itself up.
#pragma once
#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "foundation/TypeNameOf.h"

namespace nf {

template <class T>
class SingletonComponent : public Component {
 public:
  /// The instance, created when needed. While the application quits nothing
  /// new is created, so this may then be null.
  static T* Instance() {
    if (T* live = instance.get()) return live;
    instance.Reset(Component::FindObjectOfType<T>());
    if (!instance) {
      if (World::Get().quitting()) return nullptr;
      SceneObject* holder = SceneObject::Create(TypeNameOf<T>());
      T* created = holder->AddComponent<T>();  // Awake runs here and finds `created`
      instance.Reset(created);
    }
    Object::DontDestroyOnLoad(&instance->gameObject());
    return instance.get();
  }

 protected:
  void Awake() override { CheckInstance(); }

  /// True when this is the instance; otherwise destroys this component.
  bool CheckInstance() {
    if (Instance() == static_cast<T*>(this)) return true;
    Object::Destroy(this);
    return false;
  }

 private:
  static inline Handle<T> instance;
};

}  // namespace nf
