// Guarded singleton base for a component class: `class ToastManager : public
// Singleton<ToastManager>`. Instance finds the one loaded T, or creates a
// persistent "(singleton) T" object, and logs what it did.
//
// Differences from a naive port, on purpose:
//  - Only the application quitting stops Instance (it then warns and gives
//    null). A stray duplicate or a scene unload being destroyed just clears
//    the instance, so the next call finds or creates one again.
//  - The lock is recursive: T's Awake runs inside Instance and may call it.
#pragma once
#include <mutex>
#include <string>

#include "engine/core/Handle.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "foundation/TypeNameOf.h"

namespace nf {

template <class T>
class Singleton : public Component {
 public:
  /// The live instance, or null once the application is quitting.
  static T* Instance() {
    if (World::Get().quitting()) {
      Log::Warning("[Singleton] Instance '" + TypeNameOf<T>() +
                   "' already destroyed on application quit. Won't create again - returning null.");
      return nullptr;
    }
    std::lock_guard<std::recursive_mutex> lock(instanceLock);
    if (T* live = instance.get()) return live;

    instance.Reset(Component::FindObjectOfType<T>());
    if (Component::FindObjectsOfType<T>().size() > 1) {
      Log::Error(
          "[Singleton] Something went really wrong  - there should never be more than 1 singleton! Reopening the "
          "scene might fix it.");
      return instance.get();
    }
    if (!instance) {
      SceneObject* holder = SceneObject::Create("(singleton) " + TypeNameOf<T>());
      T* created = holder->AddComponent<T>();  // Awake runs here
      instance.Reset(created);
      static_cast<Singleton<T>*>(created)->OnCreated();
      Object::DontDestroyOnLoad(holder);
      Log::Info("[Singleton] An instance of " + TypeNameOf<T>() + " is needed in the scene, so '" + holder->name +
                "' was created with DontDestroyOnLoad.");
    } else {
      Log::Info("[Singleton] Using instance already created: " + instance->gameObject().name);
      Object::DontDestroyOnLoad(&instance->gameObject());
    }
    return instance.get();
  }

 protected:
  /// Called by Instance on a component it has just created.
  virtual void OnCreated() {}

  /// The last T to wake becomes the instance; earlier ones are left alone.
  void Awake() override { instance.Reset(static_cast<T*>(this)); }

  void OnDestroy() override {
    if (instance.get() == static_cast<T*>(this)) instance.Reset();
  }

 private:
  static inline Handle<T> instance;
  static inline std::recursive_mutex instanceLock;
};

}  // namespace nf
