// What the self-timing display components write into: an interface text and
// an interface picture. A screen gives a component its own or lets it take
// the ones on its object.
#pragma once
#include "engine/ui/Graphic.h"

namespace nf {

/// A text on screen as a component writes it.
using TextLabel = Text;
/// An interface picture as a component sets it.
using ImageSprite = Image;

}  // namespace nf
