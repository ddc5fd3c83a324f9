// Draws the particles of the ParticleSystem on the same object, in the
// emitter's sorting layer and order. Add it beside the emitter.
#pragma once
#include <memory>
#include <string>

#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"

namespace nf {

class ParticleSystem;

class ParticleRenderer : public WorldDrawable {
 public:
  void Draw(RenderContext& context, const Camera& camera) override;

 private:
  std::shared_ptr<Sprite> sprite_;  // the emitter's texture, loaded on first draw
  std::string loadedPath_;
};

}  // namespace nf
