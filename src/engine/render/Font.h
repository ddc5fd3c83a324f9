// Text drawing with SDL2_ttf: UTF-8 (normalised to composed form, so
// Vietnamese letters with stacked marks draw as one glyph), line breaks,
// word wrap, alignment and <color=#RRGGBB> spans. Rendered blocks are cached
// as textures, so a label that does not change costs one copy a frame.
#pragma once
#include <list>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/Math.h"

typedef struct _TTF_Font TTF_Font;

namespace nf {

class Texture;
class RenderContext;

enum class TextAlign { Left, Center, Right };

/// How a block of text is laid out. `size` is the glyph height in pixels;
/// `wrapWidth` 0 means lines break only at "\n".
struct TextSettings {
  int size = 32;
  Color color = Color::white();
  TextAlign align = TextAlign::Left;
  float wrapWidth = 0;
  float lineSpacing = 1;
  bool richText = true;
};

/// A run of text in one colour; `hasColor` false means the block's colour.
struct TextSpan {
  std::string text;
  bool hasColor = false;
  Color color;
  bool operator==(const TextSpan&) const = default;
};

/// Splits `<color=#RRGGBB>` / `<color=#RRGGBBAA>` ... `</color>` spans (they
/// nest). Anything else that looks like a tag stays as text.
std::vector<TextSpan> ParseRichText(std::string_view text);
/// Text with the colour tags taken out (what a reader sees).
std::string StripRichText(std::string_view text);

class Font {
 public:
  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  /// DejaVu Sans (fonts-dejavu-core). Never null; draws nothing if the file is missing.
  static std::shared_ptr<Font> Default();
  static std::shared_ptr<Font> LoadFile(const std::string& path);

  bool valid() const { return !path_.empty(); }
  /// Size of the laid-out block in pixels.
  Vec2 Measure(std::string_view text, const TextSettings& settings);
  /// Distance between baselines of two lines at that size.
  float LineHeight(int size);
  /// The block as a texture (cached). Plain text is drawn white so any colour
  /// can tint it; text with colour spans carries its colours.
  std::shared_ptr<Texture> Render(std::string_view text, const TextSettings& settings, bool* tintable = nullptr);
  /// Draws the block so that `pivot` (0..1 of the block, y up) lands on `at`
  /// (screen pixels); e.g. pivot (0, 1) puts the top-left corner there.
  void Draw(RenderContext& context, std::string_view text, const TextSettings& settings, Vec2 at, Vec2 pivot = {0, 1});

  /// Cached blocks, and the cap after which the least recently used go.
  size_t cacheSize() const { return cache_.size(); }
  static constexpr size_t kCacheLimit = 1024;

  struct Line;

 private:
  explicit Font(std::string path);
  TTF_Font* At(int size);
  std::vector<Line> Layout(std::string_view normalized, const TextSettings& s, float& width, float& height);

  std::string path_;
  std::map<int, TTF_Font*> sizes_;
  struct Cached {
    std::shared_ptr<Texture> texture;
    bool tintable;
    std::list<std::string>::iterator lru;
  };
  std::unordered_map<std::string, Cached> cache_;
  std::list<std::string> lru_;  // most recent first
};

}  // namespace nf
