/*
 * Keeps a list of the living cameras, from which the main one is picked on each call, and converts
 * between world units and screen pixels with one scale taken from the screen height.
 */
#include "engine/render/Camera.h"

#include <algorithm>
#include <vector>

#include "engine/render/Screen.h"

namespace nf {
namespace {
// Never freed, so a camera destroyed during static teardown can still take itself off the list.
std::vector<Camera*>& Cameras() {
  static auto* list = new std::vector<Camera*>;
  return *list;
}
constexpr float kMinSize = 1e-4f;  // a zero size would put every point at infinity
}  // namespace

Camera::Camera() { Cameras().push_back(this); }
Camera::~Camera() { std::erase(Cameras(), this); }

Camera* Camera::main() {
  Camera* first = nullptr;
  for (Camera* c : Cameras()) {
    if (!c->isActiveAndEnabled() || c->IsDestroying()) continue;
    if (c->gameObject().tag == "MainCamera") return c;
    if (!first) first = c;
  }
  return first;
}

float Camera::aspect() const { return static_cast<float>(Screen::width()) / static_cast<float>(Screen::height()); }

// A screen 1080 pixels high with orthographicSize 5 shows 10 units, so 108 pixels per unit; both
// point conversions use this for x and y alike.
float Camera::pixelsPerUnit() const { return Screen::height() / (2 * std::max(orthographicSize, kMinSize)); }

Vec3 Camera::WorldToScreenPoint(Vec3 w) const {
  Vec3 p = transform().position();
  float ppu = pixelsPerUnit();
  return {(w.x - p.x) * ppu + Screen::width() * 0.5f, (w.y - p.y) * ppu + Screen::height() * 0.5f, w.z - p.z};
}

Vec3 Camera::ScreenToWorldPoint(Vec3 s) const {
  Vec3 p = transform().position();
  float ppu = pixelsPerUnit();
  return {(s.x - Screen::width() * 0.5f) / ppu + p.x, (s.y - Screen::height() * 0.5f) / ppu + p.y, s.z + p.z};
}

Rect Camera::viewRect() const {
  Vec3 p = transform().position();
  float h = 2 * std::max(orthographicSize, kMinSize), w = h * aspect();
  return {p.x - w / 2, p.y - h / 2, w, h};
}

}  // namespace nf
