// A small scene that exercises drawing: generated sprites, an animated
// sprite, Vietnamese text and an interface button. `notefall --demo`.
#pragma once

namespace nf::demo {

/// Registers the scene under the name "Demo".
void RegisterDemoScene();

}  // namespace nf::demo
