// What the self-timing display components write into: a text and a picture.
// The canvas widgets draw from these; a screen gives a component its own or
// lets it take the ones on its object.
#pragma once
#include <memory>
#include <string>

#include "engine/core/Object.h"

namespace nf {

struct Sprite;

/// A text on screen as a component writes it.
class TextLabel : public Component {
 public:
  std::string text;
};

/// An interface picture as a component sets it.
class ImageSprite : public Component {
 public:
  std::shared_ptr<Sprite> sprite;
};

}  // namespace nf
