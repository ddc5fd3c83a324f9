// Cuts a sprite-sheet picture into frames at run time from its XML
// description (texture-atlas layout: one SubTexture element per frame) and
// plays them once on a sprite renderer. Frames that share a top-left corner
// with an earlier one are repeats and are dropped.
#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "engine/core/Handle.h"
#include "engine/core/Object.h"

namespace nf {

class SpriteRenderer;
class Texture;
struct Sprite;

class ZelSpriteConverter : public Component {
 public:
  Handle<SpriteRenderer> spriteRenderer;
  std::shared_ptr<Texture> texture;
  /// The XML description of the frames.
  std::string textAsset;
  /// Seconds each frame is shown.
  float animTime = 0.1f;

  /// The frames the description lists, in document order; none (with the
  /// reason in `error`) when it is not well-formed or a number does not parse.
  static std::optional<std::vector<std::shared_ptr<Sprite>>> Convert(const std::shared_ptr<Texture>& texture,
                                                                     const std::string& text,
                                                                     std::string* error = nullptr);
  static std::string GetAttribute(const pugi::xml_node& node, const char* name, const std::string& fallback);
  /// The attribute as a number (a point for decimals, whatever the locale);
  /// `fallback` when absent, none when present but not a number.
  static std::optional<float> GetFloatAttribute(const pugi::xml_node& node, const char* name, float fallback);
  static bool HasAttribute(const pugi::xml_node& node, const char* name);

  /// Frames shown so far by the running play.
  int framesShown() const { return next_; }
  bool playing() const { return playing_; }

 protected:
  void Start() override;
  void Update() override;

 private:
  void ShowNext();
  std::vector<std::shared_ptr<Sprite>> frames_;
  int next_ = 0;
  float waited_ = 0;
  bool playing_ = false;
};

}  // namespace nf
