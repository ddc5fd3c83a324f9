// Scenes and templates ("prefabs"), registered by name as C++ builders.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Async.h"
#include "engine/core/Object.h"

namespace nf {

/// Builds the objects of a scene; called when the scene activates.
using SceneBuilder = std::function<void()>;
/// Fills a freshly created template root (inactive while it builds).
using TemplateBuilder = std::function<void(SceneObject& root)>;

class SceneManager {
 public:
  static void Register(const std::string& name, SceneBuilder builder);
  static bool Exists(std::string_view name);
  /// Every registered scene name, in name order.
  static std::vector<std::string> Names();

  /// Replaces the loaded scene at the end of this frame (at once when called
  /// outside the frame loop). Unknown names are logged and change nothing.
  static bool LoadScene(const std::string& name);
  /// Loads over a few frames; progress stops at 0.9 until
  /// allowSceneActivation is true, then the scene replaces the current one
  /// at the end of a frame. Null for an unknown name.
  static std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name);
  /// Drops a background load that has not activated yet (its requester is
  /// gone); held loads queue, so an abandoned one would stop every later one.
  static void CancelSceneAsync(const std::shared_ptr<AsyncOperation>& op);
  static std::string GetActiveSceneName();

  /// Raised after a scene's builder ran, with the scene name.
  static Event<const std::string&>& sceneLoaded();

  // Engine-only.
  static void ProcessPending();  // end of frame
  static void SetInLoop(bool inLoop);
  static void ClearRegistry();
};

class Templates {
 public:
  static void Register(const std::string& path, TemplateBuilder builder);
  static bool Exists(std::string_view path);
  /// The builder registered at `path` (empty when none), so a caller can wrap it.
  static TemplateBuilder Builder(std::string_view path);
  /// Creates the template's object under `parent` (or at the scene root),
  /// named after the last part of the path. With `active` false it stays
  /// inactive and its components do not wake until it is activated.
  /// Unknown paths are logged and give null.
  static SceneObject* Instantiate(std::string_view path, SceneObject* parent = nullptr, bool active = true);
  static void ClearRegistry();
};

}  // namespace nf
