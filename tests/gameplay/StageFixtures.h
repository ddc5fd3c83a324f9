// Small stage pieces for the stage tests: a singer with a controller of
// chosen parameters, and its sprite.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/render/SpriteRenderer.h"
#include "gameplay/Character.h"

namespace nf::test {

/// A controller with one empty state and these parameters ("name" or
/// "name:float").
inline std::shared_ptr<AnimatorController> Controller(const std::vector<std::string>& params) {
  std::string list;
  for (const auto& p : params) {
    auto colon = p.find(':');
    std::string name = p.substr(0, colon);
    std::string type = colon == std::string::npos ? "trigger" : p.substr(colon + 1);
    if (!list.empty()) list += ",";
    list += R"({"name":")" + name + R"(","type":")" + type + R"(","default":-1})";
  }
  std::string json =
      R"({"parameters":[)" + list +
      R"(],"defaultState":"idle","clips":{},"states":[{"name":"idle","clip":"","speed":1,"events":[]}],"transitions":[]})";
  std::string error;
  auto c = AnimatorController::Parse(json, &error);
  return c;
}

/// The lane triggers of one prefix for poses [0, n).
inline std::vector<std::string> Poses(const std::string& prefix, int n) {
  std::vector<std::string> out;
  for (int i = 0; i < n; ++i) out.push_back(prefix + std::to_string(i));
  return out;
}

/// A singer object: sprite renderer, animator with `params`, then Character.
inline Character* MakeSinger(const std::string& name, const std::vector<std::string>& params,
                             SceneObject* parent = nullptr) {
  SceneObject* o = SceneObject::Create(name, parent);
  auto* r = o->AddComponent<SpriteRenderer>();
  r->color = {0.9f, 0.8f, 0.7f, 1};
  auto* a = o->AddComponent<Animator>();
  a->SetController(Controller(params));
  auto* c = o->AddComponent<Character>();
  c->animator.Reset(a);
  return c;
}

/// Every trigger (or bool) that is set, in parameter order.
inline std::vector<std::string> SetTriggers(const Character& c) {
  std::vector<std::string> out;
  Animator* a = c.animator.get();
  for (const auto& p : a->controller()->parameters)
    if (p.type == AnimatorParameterType::Trigger && a->GetBool(p.name)) out.push_back(p.name);
  return out;
}

}  // namespace nf::test
