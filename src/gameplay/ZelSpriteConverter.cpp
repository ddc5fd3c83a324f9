/*
 * Parses the sheet's XML into sprites once, in Start, then steps through them from Update by a
 * timer. Convert is all or nothing: one unreadable number discards the whole sheet, and the reason
 * travels back through its error argument to be logged. Start and Update share next_, which is
 * both the index of the frame to show next and the count already shown, while playing_ keeps
 * Update idle until frames exist.
 */
#include "gameplay/ZelSpriteConverter.h"

#include <charconv>
#include <cmath>
#include <set>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"

namespace nf {

bool ZelSpriteConverter::HasAttribute(const pugi::xml_node& node, const char* name) {
  return static_cast<bool>(node.attribute(name));
}

std::string ZelSpriteConverter::GetAttribute(const pugi::xml_node& node, const char* name,
                                             const std::string& fallback) {
  pugi::xml_attribute a = node.attribute(name);
  return a ? std::string(a.value()) : fallback;
}

std::optional<float> ZelSpriteConverter::GetFloatAttribute(const pugi::xml_node& node, const char* name,
                                                           float fallback) {
  if (!HasAttribute(node, name)) return fallback;
  std::string text = GetAttribute(node, name, "");
  size_t a = text.find_first_not_of(" \t\r\n");
  size_t b = text.find_last_not_of(" \t\r\n");
  // A present but blank attribute is an error, not a reason to use the fallback.
  if (a == std::string::npos) return std::nullopt;
  const char* first = text.data() + a;
  const char* last = text.data() + b + 1;
  // from_chars takes a leading minus but not a plus, so "+5" would be refused without this step.
  if (*first == '+') ++first;
  float v = 0;
  auto [end, ec] = std::from_chars(first, last, v);
  // The end check refuses trailing text such as "12px"; the finite check is needed because
  // from_chars also accepts "inf" and "nan".
  if (ec != std::errc() || end != last || !std::isfinite(v)) return std::nullopt;
  return v;
}

std::optional<std::vector<std::shared_ptr<Sprite>>> ZelSpriteConverter::Convert(const std::shared_ptr<Texture>& texture,
                                                                                const std::string& text,
                                                                                std::string* error) {
  auto fail = [&](const std::string& why) -> std::optional<std::vector<std::shared_ptr<Sprite>>> {
    if (error) *error = why;
    return std::nullopt;
  };
  pugi::xml_document doc;
  pugi::xml_parse_result parsed = doc.load_string(text.c_str());
  if (!parsed) return fail(std::string("sprite sheet description is not XML: ") + parsed.description());
  const float pictureHeight = texture ? static_cast<float>(texture->height()) : 0;
  std::vector<std::shared_ptr<Sprite>> out;
  std::set<std::pair<long long, long long>> corners;
  for (const pugi::xpath_node& n : doc.select_nodes("//SubTexture")) {
    pugi::xml_node node = n.node();
    std::string name = GetAttribute(node, "name", "");
    auto x = GetFloatAttribute(node, "x", 0);
    auto y = GetFloatAttribute(node, "y", 0);
    auto w = GetFloatAttribute(node, "width", 0);
    auto h = GetFloatAttribute(node, "height", 0);
    if (!x || !y || !w || !h) return fail("a frame's rectangle is not a number: " + name);
    Log::Info(name);
    // Corners are compared as whole numbers, so x values 10.2 and 10.9 at the same y count as one
    // corner. Size and name play no part in the match.
    auto corner = std::make_pair(static_cast<long long>(std::trunc(*x)), static_cast<long long>(std::trunc(*y)));
    if (!corners.insert(corner).second) continue;  // a repeat of an earlier frame
    // The description measures y down from the picture's top, the rectangle up from its bottom:
    // with height 512, y 100 and height 50 give 362.
    Rect r{*x, pictureHeight - *y - *h, *w, *h};
    out.push_back(Sprite::Create(texture, r, {0.5f, 0}, 100, name));
  }
  return out;
}

void ZelSpriteConverter::Start() {
  std::string why;
  auto frames = Convert(texture, textAsset, &why);
  if (!frames) {
    Log::Error("ZelSpriteConverter: " + why);
    return;
  }
  frames_ = std::move(*frames);
  if (frames_.empty()) return;
  playing_ = true;
  ShowNext();
}

// Needs next_ below the frame count; Start's empty check and Update's end check ensure it.
void ZelSpriteConverter::ShowNext() {
  if (spriteRenderer) spriteRenderer->sprite = frames_[static_cast<size_t>(next_)];
  ++next_;
  waited_ = 0;
}

void ZelSpriteConverter::Update() {
  if (!playing_) return;
  waited_ += Time::deltaTime();
  // Time beyond animTime is dropped by the reset in ShowNext, so a long tick advances one frame at
  // most and skips none.
  if (waited_ < animTime) return;
  // The last frame stays once its time is up; the play does not loop.
  if (next_ >= static_cast<int>(frames_.size())) {
    playing_ = false;
    return;
  }
  ShowNext();
}

}  // namespace nf
