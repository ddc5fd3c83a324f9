/*
 * Draws each particle as a square centred on its screen position, textured when the emitter's
 * sprite loaded and plainly filled otherwise.
 */
#include "engine/render/ParticleRenderer.h"

#include "engine/fx/ParticleSystem.h"
#include "engine/render/Camera.h"

namespace nf {

void ParticleRenderer::Draw(RenderContext& context, const Camera& camera) {
  auto* system = GetComponent<ParticleSystem>();
  if (!system || system->particles().empty()) return;
  sortingLayer = system->sortingLayer;
  sortingOrder = system->sortingOrder;
  // The path is stored before loading, so a load that yields null is not repeated every frame.
  if (loadedPath_ != system->texture) {
    loadedPath_ = system->texture;
    sprite_ = loadedPath_.empty() ? nullptr : Sprites::Load(loadedPath_);
  }
  const float ppu = camera.pixelsPerUnit();
  for (const Particle& p : system->particles()) {
    Vec3 world = system->worldSpace ? p.position : transform().TransformPoint(p.position);
    Vec3 screen = camera.WorldToScreenPoint(world);
    // World size to pixels: 0.5 at 100 pixels per unit gives 50.
    float side = p.size * ppu;
    Rect dest{screen.x - side / 2, screen.y - side / 2, side, side};
    if (sprite_)
      context.DrawSprite(*sprite_, dest, p.color);
    else
      context.FillRect(dest, p.color);
  }
}

}  // namespace nf
