/*
 * Turns UTF-8 text into textures and draws them. Text is first normalised, then split into
 * coloured spans, wrapped into lines of pieces, and rendered piece by piece onto one clear surface
 * that becomes the texture. Measure and Render share the same layout, so sizes agree with what is
 * drawn. Finished textures stay in a cache that drops the least recently used, while font handles
 * are opened once per size and kept until the Font goes.
 */
#include "engine/render/Font.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <utf8proc.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "engine/core/Log.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"

namespace nf {

// A piece is a run of one colour, with x counted from the start of its line. While words are being
// placed width is a running sum; Layout replaces it with measured values at the end.
struct Font::Line {
  struct Piece {
    std::string text;
    bool hasColor;
    Color color;
    float x = 0;
  };
  std::vector<Piece> pieces;
  float width = 0;
};

namespace {

constexpr const char* kDefaultFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// The static runs TTF_Init once, and a failure is remembered, not retried.
bool InitTtf() {
  static bool ok = [] {
    if (TTF_Init() != 0) {
      Log::Error(std::string("Text drawing could not start: ") + TTF_GetError());
      return false;
    }
    return true;
  }();
  return ok;
}

// Composes characters, so "e" followed by a combining acute becomes the single "é": the font needs
// only that glyph, and both spellings share a cache entry. utf8proc allocates the result with
// malloc, hence std::free on both paths.
std::string Normalize(std::string_view text) {
  utf8proc_uint8_t* out = nullptr;
  utf8proc_ssize_t n =
      utf8proc_map(reinterpret_cast<const utf8proc_uint8_t*>(text.data()), static_cast<utf8proc_ssize_t>(text.size()),
                   &out, static_cast<utf8proc_option_t>(UTF8PROC_COMPOSE | UTF8PROC_STABLE));
  if (n < 0) {  // not valid UTF-8: draw what we were given, the font shows boxes
    std::free(out);
    return std::string(text);
  }
  std::string s(reinterpret_cast<char*>(out), static_cast<size_t>(n));
  std::free(out);
  return s;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Takes RRGGBB or RRGGBBAA without the '#'; alpha is 255 when left out. "FF8000" gives 255, 128,
// 0, 255, each then divided by 255. On bad input out is untouched.
bool ParseHexColor(std::string_view hex, Color& out) {
  if (hex.size() != 6 && hex.size() != 8) return false;
  int v[4] = {0, 0, 0, 255};
  for (size_t i = 0; i < hex.size(); i += 2) {
    int hi = HexDigit(hex[i]), lo = HexDigit(hex[i + 1]);
    if (hi < 0 || lo < 0) return false;
    v[i / 2] = hi * 16 + lo;
  }
  out = {v[0] / 255.0f, v[1] / 255.0f, v[2] / 255.0f, v[3] / 255.0f};
  return true;
}

// Adding a half rounds to the nearest byte: 0.5 becomes 127.5, then 128.
Uint8 ToByte(float v) { return static_cast<Uint8>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }

// Text in the same colour as the last span joins it, so a redundant tag inside a word does not
// split the word for wrapping.
void Append(std::vector<TextSpan>& spans, std::string_view text, const std::vector<Color>& stack) {
  if (text.empty()) return;
  bool has = !stack.empty();
  Color c = has ? stack.back() : Color{};
  if (!spans.empty() && spans.back().hasColor == has && (!has || spans.back().color == c)) {
    spans.back().text += text;
    return;
  }
  spans.push_back({std::string(text), has, c});
}

}  // namespace

// "a<color=#FF0000>b</color>c" gives a plain "a", a red "b" and a plain "c". Tags nest through the
// stack, and one left open colours the text to its end.
std::vector<TextSpan> ParseRichText(std::string_view text) {
  std::vector<TextSpan> spans;
  std::vector<Color> stack;
  size_t i = 0, plainStart = 0;
  while (i < text.size()) {
    if (text[i] != '<') {
      ++i;
      continue;
    }
    std::string_view rest = text.substr(i);
    size_t tagLen = 0;
    Color c;
    if (rest.starts_with("<color=#")) {
      size_t close = rest.find('>');
      if (close != std::string_view::npos && ParseHexColor(rest.substr(8, close - 8), c)) tagLen = close + 1;
    } else if (rest.starts_with("</color>") && !stack.empty()) {
      tagLen = 8;
    }
    // Not a tag we accept: the '<' stays in the plain run and shows as text.
    if (tagLen == 0) {
      ++i;
      continue;
    }
    // Flush before the stack changes, so the text ahead of the tag keeps the colour it was written
    // under.
    Append(spans, text.substr(plainStart, i - plainStart), stack);
    if (rest[1] == '/')
      stack.pop_back();
    else
      stack.push_back(c);
    i += tagLen;
    plainStart = i;
  }
  Append(spans, text.substr(plainStart), stack);
  return spans;
}

std::string StripRichText(std::string_view text) {
  std::string out;
  for (auto& s : ParseRichText(text)) out += s.text;
  return out;
}

Font::Font(std::string path) : path_(std::move(path)) {}

Font::~Font() {
  for (auto& [size, f] : sizes_)
    if (f) TTF_CloseFont(f);
}

// When the default file cannot be loaded the result is still non-null: an empty path makes At
// return null, so such a font measures zero and draws nothing.
std::shared_ptr<Font> Font::Default() {
  static std::shared_ptr<Font> font = [] {
    auto f = LoadFile(kDefaultFont);
    if (!f) return std::shared_ptr<Font>(new Font(""));
    return f;
  }();
  return font;
}

std::shared_ptr<Font> Font::LoadFile(const std::string& path) {
  std::error_code ec;
  if (!InitTtf() || !std::filesystem::is_regular_file(path, ec)) {
    Log::Error("Font not found: " + path);
    return nullptr;
  }
  return std::shared_ptr<Font>(new Font(path));
}

TTF_Font* Font::At(int size) {
  if (path_.empty()) return nullptr;
  size = std::clamp(size, 1, 512);
  auto it = sizes_.find(size);
  if (it != sizes_.end()) return it->second;
  TTF_Font* f = TTF_OpenFont(path_.c_str(), size);
  if (!f) Log::Error(std::string("Font could not open at size ") + std::to_string(size) + ": " + TTF_GetError());
  // Failures are stored too, as null, so a size that cannot open is tried and logged once.
  sizes_[size] = f;
  return f;
}

float Font::LineHeight(int size) {
  TTF_Font* f = At(size);
  return f ? static_cast<float>(TTF_FontLineSkip(f)) : 0;
}

// Works in two passes: words are placed by adding up their single widths, then whole pieces are
// measured for the final offsets. Without an open font it returns no lines and zero sizes.
std::vector<Font::Line> Font::Layout(std::string_view text, const TextSettings& s, float& width, float& height) {
  std::vector<Line> lines(1);
  width = height = 0;
  TTF_Font* f = At(s.size);
  if (!f) return {};
  auto measure = [f](const std::string& t) {
    int w = 0, h = 0;
    if (!t.empty()) TTF_SizeUTF8(f, t.c_str(), &w, &h);
    return static_cast<float>(w);
  };
  std::vector<TextSpan> spans =
      s.richText ? ParseRichText(text) : std::vector<TextSpan>{{std::string(text), false, {}}};
  auto place = [&](const std::string& word, const TextSpan& span) {
    Line& line = lines.back();
    float w = measure(word);
    bool isSpace = word.find_first_not_of(' ') == std::string::npos;
    // With wrapWidth 100 and 80 used, a word of 30 starts a new line. An empty line takes any
    // word, so one wider than the limit stays whole and sticks out.
    if (s.wrapWidth > 0 && line.width > 0 && line.width + w > s.wrapWidth) {
      if (isSpace) return;  // a space at the wrap point goes away
      lines.emplace_back();
    } else if (isSpace && line.pieces.empty() && lines.size() > 1 && s.wrapWidth > 0) {
      return;
    }
    // Fetched again because emplace_back may have moved the lines and left the earlier reference
    // dangling.
    Line& cur = lines.back();
    if (!cur.pieces.empty() && cur.pieces.back().hasColor == span.hasColor && cur.pieces.back().color == span.color)
      cur.pieces.back().text += word;
    else
      cur.pieces.push_back({word, span.hasColor, span.color, 0});
    cur.width += w;
  };
  for (const TextSpan& span : spans) {
    size_t i = 0;
    const std::string& t = span.text;
    while (i < t.size()) {
      if (t[i] == '\n') {
        lines.emplace_back();
        ++i;
        continue;
      }
      // A word, or a run of spaces.
      bool space = t[i] == ' ';
      size_t j = i;
      while (j < t.size() && t[j] != '\n' && (t[j] == ' ') == space) ++j;
      place(t.substr(i, j - i), span);
      i = j;
    }
  }
  // Piece offsets from real measures (kerning inside a piece included).
  for (Line& line : lines) {
    float x = 0;
    for (auto& p : line.pieces) {
      p.x = x;
      x += measure(p.text);
    }
    line.width = x;
    width = std::max(width, x);
  }
  float skip = TTF_FontLineSkip(f) * s.lineSpacing;
  // Only the steps between lines use the spacing; the last line adds the font's own height. Three
  // lines with skip 20 and font height 18 make 58.
  height = (lines.size() - 1) * skip + TTF_FontHeight(f);
  return lines;
}

Vec2 Font::Measure(std::string_view text, const TextSettings& settings) {
  float w = 0, h = 0;
  Layout(Normalize(text), settings, w, h);
  return {w, h};
}

// Returns a cached texture or builds one; null when the font is missing or the text has no width.
// Without colour tags the glyphs are drawn white and tintable is true, so the caller supplies the
// colour.
std::shared_ptr<Texture> Font::Render(std::string_view text, const TextSettings& s, bool* tintable) {
  std::string normalized = Normalize(text);
  bool hasSpans = s.richText && normalized.find("<color=") != std::string::npos;
  std::string key = std::to_string(s.size) + '|' + std::to_string(static_cast<int>(s.align)) + '|' +
                    std::to_string(s.wrapWidth) + '|' + std::to_string(s.lineSpacing) + '|' + (s.richText ? 'r' : 'p');
  // The text colour joins the key only when it is baked in beside tagged colours; plain text can
  // change colour and reuse its texture.
  if (hasSpans) key += '|' + std::to_string(ToByte(s.color.r) << 16 | ToByte(s.color.g) << 8 | ToByte(s.color.b));
  key += '|';
  key += normalized;
  if (auto it = cache_.find(key); it != cache_.end()) {
    // Splicing moves the node to the front without invalidating the iterator stored in the entry.
    lru_.splice(lru_.begin(), lru_, it->second.lru);
    if (tintable) *tintable = it->second.tintable;
    return it->second.texture;
  }
  float w = 0, h = 0;
  std::vector<Line> lines = Layout(normalized, s, w, h);
  TTF_Font* f = At(s.size);
  if (!f || w <= 0 || h <= 0) return nullptr;
  SDL_Surface* block = SDL_CreateRGBSurfaceWithFormat(0, static_cast<int>(std::ceil(w)), static_cast<int>(std::ceil(h)),
                                                      32, SDL_PIXELFORMAT_RGBA32);
  if (!block) return nullptr;
  SDL_FillRect(block, nullptr, 0);
  float skip = TTF_FontLineSkip(f) * s.lineSpacing;
  Color base = hasSpans ? s.color : Color::white();
  for (size_t li = 0; li < lines.size(); ++li) {
    const Line& line = lines[li];
    // In a block 200 wide, a line of 120 starts at 40 when centred and at 80 when right-aligned.
    float offset = s.align == TextAlign::Left ? 0 : (w - line.width) * (s.align == TextAlign::Center ? 0.5f : 1.0f);
    for (const auto& p : line.pieces) {
      if (p.text.empty() || p.text.find_first_not_of(' ') == std::string::npos) continue;
      Color c = p.hasColor ? p.color : base;
      SDL_Color sc{ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)};
      SDL_Surface* glyphs = TTF_RenderUTF8_Blended(f, p.text.c_str(), sc);
      if (!glyphs) continue;
      // Pieces sit side by side; copying (not blending) keeps edges clean on the clear block.
      SDL_SetSurfaceBlendMode(glyphs, SDL_BLENDMODE_NONE);
      SDL_Rect at{static_cast<int>(std::lround(offset + p.x)), static_cast<int>(std::lround(li * skip)), glyphs->w,
                  glyphs->h};
      SDL_BlitSurface(glyphs, nullptr, block, &at);
      SDL_FreeSurface(glyphs);
    }
  }
  auto texture = Texture::FromSurface(block, "text");
  if (!texture) return nullptr;
  if (cache_.size() >= kCacheLimit) {
    // The map entry goes first, since its key is read from the list node that is then removed.
    // Callers still holding the texture keep it alive.
    cache_.erase(lru_.back());
    lru_.pop_back();
  }
  // Push before storing the entry, which keeps begin() as its own place in the list.
  lru_.push_front(key);
  cache_[key] = {texture, !hasSpans, lru_.begin()};
  if (tintable) *tintable = !hasSpans;
  return texture;
}

// The pivot is a fraction of the texture's size: 0.5, 0.5 centres a 40 by 20 text on (100, 50),
// with its rectangle starting at (80, 40).
void Font::Draw(RenderContext& ctx, std::string_view text, const TextSettings& s, Vec2 at, Vec2 pivot) {
  if (s.color.a <= 0 || text.empty()) return;
  bool tintable = true;
  auto t = Render(text, s, &tintable);
  if (!t) return;
  float w = static_cast<float>(t->width()), h = static_cast<float>(t->height());
  Color tint = tintable ? s.color : Color{1, 1, 1, s.color.a};
  ctx.DrawTexture(*t, {0, 0, w, h}, {at.x - pivot.x * w, at.y - pivot.y * h, w, h}, tint);
}

}  // namespace nf
