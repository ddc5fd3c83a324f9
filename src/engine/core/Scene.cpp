/*
 * Keeps builders for scenes and templates by name, and switches scenes either at once or from
 * ProcessPending. Outside the loop LoadScene activates directly; while SetInLoop is on, it only
 * records the request for ProcessPending. Background loads always queue and move one step per
 * ProcessPending call. All of this shares the single SceneState behind S().
 */
#include "engine/core/Scene.h"

#include <map>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

namespace nf {
namespace {

// Frames a background load takes to reach 0.9; enough for tests to watch progress.
constexpr int kAsyncLoadFrames = 3;

struct SceneState {
  // std::less<> allows lookups by string_view without building a string.
  std::map<std::string, SceneBuilder, std::less<>> scenes;
  std::map<std::string, TemplateBuilder, std::less<>> templates;
  std::string pendingName;
  bool hasPending = false;
  struct AsyncLoad {
    std::string name;
    std::shared_ptr<AsyncOperation> op;
    int frames = 0;
  };
  std::vector<AsyncLoad> async;
  bool inLoop = false;
  Event<const std::string&> loaded;
};

SceneState& S() {
  static SceneState s;
  return s;
}

// The old scene goes first and the new name is set before the builder runs. Listeners are told
// last, when the builder has finished; an empty builder still counts as a load.
void Activate(const std::string& name) {
  World& w = World::Get();
  w.UnloadScene();
  w.SetSceneName(name);
  Time::Internal::OnSceneLoaded();
  auto it = S().scenes.find(name);
  if (it != S().scenes.end() && it->second) it->second();
  S().loaded.Invoke(name);
}

}  // namespace

void SceneManager::Register(const std::string& name, SceneBuilder builder) { S().scenes[name] = std::move(builder); }
bool SceneManager::Exists(std::string_view name) { return S().scenes.find(name) != S().scenes.end(); }

std::vector<std::string> SceneManager::Names() {
  std::vector<std::string> names;
  for (const auto& [name, builder] : S().scenes) names.push_back(name);
  return names;
}

bool SceneManager::LoadScene(const std::string& name) {
  if (!Exists(name)) {
    Log::Error("Scene '" + name + "' couldn't be loaded because it has not been registered");
    return false;
  }
  if (!S().inLoop) {
    Activate(name);
    return true;
  }
  // There is one slot, so a later request before the next ProcessPending replaces the earlier one.
  S().pendingName = name;
  S().hasPending = true;
  return true;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name) {
  if (!Exists(name)) {
    Log::Error("Scene '" + name + "' couldn't be loaded because it has not been registered");
    return nullptr;
  }
  auto op = std::make_shared<AsyncOperation>();
  S().async.push_back({name, op, 0});
  return op;
}

void SceneManager::CancelSceneAsync(const std::shared_ptr<AsyncOperation>& op) {
  // The operation is dropped without Finish being called on it.
  std::erase_if(S().async, [&op](const SceneState::AsyncLoad& l) { return l.op == op; });
}

std::string SceneManager::GetActiveSceneName() { return World::Get().sceneName(); }

Event<const std::string&>& SceneManager::sceneLoaded() { return S().loaded; }

void SceneManager::ProcessPending() {
  SceneState& s = S();
  if (s.hasPending) {
    s.hasPending = false;
    Activate(s.pendingName);
  }
  // Only the oldest background load advances, as loads queue one behind another.
  if (s.async.empty()) return;
  auto& load = s.async.front();
  if (load.frames < kAsyncLoadFrames) {
    ++load.frames;
    // Three calls report 0.3, 0.6 and 0.9; the fourth may activate.
    load.op->SetProgress(0.9f * static_cast<float>(load.frames) / kAsyncLoadFrames);
    return;
  }
  // A load held back here also holds up those queued behind it.
  if (!load.op->allowSceneActivation) return;
  // Taken out of the queue before activation, because a builder may queue another load and
  // reallocate the vector under the reference.
  auto done = std::move(load);
  s.async.erase(s.async.begin());
  Activate(done.name);
  done.op->Finish();
}

void SceneManager::SetInLoop(bool inLoop) { S().inLoop = inLoop; }

// Templates are kept; they have their own ClearRegistry.
void SceneManager::ClearRegistry() {
  SceneState& s = S();
  s.scenes.clear();
  s.async.clear();
  s.hasPending = false;
  s.loaded.Clear();
}

void Templates::Register(const std::string& path, TemplateBuilder builder) { S().templates[path] = std::move(builder); }
bool Templates::Exists(std::string_view path) { return S().templates.find(path) != S().templates.end(); }
TemplateBuilder Templates::Builder(std::string_view path) {
  auto it = S().templates.find(path);
  return it == S().templates.end() ? TemplateBuilder{} : it->second;
}

SceneObject* Templates::Instantiate(std::string_view path, SceneObject* parent, bool active) {
  auto it = S().templates.find(path);
  if (it == S().templates.end()) {
    Log::Error("Template not found: " + std::string(path));
    return nullptr;
  }
  // The object is named after the last path segment: "ui/Button" gives "Button".
  size_t slash = path.rfind('/');
  std::string name(slash == std::string_view::npos ? path : path.substr(slash + 1));
  SceneObject* root = SceneObject::Create(name, parent);
  // Switched off while building, so that added components do not awake until SetActive(true) finds
  // the whole tree in place.
  root->SetActive(false);
  TemplateBuilder builder = it->second;  // a builder may register templates
  builder(*root);
  if (active) root->SetActive(true);
  return root;
}

void Templates::ClearRegistry() { S().templates.clear(); }

}  // namespace nf
