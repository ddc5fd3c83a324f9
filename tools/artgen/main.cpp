// artgen: flat, outlined art drawn with cairo.
//   artgen char <id> <catalogue.json> <assets>    singer sheet, atlas, animator, singer file, icons, disc
//   artgen stage <songId> ...                     stage background
//   artgen notes <theme> ...                      tap area, short and long note sprites
//   artgen extras all ...                         touch effect, judgement texts, tutorial hints, cut-scenes
//   artgen week <weekId|Default> ...              week item picture
#include <cairo/cairo.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

namespace {

constexpr double kPi = 3.14159265358979323846;

// Channels run from 0 to 1, as cairo takes them.
struct Rgb {
  double r, g, b;
};
// Takes 0xRRGGBB; bits above the lowest 24 are dropped. 0xFF8A3D gives 255/255 = 1.0, 138/255 =
// 0.54 and 61/255 = 0.24.
Rgb Hex(std::uint32_t v) { return {((v >> 16) & 255) / 255.0, ((v >> 8) & 255) / 255.0, (v & 255) / 255.0}; }
// Linear blend per channel: t = 0 gives a, t = 1 gives b. t is not clamped here, so callers keep
// it between 0 and 1.
Rgb Mix(Rgb a, Rgb b, double t) { return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t}; }

// A small xorshift generator whose sequence depends on the seed alone, so a song or week gets the
// same draws on each run. Each draw moves the state on: adding, removing or reordering one changes
// everything drawn after it in that picture.
class Rng {
 public:
  // The + 1 keeps seed 0 from giving state 0, which xorshift could never leave.
  explicit Rng(std::uint64_t s) : s_(s * 2654435761u + 1) {}
  double Unit() {
    s_ ^= s_ << 13;
    s_ ^= s_ >> 7;
    s_ ^= s_ << 17;
    // The shift keeps the top 53 bits, as many as a double holds exactly, and the divisor is 2^53.
    // The result is at least 0 and below 1.
    return static_cast<double>(s_ >> 11) / 9007199254740992.0;
  }
  double Range(double a, double b) { return a + (b - a) * Unit(); }

 private:
  std::uint64_t s_;
};

// Turns an id into a seed by xor and multiply per byte. std::hash would not do, since its values
// may differ between libraries and the pictures would change with them. The loop reads unsigned
// char so that UTF-8 bytes above 127 are not sign-extended.
std::uint64_t Hash(const std::string& s) {
  std::uint64_t h = 1469598103934665603ull;
  for (unsigned char c : s) h = (h ^ c) * 1099511628211ull;
  return h;
}

// Despite the name it paints nothing: it sets the source colour for the fill, stroke or paint that
// follows.
void Fill(cairo_t* cr, Rgb c, double a = 1) { cairo_set_source_rgba(cr, c.r, c.g, c.b, a); }

// Fill the current path and give it the bold outline every shape carries.
void FillStroke(cairo_t* cr, Rgb c, double line = 4, Rgb outline = {0.08, 0.06, 0.12}) {
  Fill(cr, c);
  // The path must survive the fill for the stroke, which then consumes it and leaves an empty path
  // for the next shape. Stroking last puts the outline's inner half over the colour: a line of 4
  // covers 2 units inside the edge and 2 outside.
  cairo_fill_preserve(cr);
  cairo_set_line_width(cr, line);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  Fill(cr, outline);
  cairo_stroke(cr);
}

// Adds a path and leaves the painting to the caller. The radius is cut to half the shorter side,
// so a 30 by 100 box turns into a pill at r = 15 and stays one for any larger r.
void RoundRect(cairo_t* cr, double x, double y, double w, double h, double r) {
  r = std::min(r, std::min(w, h) / 2);
  // Without a new sub-path, cairo_arc would first draw a line from the current point to the start
  // of the arc.
  cairo_new_sub_path(cr);
  cairo_arc(cr, x + w - r, y + r, r, -kPi / 2, 0);
  cairo_arc(cr, x + w - r, y + h - r, r, 0, kPi / 2);
  cairo_arc(cr, x + r, y + h - r, r, kPi / 2, kPi);
  cairo_arc(cr, x + r, y + r, r, kPi, 1.5 * kPi);
  cairo_close_path(cr);
}

// Also only a path. As it starts its own sub-path, several circles can be gathered and painted by
// one call, as the clouds in CmdStage are.
void Circle(cairo_t* cr, double x, double y, double r) {
  cairo_new_sub_path(cr);
  cairo_arc(cr, x, y, r, 0, 2 * kPi);
}

void Text(cairo_t* cr, const std::string& s, double cx, double cy, double size, Rgb fill, double outline = 6,
          bool bold = true) {
  cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL,
                         bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(cr, size);
  cairo_text_extents_t e;
  cairo_text_extents(cr, s.c_str(), &e);
  // Centres the visible ink, not the advance width or the baseline. With a width of 40 and a
  // bearing of 2, cx = 190 starts the text at 168, so the ink runs from 170 to 210. The y bearing
  // does the same for the height.
  cairo_move_to(cr, cx - e.width / 2 - e.x_bearing, cy - e.height / 2 - e.y_bearing);
  cairo_text_path(cr, s.c_str());
  // The reverse order of FillStroke: the outline goes first and the fill covers its inner half, so
  // thin letter strokes keep their full width. An outline of 12 shows as 6 around the glyph; 0 or
  // less skips it.
  if (outline > 0) {
    cairo_set_line_width(cr, outline);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    Fill(cr, {0.08, 0.06, 0.12});
    cairo_stroke_preserve(cr);
  }
  Fill(cr, fill);
  cairo_fill(cr);
}

void Save(cairo_surface_t* s, const fs::path& path) {
  fs::create_directories(path.parent_path());
  // Written beside the target and then renamed over it, so a failed write leaves the previous
  // picture in place and a reader doesn't meet half a file. Being in the same directory, the
  // temporary file can be renamed without a copy.
  fs::path tmp = path;
  tmp += ".tmp.png";
  if (cairo_surface_write_to_png(s, tmp.c_str()) != CAIRO_STATUS_SUCCESS)
    throw std::runtime_error("cannot write " + path.string());
  fs::rename(tmp, path);
}

// Draws at once, before returning, so a callback may capture locals of the caller by reference. A
// new ARGB32 surface is fully transparent; whatever the callback leaves alone stays see-through in
// the PNG.
void Png(const fs::path& path, int w, int h, const std::function<void(cairo_t*)>& draw) {
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
  cairo_t* cr = cairo_create(s);
  draw(cr);
  cairo_destroy(cr);
  Save(s, path);
  cairo_surface_destroy(s);
}

void SaveText(const fs::path& path, const std::string& text) {
  fs::create_directories(path.parent_path());
  fs::path tmp = path;
  tmp += ".tmp";
  {
    // The inner block closes the stream, and with it flushes the text, before the rename below.
    // Binary mode keeps the line ends as written on every platform.
    std::ofstream f(tmp, std::ios::binary);
    f << text;
  }
  fs::rename(tmp, path);
}

// ---------------------------------------------------------------- sheets

struct Frame {
  std::string name;
  std::function<void(cairo_t*)> draw;
};

// Lays frames out in a grid, writes the PNG and the XML atlas beside it.
void WriteSheet(const fs::path& assets, const std::string& base, int fw, int fh, const std::vector<Frame>& frames) {
  // At most six columns, with the rows rounded up: the 24 singer frames give 4 rows, the 8 cheer
  // frames (8 + 5) / 6 = 2. The list must not be empty, as cols would be 0 and is divided by
  // below.
  int cols = std::min<int>(6, static_cast<int>(frames.size()));
  int rows = (static_cast<int>(frames.size()) + cols - 1) / cols;
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, cols * fw, rows * fh);
  cairo_t* cr = cairo_create(s);
  std::ostringstream xml;
  std::string image = fs::path(base).filename().string() + ".png";
  xml << "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<TextureAtlas imagePath=\"" << image << "\">\n";
  for (std::size_t i = 0; i < frames.size(); ++i) {
    // Row by row: with six columns frame 7 lands in column 1 of row 1, at (fw, fh).
    int x = static_cast<int>(i % cols) * fw, y = static_cast<int>(i / cols) * fh;
    // The clip is set in sheet coordinates before the origin moves, so a shape that runs over its
    // cell is cut and can't spill into the neighbour. Restore undoes clip, origin and line
    // settings, but cairo does not save the path with them: each callback has to finish by
    // painting its path, or the next frame would paint it too.
    cairo_save(cr);
    cairo_rectangle(cr, x, y, fw, fh);
    cairo_clip(cr);
    cairo_translate(cr, x, y);
    frames[i].draw(cr);
    cairo_restore(cr);
    // Cells are stored untrimmed, so the frame rectangle equals the cell and its offset is 0.
    xml << "  <SubTexture name=\"" << frames[i].name << "\" x=\"" << x << "\" y=\"" << y << "\" width=\"" << fw
        << "\" height=\"" << fh << "\" frameX=\"0\" frameY=\"0\" frameWidth=\"" << fw << "\" frameHeight=\"" << fh
        << "\"/>\n";
  }
  xml << "</TextureAtlas>\n";
  cairo_destroy(cr);
  Save(s, assets / (base + ".png"));
  cairo_surface_destroy(s);
  SaveText(assets / (base + ".xml"), xml.str());
}

// ---------------------------------------------------------------- singers

struct Look {
  std::string name;
  Rgb skin, hair, shirt, pants, shoes, accent;
  int hairStyle;  // 0 spiky, 1 long, 2 bun, 3 cap, 4 mohawk, 5 bob
  int accessory;  // 0 none, 1 headphones, 2 glasses, 3 antenna, 4 whistle
  double width;   // body width factor
  bool playerSide;
};

// Built on first use and kept until the program ends. That is why CmdChar may hold a reference to
// an entry and let its frame callbacks capture it.
const std::map<std::string, Look>& Looks() {
  static const std::map<std::string, Look> looks = {
      {"default-pl",
       {"Nova", Hex(0xF6C9A0), Hex(0x2E6BFF), Hex(0xFFD23F), Hex(0x3A3F58), Hex(0xEF476F), Hex(0xFFFFFF), 0, 1, 1.0,
        true}},
      {"default-op",
       {"Grim", Hex(0xC9B8F0), Hex(0x3B1F5C), Hex(0x7B2CBF), Hex(0x240046), Hex(0x111111), Hex(0xFF9E00), 4, 2, 1.15,
        false}},
      {"default-pt",
       {"Tia", Hex(0xE8B48A), Hex(0xD62828), Hex(0xFF70A6), Hex(0x5A189A), Hex(0xFFFFFF), Hex(0xFFD6E0), 1, 0, 0.95,
        false}},
      {"pip",
       {"Coach Pip", Hex(0xF1C27D), Hex(0x8D5524), Hex(0x06D6A0), Hex(0x073B4C), Hex(0xFFFFFF), Hex(0xFFD166), 3, 4,
        1.05, false}},
      {"mira",
       {"Mira", Hex(0xFFDBAC), Hex(0xFF8FAB), Hex(0x8ECAE6), Hex(0x219EBC), Hex(0xFB8500), Hex(0xFFFFFF), 5, 0, 0.95,
        false}},
      {"kato",
       {"Kato", Hex(0xE0AC69), Hex(0x00F5D4), Hex(0x1B1B3A), Hex(0x3A0CA3), Hex(0xF72585), Hex(0x00F5D4), 0, 2, 1.0,
        false}},
      {"linh",
       {"Linh", Hex(0xF3D2B3), Hex(0x1D1A2F), Hex(0xE63946), Hex(0xF1FAEE), Hex(0x1D3557), Hex(0xFFD700), 1, 0, 0.9,
        false}},
      {"rexa",
       {"Rexa", Hex(0xA8DADC), Hex(0x9D0208), Hex(0x6C757D), Hex(0x343A40), Hex(0x212529), Hex(0xFFBA08), 4, 3, 1.25,
        false}},
      {"bao",
       {"Bảo", Hex(0xD4A373), Hex(0x283618), Hex(0x00B4D8), Hex(0xFEFAE0), Hex(0x023E8A), Hex(0xFFFFFF), 3, 0, 1.1,
        false}},
      {"juno",
       {"Juno", Hex(0xFFE5D9), Hex(0xFFB5E8), Hex(0xB28DFF), Hex(0xFF9CEE), Hex(0xFFFFFF), Hex(0xFFF5BA), 2, 1, 0.95,
        false}},
      {"tuan",
       {"Tuấn", Hex(0xC68642), Hex(0x111111), Hex(0xF3722C), Hex(0x277DA1), Hex(0x111111), Hex(0xF9C74F), 0, 2, 1.1,
        false}},
      {"vela",
       {"Vela", Hex(0xEDE0D4), Hex(0xF8F9FA), Hex(0x4361EE), Hex(0x3F37C9), Hex(0xCDB4DB), Hex(0xFFD166), 1, 3, 0.9,
        false}},
  };
  return looks;
}

enum class Pose { Idle, Left, Down, Up, Right };

// One singer frame (256 x 320, feet at the bottom centre).
void DrawSinger(cairo_t* cr, const Look& k, Pose pose, double bob, double shake, bool miss, bool singing) {
  // Parts are painted from back to front: shadow, legs, arms, microphone, shirt, hair behind the
  // head, head, hair on top, face, accessory. Moving a block changes what covers what. Shake
  // shifts the whole figure sideways, while the floor line stays put.
  const double cx = 128 + shake, floor = 312;
  double lean = pose == Pose::Left ? -14 : pose == Pose::Right ? 14 : 0;
  // y grows downwards, so a positive squat lowers the body and a negative one stretches it.
  double squat = pose == Pose::Down ? 22 : pose == Pose::Up ? -10 : 0;
  squat += bob;
  double bw = 78 * k.width;
  // The hip takes half of the squat and the shoulder the other half on top, so the torso is
  // squeezed as well as lowered. Idle with no bob gives hip 234, shoulder 142 and head 96;
  // Pose::Down gives 245, 164 and 126. The feet hang on the floor and do not move.
  double hipY = floor - 78 + squat * 0.5;
  double shoulderY = hipY - 92 + squat * 0.5;
  double headY = shoulderY - 46 + (pose == Pose::Down ? 8 : 0);
  double headX = cx + lean * 1.4;
  // Shadow.
  cairo_save(cr);
  cairo_translate(cr, cx, floor - 2);
  cairo_scale(cr, 1, 0.22);
  Circle(cr, 0, 0, 70);
  // The path was built under the flattened scale and keeps that shape after the restore: an
  // ellipse of 70 by 15.4.
  cairo_restore(cr);
  Fill(cr, {0, 0, 0}, 0.25);
  cairo_fill(cr);
  // Legs.
  for (int side : {-1, 1}) {
    double lx = cx + side * bw * 0.24 + lean * 0.3;
    double spread = pose == Pose::Down ? side * 10 : 0;
    // The leg ends at floor - 14 whatever the hip does, which is behind the shoe that starts at
    // floor - 22, so a squat only shortens it.
    RoundRect(cr, lx - 14 + spread, hipY - 6, 28, floor - hipY - 8, 10);
    FillStroke(cr, k.pants);
    RoundRect(cr, lx - 20 + spread + side * 4, floor - 22, 40, 20, 9);
    FillStroke(cr, k.shoes);
  }
  // Arms behind the body for the pose.
  auto arm = [&](int side, double ex, double ey) {
    // From the shoulder to a hand at (ex, ey). The same line is stroked twice, 26 wide in the
    // outline colour and 18 wide in the shirt colour, which leaves a dark rim of 4 on either side.
    // The round cap set here stays on for later strokes of this figure, such as the mouth and
    // antenna.
    double sx = cx + lean + side * bw * 0.5, sy = shoulderY + 14;
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_move_to(cr, sx, sy);
    cairo_line_to(cr, ex, ey);
    cairo_set_line_width(cr, 26);
    Fill(cr, {0.08, 0.06, 0.12});
    cairo_stroke_preserve(cr);
    cairo_set_line_width(cr, 18);
    Fill(cr, k.shirt);
    cairo_stroke(cr);
    Circle(cr, ex, ey, 12);
    FillStroke(cr, k.skin, 3.5);
  };
  double lx, ly, rx, ry;
  // Picks where the hands go; the arms follow from that. Each pose has to set all four values.
  // Idle uses the default branch, where the left hand moves a little with the bob.
  switch (pose) {
    case Pose::Left:
      lx = cx - 112;
      ly = shoulderY + 6;
      rx = cx + 20;
      ry = shoulderY + 40;
      break;
    case Pose::Right:
      lx = cx - 20;
      ly = shoulderY + 40;
      rx = cx + 112;
      ry = shoulderY + 6;
      break;
    case Pose::Up:
      lx = cx - 56;
      ly = shoulderY - 78;
      rx = cx + 40;
      ry = shoulderY + 30;
      break;
    case Pose::Down:
      lx = cx - 70;
      ly = hipY + 10;
      rx = cx + 70;
      ry = hipY + 10;
      break;
    default:
      lx = cx - bw * 0.62;
      ly = hipY - 6 + bob;
      rx = cx + bw * 0.4;
      ry = shoulderY + 36;
      break;
  }
  // Runs after the switch so that it replaces the hands of any pose. Lean, squat and the way the
  // face looks still tell the four misses apart.
  if (miss) {
    lx = cx - bw * 0.7;
    ly = shoulderY - 24;
    rx = cx + bw * 0.7;
    ry = shoulderY - 24;
  }
  // Drawn before the shirt, which hides the shoulder ends. In Pose::Left at width 1 the shirt
  // spans cx - 53 to cx + 25, so it also covers most of the right hand at cx + 20.
  arm(-1, lx, ly);
  arm(1, rx, ry);
  // Microphone in the right hand.
  RoundRect(cr, rx - 5, ry - 34, 10, 30, 4);
  FillStroke(cr, {0.25, 0.25, 0.3}, 3);
  Circle(cr, rx, ry - 38, 10);
  FillStroke(cr, {0.75, 0.75, 0.8}, 3);
  // Body.
  RoundRect(cr, cx + lean - bw / 2, shoulderY, bw, hipY - shoulderY + 10, 26);
  FillStroke(cr, k.shirt);
  // A stripe of the accent colour across the shirt.
  RoundRect(cr, cx + lean - bw / 2 + 8, shoulderY + 40, bw - 16, 12, 6);
  Fill(cr, k.accent, 0.9);
  cairo_fill(cr);
  // Head.
  double hr = 40;
  // Styles 1 and 5 differ only in length, 106 against 74 units. These shapes must come before the
  // head circle, or the hair would cover the face; both styles get their front hair from the
  // default branch further down.
  if (k.hairStyle == 1 || k.hairStyle == 5) {  // long hair behind the head
    RoundRect(cr, headX - hr - 6, headY - hr + 4, 2 * hr + 12, k.hairStyle == 1 ? 2 * hr + 26 : 2 * hr - 6, 22);
    FillStroke(cr, k.hair);
  }
  if (k.hairStyle == 2) {
    Circle(cr, headX, headY - hr - 12, 20);
    FillStroke(cr, k.hair);
  }
  Circle(cr, headX, headY, hr);
  FillStroke(cr, k.skin);
  // Hair on top.
  cairo_new_path(cr);
  switch (k.hairStyle) {
    case 0:  // spikes
      cairo_move_to(cr, headX - hr - 2, headY - 4);
      for (int i = 0; i <= 5; ++i) {
        // Six steps from pi to 2 pi run over the top of the head, as y points down. Each adds a
        // tip at radius 60, turned back by 0.3 radians, and then a notch at radius 38, just inside
        // the head's edge so that no skin shows between hair and head.
        double a = kPi + i * kPi / 5;
        cairo_line_to(cr, headX + std::cos(a - 0.3) * (hr + 20), headY + std::sin(a - 0.3) * (hr + 20));
        cairo_line_to(cr, headX + std::cos(a) * (hr - 2), headY + std::sin(a) * (hr - 2));
      }
      cairo_close_path(cr);
      FillStroke(cr, k.hair);
      break;
    case 3:  // cap
      // The upper half circle is the crown. The brim below it starts near the middle and reaches
      // headX + 64, well past the head's radius of 40, so the cap points to the right.
      cairo_arc(cr, headX, headY - 6, hr + 2, kPi, 2 * kPi);
      cairo_close_path(cr);
      FillStroke(cr, k.hair);
      RoundRect(cr, headX - 6, headY - 14, hr + 30, 12, 6);
      FillStroke(cr, k.hair);
      break;
    case 4:  // mohawk
      cairo_move_to(cr, headX - 12, headY - hr + 4);
      cairo_line_to(cr, headX - 6, headY - hr - 34);
      cairo_line_to(cr, headX + 8, headY - hr - 24);
      cairo_line_to(cr, headX + 14, headY - hr + 4);
      cairo_close_path(cr);
      FillStroke(cr, k.hair);
      break;
    default:  // fringe
      // Shared by long hair, bun and bob: an arc over the top, closed by a curve that sweeps
      // across the forehead.
      cairo_arc(cr, headX, headY - 4, hr + 1, kPi * 1.02, kPi * 1.98);
      cairo_curve_to(cr, headX + 10, headY - 24, headX - 20, headY - 10, headX - hr, headY - 6);
      cairo_close_path(cr);
      FillStroke(cr, k.hair);
      break;
  }
  // Face: eyes look the way of the pose.
  double look = pose == Pose::Left ? -7 : pose == Pose::Right ? 7 : 0;
  double lookY = pose == Pose::Up ? -6 : pose == Pose::Down ? 5 : 0;
  for (int side : {-1, 1}) {
    double ex = headX + side * 15 + look, ey = headY + 2 + lookY;
    if (miss) {
      cairo_move_to(cr, ex - 7, ey - 7);
      cairo_line_to(cr, ex + 7, ey + 7);
      cairo_move_to(cr, ex + 7, ey - 7);
      cairo_line_to(cr, ex - 7, ey + 7);
      cairo_set_line_width(cr, 4);
      Fill(cr, {0.08, 0.06, 0.12});
      cairo_stroke(cr);
    } else {
      Circle(cr, ex, ey, 8);
      FillStroke(cr, {1, 1, 1}, 3);
      // The pupil moves a further 30% of the shift within the white: 7 units sideways add 2.1
      // more.
      Circle(cr, ex + look * 0.3, ey + lookY * 0.3, 4);
      Fill(cr, {0.08, 0.06, 0.12});
      cairo_fill(cr);
    }
  }
  if (k.accessory == 2) {  // glasses
    for (int side : {-1, 1}) {
      RoundRect(cr, headX + side * 15 + look - 13, headY - 8 + lookY, 26, 18, 6);
      cairo_set_line_width(cr, 4);
      Fill(cr, {0.08, 0.06, 0.12});
      // Stroked without a fill, so the eyes painted before remain visible.
      cairo_stroke(cr);
    }
  }
  // Mouth: open and round while singing, a frown on a miss.
  double my = headY + 22 + lookY * 0.5;
  if (miss) {
    // With y pointing down, angles between pi and 2 pi lie on the upper side of the circle, so
    // this arc bends into a frown. The closed smile further down uses angles below pi. Their
    // centres are moved by +8 and -6 to keep both mouths at about the same height.
    cairo_arc(cr, headX + look, my + 8, 10, 1.15 * kPi, 1.85 * kPi);
    cairo_set_line_width(cr, 4);
    Fill(cr, {0.08, 0.06, 0.12});
    cairo_stroke(cr);
    // A drop of sweat.
    cairo_move_to(cr, headX + hr - 4, headY - 20);
    cairo_curve_to(cr, headX + hr + 8, headY - 4, headX + hr + 2, headY + 4, headX + hr - 4, headY + 2);
    cairo_close_path(cr);
    FillStroke(cr, Hex(0x8ED1FC), 2.5);
  } else if (singing) {
    cairo_save(cr);
    cairo_translate(cr, headX + look, my);
    cairo_scale(cr, 1, pose == Pose::Up ? 1.3 : 1.0);
    Circle(cr, 0, 0, 9);
    // Restored before the outline is stroked: the pen is shaped by the transform in force at that
    // time and would otherwise be stretched by 1.3 along with the mouth.
    cairo_restore(cr);
    FillStroke(cr, Hex(0x7A1C2E), 3);
  } else {
    cairo_arc(cr, headX + look, my - 6, 10, 0.15 * kPi, 0.85 * kPi);
    cairo_set_line_width(cr, 4);
    Fill(cr, {0.08, 0.06, 0.12});
    cairo_stroke(cr);
  }
  // These come after the hair so that band and antenna lie over it. They follow the head and
  // ignore the look, unlike the glasses.
  if (k.accessory == 1) {  // headphones
    cairo_arc(cr, headX, headY, hr + 6, 1.05 * kPi, 1.95 * kPi);
    cairo_set_line_width(cr, 8);
    Fill(cr, k.accent);
    cairo_stroke(cr);
    for (int side : {-1, 1}) {
      RoundRect(cr, headX + side * (hr + 2) - 10, headY - 14, 20, 30, 8);
      FillStroke(cr, k.accent, 3.5);
    }
  } else if (k.accessory == 3) {  // antenna
    cairo_move_to(cr, headX + 14, headY - hr + 2);
    cairo_line_to(cr, headX + 26, headY - hr - 26);
    cairo_set_line_width(cr, 4);
    Fill(cr, {0.08, 0.06, 0.12});
    cairo_stroke(cr);
    Circle(cr, headX + 26, headY - hr - 30, 8);
    FillStroke(cr, k.accent, 3);
  } else if (k.accessory == 4) {  // whistle on a cord
    // Placed by the torso's lean and not by the head, since the cord hangs from the shoulders.
    cairo_move_to(cr, cx + lean - 16, shoulderY + 2);
    cairo_line_to(cr, cx + lean, shoulderY + 30);
    cairo_line_to(cr, cx + lean + 16, shoulderY + 2);
    cairo_set_line_width(cr, 3);
    Fill(cr, {0.08, 0.06, 0.12});
    cairo_stroke(cr);
    RoundRect(cr, cx + lean - 9, shoulderY + 26, 18, 12, 4);
    FillStroke(cr, k.accent, 3);
  }
}

void DrawHead(cairo_t* cr, const Look& k, bool die) {
  // Reuse the singer drawing, framed on the head.
  cairo_save(cr);
  // Brings the idle head, at about (128, 96) in the singer frame, to the middle of a 150 by 150
  // picture: 128 * 1.1 + 75 - 140.8 = 75 across and 96 * 1.1 + 80 - 104.5 = 81 down. Changing the
  // idle proportions in DrawSinger moves the face here too.
  cairo_translate(cr, 75 - 128 * 1.1, 80 - 95 * 1.1);
  cairo_scale(cr, 1.1, 1.1);
  DrawSinger(cr, k, Pose::Idle, 0, 0, die, false);
  cairo_restore(cr);
  if (die) {
    // ATOP tints only where something is already painted, so the transparent surroundings of the
    // head stay clear. The operator is set back to OVER because later drawing on the same context
    // would inherit it. The tint equals the colorChangeWhenMiss value 85, 40, 193 written by
    // CmdChar.
    cairo_set_operator(cr, CAIRO_OPERATOR_ATOP);
    Fill(cr, Hex(0x5528C1), 0.35);
    cairo_paint(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
  }
}

// The record of the singer's songs, shown on the song rows: grooves, a label
// in the singer's colour and the singer's face on it.
void SaveDisc(const std::string& id, const Look& k, const fs::path& assets) {
  const int S = 256;
  const double c = S / 2.0;
  Png(assets / "discs" / (id + ".png"), S, S, [&](cairo_t* cr) {
    // Radius 124 plus half the line of 4 reaches 126, just inside the half size of 128.
    Circle(cr, c, c, 124);
    FillStroke(cr, Hex(0x16141F), 4);
    // Six rings, at 64, 73, 82, 91, 100 and 109, between the label's edge at 58 and the rim.
    for (double r = 64; r < 118; r += 9) {
      Circle(cr, c, c, r);
      cairo_set_line_width(cr, 1.5);
      Fill(cr, {1, 1, 1}, 0.08);
      cairo_stroke(cr);
    }
    // A gleam across the grooves shows the record turning.
    cairo_move_to(cr, c, c);
    // The move to the centre turns the arc into a wedge, lying just left of the top since negative
    // angles point up.
    cairo_arc(cr, c, c, 118, -2.3, -1.7);
    cairo_close_path(cr);
    Fill(cr, {1, 1, 1}, 0.12);
    cairo_fill(cr);
    Circle(cr, c, c, 58);
    FillStroke(cr, k.accent, 3);
    // The clip is narrower than the label by 2 units, which keeps the label's edge visible and
    // cuts off the shoulders. The 150-unit head picture is scaled to 100 and offset by 50 and 52,
    // which puts the face on the disc's centre.
    cairo_save(cr);
    Circle(cr, c, c, 56);
    cairo_clip(cr);
    cairo_translate(cr, c - 50, c - 52);
    cairo_scale(cr, 100.0 / 150, 100.0 / 150);
    DrawHead(cr, k, false);
    cairo_restore(cr);
  });
}

int CmdChar(const std::string& id, const fs::path& assets) {
  auto it = Looks().find(id);
  // An id without a look ends the job here, before any file is written.
  if (it == Looks().end()) throw std::runtime_error("no look for singer " + id);
  const Look& k = it->second;
  const int fw = 256, fh = 320;
  std::vector<Frame> frames;
  // Builds both the sheet's frame names and the names listed in the clips, so the two cannot drift
  // apart: ("singLeft", 1) gives "singLeft0001".
  auto name = [](const std::string& b, int i) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%s%04d", b.c_str(), i);
    return std::string(buf);
  };
  // The body sinks by 6 and 10 units and comes back through 4, which leads on to 0 when the clip
  // starts again.
  const double bobs[] = {0, 6, 10, 4};
  for (int i = 0; i < 4; ++i)
    frames.push_back(
        {name("idle", i), [&k, b = bobs[i]](cairo_t* cr) { DrawSinger(cr, k, Pose::Idle, b, 0, false, false); }});
  // The order left, down, up, right is the lane number. The position here becomes the digit in
  // "Sing0" to "Sing3", and singLongClip below and Arrow use the same order, so a change has to be
  // made in all of them.
  const std::pair<const char*, Pose> dirs[] = {
      {"Left", Pose::Left}, {"Down", Pose::Down}, {"Up", Pose::Up}, {"Right", Pose::Right}};
  for (auto [n, p] : dirs) {
    std::string lower = n;
    lower[0] = static_cast<char>(std::tolower(lower[0]));
    frames.push_back(
        {name("sing" + std::string(n), 0), [&k, p](cairo_t* cr) { DrawSinger(cr, k, p, -4, 0, false, true); }});
    frames.push_back(
        {name("sing" + std::string(n), 1), [&k, p](cairo_t* cr) { DrawSinger(cr, k, p, 0, 0, false, true); }});
  }
  for (auto [n, p] : dirs) {
    // The two hold frames differ only in shaking the singer 3 units to the left and right.
    frames.push_back(
        {name("hold" + std::string(n), 0), [&k, p](cairo_t* cr) { DrawSinger(cr, k, p, -2, -3, false, true); }});
    frames.push_back(
        {name("hold" + std::string(n), 1), [&k, p](cairo_t* cr) { DrawSinger(cr, k, p, -2, 3, false, true); }});
  }
  for (auto [n, p] : dirs)
    frames.push_back(
        {name("miss" + std::string(n), 0), [&k, p](cairo_t* cr) { DrawSinger(cr, k, p, 4, 0, true, false); }});
  WriteSheet(assets, "chars/" + id + "-atlas", fw, fh, frames);

  // Animator controller.
  Json params = Json::array(
      {{{"name", "Idle"}, {"type", "trigger"}}, {{"name", "IdleSpeed"}, {"type", "float"}, {"default", 1}}});
  Json clips = Json::object();
  Json states = Json::array();
  Json transitions = Json::array();
  // Four frames at 12 a second last a third of a second. The clip does not loop, so the singer
  // rests on the last frame until the next Idle trigger.
  clips["idle"] = {{"frames", {"idle0000", "idle0001", "idle0002", "idle0003"}}, {"fps", 12}, {"loop", false}};
  states.push_back(
      {{"name", "idle"}, {"clip", "idle"}, {"speed", 1}, {"speedParameter", "IdleSpeed"}, {"events", Json::array()}});
  // Every beat restarts the bob; a pose first finishes its clip.
  transitions.push_back({{"from", "idle"},
                         {"to", "idle"},
                         {"conditions", {{{"param", "Idle"}, {"mode", "trigger"}}}},
                         {"hasExitTime", false},
                         {"exitTime", 1.0}});
  // Gives each lane its own set of triggers, clips, states and transitions, told apart by digit
  // for parameters and by direction for clips.
  for (int i = 0; i < 4; ++i) {
    std::string n = dirs[i].first;
    std::string d = std::to_string(i);
    for (const char* p : {"Sing", "SingLongStart", "SingLongEnd", "MissNote"})
      params.push_back({{"name", p + d}, {"type", "trigger"}});
    params.push_back({{"name", "SingLongSpeed" + d}, {"type", "float"}, {"default", 1}});
    clips["sing" + n] = {{"frames", {name("sing" + n, 0), name("sing" + n, 1)}}, {"fps", 12}, {"loop", false}};
    clips["hold" + n] = {{"frames", {name("hold" + n, 0), name("hold" + n, 1)}}, {"fps", 16}, {"loop", true}};
    clips["miss" + n] = {{"frames", {name("miss" + n, 0)}}, {"fps", 6}, {"loop", false}};
    states.push_back({{"name", "sing" + n}, {"clip", "sing" + n}, {"speed", 1}, {"events", Json::array()}});
    states.push_back({{"name", "hold" + n},
                      {"clip", "hold" + n},
                      {"speed", 1},
                      {"speedParameter", "SingLongSpeed" + d},
                      {"events", Json::array()}});
    states.push_back({{"name", "miss" + n}, {"clip", "miss" + n}, {"speed", 1}, {"events", Json::array()}});
    auto tr = [&](const std::string& from, const std::string& to, const std::string& param, bool exit) {
      transitions.push_back({{"from", from},
                             {"to", to},
                             {"conditions", {{{"param", param}, {"mode", "trigger"}}}},
                             {"hasExitTime", exit},
                             {"exitTime", 1.0}});
    };
    // Entries from "any" have no exit time, so a new note cuts into whatever is playing. The way
    // back to idle waits for the end of the clip, so a beat does not cut a pose short. A hold has
    // no transition to idle: it loops through the beats until SingLongEnd leads into the normal
    // pose, or another note takes over.
    tr("any", "sing" + n, "Sing" + d, false);
    tr("any", "hold" + n, "SingLongStart" + d, false);
    tr("hold" + n, "sing" + n, "SingLongEnd" + d, false);
    tr("any", "miss" + n, "MissNote" + d, false);
    tr("sing" + n, "idle", "Idle", true);
    tr("miss" + n, "idle", "Idle", true);
  }
  // Json is the ordered variant, so keys are written in the order given here and a rebuilt file
  // differs from the last one only where its content does.
  Json anim = {{"name", id},
               {"atlas", "chars/" + id + "-atlas"},
               {"pivot", {0.5, 0.0}},
               {"pixelsPerUnit", 100},
               {"parameters", params},
               {"defaultState", "idle"},
               {"clips", clips},
               {"states", states},
               {"transitions", transitions}};
  SaveText(assets / "chars" / (id + "-anim.json"), anim.dump(1) + "\n");

  Json singer = {{"id", id},
                 {"name", k.name},
                 {"controller", "chars/" + id + "-anim"},
                 {"atlas", "chars/" + id + "-atlas"},
                 {"pixelsPerUnit", 100},
                 {"pivot", {0.5, 0.0}},
                 {"icon", "icons/" + id},
                 {"iconDie", "icons/" + id + "-die"},
                 {"idleClip", "idle"},
                 {"singLongClip", {"holdLeft", "holdDown", "holdUp", "holdRight"}},
                 {"idleSpeedScale", 1.0},
                 {"offsetShowCam", 1.0},
                 {"foot", {0.0, 0.0}},
                 {"focus", {0.0, 1.7}},
                 {"isPlayerSidePrefab", k.playerSide},
                 {"characterSelectionScale", 1.0},
                 {"colorChangeWhenMiss", {85, 40, 193, 255}}};
  SaveText(assets / "chars" / (id + ".json"), singer.dump(1) + "\n");

  for (bool die : {false, true}) {
    // The size of 150 goes with the offsets in DrawHead.
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 150, 150);
    cairo_t* cr = cairo_create(s);
    DrawHead(cr, k, die);
    cairo_destroy(cr);
    Save(s, assets / "icons" / (id + (die ? "-die.png" : ".png")));
    cairo_surface_destroy(s);
  }
  SaveDisc(id, k, assets);
  return 0;
}

// ---------------------------------------------------------------- stages

void Buildings(cairo_t* cr, Rng& rng, double base, double minH, double maxH, Rgb c, bool lit, Rgb light) {
  // Starts left of the picture and runs past its width of 1100, so the row has no bare end on
  // either side.
  double x = -20;
  while (x < 1120) {
    double w = rng.Range(70, 150), h = rng.Range(minH, maxH);
    cairo_rectangle(cr, x, base - h, w, h + 4);
    FillStroke(cr, c, 4);
    if (lit) {
      // Windows sit on a grid of 26 by 34 units and 45% of them are lit. Each spot takes a draw,
      // so a change to the grid also changes the buildings after it.
      for (double wy = base - h + 18; wy < base - 20; wy += 34)
        for (double wx = x + 12; wx < x + w - 20; wx += 26)
          if (rng.Unit() < 0.45) {
            cairo_rectangle(cr, wx, wy, 12, 16);
            Fill(cr, light, 0.9);
            cairo_fill(cr);
          }
    }
    // From an overlap of 10 units to a gap of 12.
    x += w + rng.Range(-10, 12);
  }
}

void Sky(cairo_t* cr, Rgb top, Rgb bottom, double h) {
  cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, h);
  cairo_pattern_add_color_stop_rgb(g, 0, top.r, top.g, top.b);
  cairo_pattern_add_color_stop_rgb(g, 1, bottom.r, bottom.g, bottom.b);
  cairo_set_source(cr, g);
  // Paint covers the whole surface, not just the height h: a linear gradient carries its last
  // colour on beyond its end. Scenery and floor are therefore drawn afterwards.
  cairo_paint(cr);
  // The context holds its own reference to the pattern, so only the local one is given up.
  cairo_pattern_destroy(g);
}

// The string lights of a stage whose art has depth: strings of bulbs hung
// between posts above the singers, nearer the viewer than the skyline (the
// match moves this layer further than the backdrop when it pans). Wider than
// the backdrop, so a pan never shows its end.
void StageLights(const std::string& songId, const std::string& style, const fs::path& assets) {
  // A seed of its own keeps the lights apart from the backdrop: a change to the draws of one
  // leaves the other as it was.
  Rng rng(Hash(songId + "-lights"));
  // Drawn at half size and shown at twice its scale: flat shapes stay sharp
  // enough, and the picture stays small in the week packs.
  const int W = 800, H = 100;
  Png(assets / "maps" / (songId + "-lights.png"), W, H, [&](cairo_t* cr) {
    std::vector<Rgb> bulbs;
    if (style == "synth" || style == "chip")
      bulbs = {Hex(0xF72585), Hex(0x00F5D4), Hex(0xFEE440), Hex(0x9B5DE5)};
    else if (style == "ballad")
      bulbs = {Hex(0xFFD166), Hex(0xE63946), Hex(0xFFB4A2)};
    else
      bulbs = {Hex(0xFFE8A3), Hex(0xFFFFFF), Hex(0xF4A261)};
    const double span = 160, top = 12;
    // The first string begins up to 60 units outside the left edge, so the posts do not line up
    // from song to song.
    for (double x0 = -rng.Range(0, 60); x0 < W; x0 += span) {
      double sag = rng.Range(30, 48), x1 = x0 + span;
      // The wire: a parabola between two fixing points.
      auto wireY = [&](double x) {
        // u runs from 0 to 1 along the string, and 4u(1 - u) is 0 at both ends and 1 in the
        // middle. Neighbouring strings therefore meet at height 12, and the largest sag of 48
        // hangs down to 60, which leaves room for bulb and glow within the 100 units.
        double u = (x - x0) / span;
        return top + 4 * sag * u * (1 - u);
      };
      cairo_move_to(cr, x0, wireY(x0));
      for (double x = x0; x <= x1; x += 4) cairo_line_to(cr, x, wireY(x));
      cairo_set_line_width(cr, 2);
      Fill(cr, Hex(0x14101E), 0.95);
      cairo_stroke(cr);
      // Eight bulbs on a string, at 12, 32 and so on up to 152 of its 160 units, clear of the
      // fixing points.
      for (double x = x0 + 12; x < x1 - 6; x += 20) {
        double y = wireY(x);
        // Taking 0.001 off the upper end keeps the truncated index inside the list: with four
        // colours it is 0 to 3.
        Rgb c = bulbs[static_cast<size_t>(rng.Range(0, static_cast<double>(bulbs.size()) - 0.001))];
        // A flat glow, the cap, then the bulb.
        Circle(cr, x, y + 11, 13);
        Fill(cr, c, 0.22);
        cairo_fill(cr);
        cairo_rectangle(cr, x - 2.5, y, 5, 4.5);
        FillStroke(cr, Hex(0x2B2D42), 1);
        Circle(cr, x, y + 10, 5);
        FillStroke(cr, c, 1.25);
      }
    }
  });
}

int CmdStage(const std::string& songId, const Json& catalogue, const fs::path& assets) {
  // An id that is not in the catalogue still gets a picture, in the pop style and without lights.
  std::string style = "pop";
  bool lights = false;
  for (const auto& s : catalogue.at("songs"))
    if (s.at("id") == songId) {
      style = s.at("style");
      lights = s.contains("stage") && s.at("stage").value("parallax", false);
    }
  if (lights) StageLights(songId, style, assets);
  Rng rng(Hash(songId));
  const int W = 1100, H = 1500;
  const double floorY = 880;  // where the singers stand
  cairo_surface_t* surf = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, W, H);
  cairo_t* cr = cairo_create(surf);
  double hueShift = rng.Range(-0.12, 0.12);
  // Only the positive half has an effect: a draw of 0.12 mixes in 12% white, while anything at or
  // below 0 leaves the colour as it is. It lightens the lower sky colour and does not turn its
  // hue.
  auto shade = [&](std::uint32_t v) { return Mix(Hex(v), {1, 1, 1}, std::max(0.0, hueShift)); };
  Rgb floorC = Hex(0x3D3D5C);
  // Each branch paints the sky first and its scenery over it, then chooses the floor colour. They
  // share one generator, so the draws before the branch affect all styles.
  if (style == "synth" || style == "chip") {
    Sky(cr, Hex(0x10002B), shade(0x5A189A), floorY);
    Circle(cr, 550 + rng.Range(-200, 200), 330, 150);
    Fill(cr, Hex(0xFF5D8F));
    cairo_fill(cr);
    // Five bars in the upper sky colour, 8 to 16 units high and 28 apart, cut the sun into stripes
    // that thicken towards its lower edge.
    for (int i = 0; i < 5; ++i) {
      cairo_rectangle(cr, 0, 300 + i * 28, W, 8 + i * 2);
      Fill(cr, Hex(0x10002B), 0.8);
      cairo_fill(cr);
    }
    Buildings(cr, rng, floorY, 200, 520, Hex(0x240046), true, style == "chip" ? Hex(0x00F5D4) : Hex(0xF72585));
    floorC = Hex(0x1B0036);
  } else if (style == "ballad") {
    Sky(cr, Hex(0x0B132B), shade(0x3A506B), floorY);
    Buildings(cr, rng, floorY, 260, 560, Hex(0x1C2541), true, Hex(0xFFD166));
    for (int i = 0; i < 220; ++i) {  // rain
      // Spread over the full height; the part below the singers' line is hidden by the floor
      // painted later.
      double x = rng.Range(0, W), y = rng.Range(0, H);
      cairo_move_to(cr, x, y);
      cairo_line_to(cr, x - 8, y + 34);
      cairo_set_line_width(cr, 2.5);
      Fill(cr, Hex(0xA9D6E5), 0.5);
      cairo_stroke(cr);
    }
    for (int i = 0; i < 5; ++i) {  // lanterns on a string
      double x = 120 + i * 215;
      Circle(cr, x, 170 + (i % 2) * 26, 30);
      FillStroke(cr, Hex(0xE63946));
    }
    floorC = Hex(0x2B2D42);
  } else if (style == "rock") {
    Sky(cr, Hex(0x370617), shade(0xE85D04), floorY);
    for (int i = 0; i < 7; ++i) {  // scrap heaps
      double x = rng.Range(0, W), w = rng.Range(180, 360), h = rng.Range(120, 300);
      cairo_move_to(cr, x - w / 2, floorY);
      cairo_line_to(cr, x - w * 0.1, floorY - h);
      cairo_line_to(cr, x + w * 0.2, floorY - h * 0.8);
      cairo_line_to(cr, x + w / 2, floorY);
      cairo_close_path(cr);
      FillStroke(cr, Mix(Hex(0x6A040F), Hex(0x495057), rng.Unit()));
    }
    floorC = Hex(0x403D39);
  } else if (style == "dance") {
    Sky(cr, Hex(0x023E8A), shade(0xFFB703), floorY - 120);
    // The centre lies at floorY - 150 = 730, exactly where the sea begins, so the sea covers the
    // lower half and leaves a setting sun.
    Circle(cr, 550, floorY - 150, 120);
    Fill(cr, Hex(0xFB8500));
    cairo_fill(cr);
    cairo_rectangle(cr, 0, floorY - 150, W, 150);
    FillStroke(cr, Hex(0x0077B6), 4);
    for (int i = 0; i < 6; ++i) {
      cairo_move_to(cr, rng.Range(0, W), floorY - rng.Range(20, 130));
      cairo_rel_line_to(cr, rng.Range(60, 160), 0);
      cairo_set_line_width(cr, 5);
      Fill(cr, Hex(0x90E0EF), 0.8);
      cairo_stroke(cr);
    }
    floorC = Hex(0xE9C46A);
  } else if (style == "funk") {
    Sky(cr, Hex(0xFFC8DD), shade(0xCDB4DB), floorY);
    for (int i = 0; i < 12; ++i) {
      // Slanted stripes, 55 wide and 110 apart, that drift 300 units to the right on their way
      // down to the floor.
      cairo_move_to(cr, i * 110 - 200, 0);
      cairo_rel_line_to(cr, 55, 0);
      cairo_rel_line_to(cr, 300, floorY);
      cairo_rel_line_to(cr, -55, 0);
      cairo_close_path(cr);
      Fill(cr, Hex(0xFFAFCC), 0.7);
      cairo_fill(cr);
    }
    for (int i = 0; i < 8; ++i) {
      Circle(cr, rng.Range(0, W), rng.Range(80, floorY - 200), rng.Range(30, 70));
      FillStroke(cr, Mix(Hex(0xA2D2FF), Hex(0xFFFFFF), rng.Unit() * 0.5));
    }
    floorC = Hex(0xB5838D);
  } else if (style == "lofi") {
    Sky(cr, Hex(0xF4A261), shade(0xE76F51), floorY);
    Buildings(cr, rng, floorY, 120, 360, Hex(0x6D597A), true, Hex(0xFFE8A3));
    floorC = Hex(0x355070);
  } else {  // pop: a sunny park stage
    Sky(cr, Hex(0x48CAE4), shade(0xCAF0F8), floorY);
    for (int i = 0; i < 4; ++i) {
      double x = rng.Range(60, W - 60), y = rng.Range(100, 420);
      // Three circles in one path, the middle one raised by 22, painted with a single call as one
      // cloud.
      for (int j = 0; j < 3; ++j) Circle(cr, x + j * 46 - 46, y + (j == 1 ? -22 : 0), 42);
      FillStroke(cr, {1, 1, 1});
    }
    for (int i = 0; i < 6; ++i) {
      double x = i * 210 + rng.Range(-30, 30);
      Circle(cr, x, floorY - 120, 110);
      FillStroke(cr, Hex(0x52B788));
    }
    floorC = Hex(0x2D6A4F);
  }
  // The stage the singers stand on, with speakers.
  cairo_rectangle(cr, -10, floorY, W + 20, H - floorY + 10);
  // Painted after the scenery to cover whatever reaches below floorY. The rectangle is wider than
  // the picture by 10 on both sides, which keeps its side outlines out of view.
  FillStroke(cr, floorC, 5);
  for (double y = floorY + 40; y < H; y += 60) {
    cairo_move_to(cr, 0, y);
    cairo_line_to(cr, W, y);
    cairo_set_line_width(cr, 3);
    Fill(cr, {0, 0, 0}, 0.2);
    cairo_stroke(cr);
  }
  for (int side : {-1, 1}) {
    // Places the two speakers at 80 and 1020, the same distance from the centre line at 550.
    double x = 550 + side * 470;
    RoundRect(cr, x - 70, floorY - 190, 140, 200, 12);
    FillStroke(cr, Hex(0x22223B));
    for (double y : {floorY - 130, floorY - 50}) {
      Circle(cr, x, y, 34);
      FillStroke(cr, Hex(0x4A4E69));
      Circle(cr, x, y, 12);
      FillStroke(cr, Hex(0x9A8C98), 3);
    }
  }
  // The partner's perch in the middle.
  RoundRect(cr, 430, floorY - 110, 240, 110, 14);
  FillStroke(cr, Hex(0x22223B));
  cairo_destroy(cr);
  Save(surf, assets / "maps" / (songId + "-bg.png"));
  cairo_surface_destroy(surf);
  return 0;
}

// ---------------------------------------------------------------- notes

void Arrow(cairo_t* cr, double cx, double cy, double size, int lane) {
  // The arrow points left, then is turned for its lane (left, down, up, right).
  const double angle[] = {0, -kPi / 2, kPi / 2, kPi};
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  // The lane must be 0 to 3. With y pointing down a positive angle turns clockwise on screen, so
  // lane 1 turns the left arrow by -90 degrees to point down and lane 2 by +90 degrees to point
  // up.
  cairo_rotate(cr, angle[lane]);
  double s = size / 2;
  cairo_new_path(cr);
  cairo_move_to(cr, -s, 0);
  cairo_line_to(cr, -s * 0.05, -s * 0.85);
  cairo_line_to(cr, -s * 0.05, -s * 0.35);
  cairo_line_to(cr, s * 0.85, -s * 0.35);
  cairo_line_to(cr, s * 0.85, s * 0.35);
  cairo_line_to(cr, -s * 0.05, s * 0.35);
  cairo_line_to(cr, -s * 0.05, s * 0.85);
  cairo_close_path(cr);
  // cairo keeps the finished path where it was drawn when the transform is restored, so the caller
  // can paint it in ordinary coordinates.
  cairo_restore(cr);
}

int CmdNotes(const std::string& theme, const fs::path& assets) {
  // Only "neon" has its own colours; any other theme name is drawn in the default palette under
  // its own file names.
  bool neon = theme == "neon";
  const Rgb lanes[4] = {neon ? Hex(0x00F5D4) : Hex(0xFF8A3D), neon ? Hex(0xF72585) : Hex(0x2EC4B6),
                        neon ? Hex(0xFEE440) : Hex(0x9BE15D), neon ? Hex(0x9B5DE5) : Hex(0xFF4F9A)};
  const int fs = 128;
  std::vector<Frame> frames;
  // The callbacks copy what they use, because they run in WriteSheet after these loops have ended.
  // The eight groups of four make 32 frames, six rows of the sheet. The digit in the name is the
  // lane.
  for (int l = 0; l < 4; ++l)
    frames.push_back(
        {"tap" + std::to_string(l), [=](cairo_t* cr) {
           Arrow(cr, 64, 64, 104, l);
           FillStroke(cr, neon ? Hex(0x1B1B3A) : Hex(0x8D99AE), 6, neon ? lanes[l] : Rgb{0.08, 0.06, 0.12});
         }});
  for (int l = 0; l < 4; ++l)
    frames.push_back({"tapPress" + std::to_string(l), [=](cairo_t* cr) {
                        Arrow(cr, 64, 64, 112, l);
                        FillStroke(cr, Mix(lanes[l], {1, 1, 1}, 0.45), 6);
                      }});
  for (int l = 0; l < 4; ++l)
    frames.push_back({"note" + std::to_string(l), [=](cairo_t* cr) {
                        Arrow(cr, 64, 64, 108, l);
                        if (neon) {
                          // A wide translucent stroke first, with the path kept for the note on
                          // top. Of its 7 units outside the edge the outline covers 3, so a glow
                          // of 4 remains.
                          cairo_set_line_width(cr, 14);
                          Fill(cr, lanes[l], 0.35);
                          cairo_stroke_preserve(cr);
                          FillStroke(cr, Hex(0x10002B), 6, lanes[l]);
                        } else {
                          FillStroke(cr, lanes[l], 6);
                        }
                      }});
  for (int l = 0; l < 4; ++l)
    frames.push_back({"body" + std::to_string(l), [=](cairo_t* cr) {
                        // Runs from -4 to 132 in a cell of 128, so the cell's clip removes the
                        // outline at top and bottom and stacked pieces join without a line.
                        cairo_rectangle(cr, 44, -4, 40, 136);
                        FillStroke(cr, Mix(lanes[l], {1, 1, 1}, neon ? 0.0 : 0.2), 5);
                      }});
  for (int l = 0; l < 4; ++l)
    frames.push_back({"tail" + std::to_string(l), [=](cairo_t* cr) {
                        // As wide as the body, 44 to 84, so that the two line up. From 0 to pi the
                        // arc goes round the lower side and closes the end.
                        cairo_move_to(cr, 44, 0);
                        cairo_line_to(cr, 84, 0);
                        cairo_line_to(cr, 84, 60);
                        cairo_arc(cr, 64, 60, 20, 0, kPi);
                        cairo_close_path(cr);
                        FillStroke(cr, Mix(lanes[l], {1, 1, 1}, neon ? 0.0 : 0.2), 5);
                      }});
  // The opponent's notes: the same shapes, dimmed, with a light rim, so a
  // player tells at a glance which notes are not theirs.
  const Rgb rim{0.92, 0.92, 0.96};
  for (int l = 0; l < 4; ++l)
    frames.push_back({"opNote" + std::to_string(l), [=](cairo_t* cr) {
                        Arrow(cr, 64, 64, 100, l);
                        FillStroke(cr, Mix(lanes[l], {0.15, 0.15, 0.2}, 0.55), 8, rim);
                      }});
  for (int l = 0; l < 4; ++l)
    frames.push_back({"opBody" + std::to_string(l), [=](cairo_t* cr) {
                        cairo_rectangle(cr, 48, -4, 32, 136);
                        FillStroke(cr, Mix(lanes[l], {0.15, 0.15, 0.2}, 0.55), 4, rim);
                      }});
  for (int l = 0; l < 4; ++l)
    frames.push_back({"opTail" + std::to_string(l), [=](cairo_t* cr) {
                        // The opponent's tail matches its narrower body of 48 to 80, with a radius
                        // of 16 to suit.
                        cairo_move_to(cr, 48, 0);
                        cairo_line_to(cr, 80, 0);
                        cairo_line_to(cr, 80, 60);
                        cairo_arc(cr, 64, 60, 16, 0, kPi);
                        cairo_close_path(cr);
                        FillStroke(cr, Mix(lanes[l], {0.15, 0.15, 0.2}, 0.55), 4, rim);
                      }});
  WriteSheet(assets, "notes/" + theme + "-atlas", fs, fs, frames);
  // Maps parts to frame names, one per lane in the order 0 to 3. The names must be those given to
  // the frames above. Long notes reuse the heads of short ones, and the touch effect is the
  // controller that CmdExtras writes.
  Json j = {{"id", theme},
            {"atlas", "notes/" + theme + "-atlas"},
            {"pixelsPerUnit", 146},
            {"laneX", {-2.4, -0.8, 0.8, 2.4}},
            {"tapArea",
             {{"receptors", {"tap0", "tap1", "tap2", "tap3"}},
              {"pressed", {"tapPress0", "tapPress1", "tapPress2", "tapPress3"}}}},
            {"shortNote",
             {{"head", {"note0", "note1", "note2", "note3"}},
              {"headOpponent", {"opNote0", "opNote1", "opNote2", "opNote3"}}}},
            {"longNote",
             {{"head", {"note0", "note1", "note2", "note3"}},
              {"body", {"body0", "body1", "body2", "body3"}},
              {"tail", {"tail0", "tail1", "tail2", "tail3"}},
              {"headOpponent", {"opNote0", "opNote1", "opNote2", "opNote3"}},
              {"bodyOpponent", {"opBody0", "opBody1", "opBody2", "opBody3"}},
              {"tailOpponent", {"opTail0", "opTail1", "opTail2", "opTail3"}}}},
            {"touchEffect", "fx/touch-anim"}};
  SaveText(assets / "notes" / (theme + ".json"), j.dump(1) + "\n");
  return 0;
}

// ---------------------------------------------------------------- extras

// One state that plays its clip once; the state and its clip share `state`.
Json OneShotController(const std::string& atlas, const std::vector<std::string>& frames, int fps,
                       Json events = Json::array(), const std::string& state = "play") {
  // Without parameters and transitions nothing leads out of the state, so it plays through and
  // stays at its end. Json::array() is needed for the empty lists: a default Json would be written
  // as null.
  return {{"atlas", atlas},
          {"parameters", Json::array()},
          {"defaultState", state},
          {"clips", {{state, {{"frames", frames}, {"fps", fps}, {"loop", false}}}}},
          {"states", {{{"name", state}, {"clip", state}, {"speed", 1}, {"events", std::move(events)}}}},
          {"transitions", Json::array()}};
}

int CmdExtras(const fs::path& assets) {
  Png(assets / "notes" / "wave-note.png", 128, 128, [](cairo_t* cr) {
    Circle(cr, 64, 64, 50);
    FillStroke(cr, Hex(0x00B4D8), 6);
    cairo_move_to(cr, 24, 70);
    cairo_curve_to(cr, 44, 40, 64, 100, 84, 62);
    cairo_curve_to(cr, 94, 50, 100, 56, 104, 60);
    cairo_set_line_width(cr, 8);
    Fill(cr, {1, 1, 1});
    cairo_stroke(cr);
  });
  Png(assets / "notes" / "neon-icon.png", 128, 128, [](cairo_t* cr) {
    // Lane 2, the upward arrow, in the colours that the neon theme gives it. The theme's cell thus
    // looks like its notes; a palette change in CmdNotes has to be repeated here.
    Arrow(cr, 64, 64, 100, 2);
    FillStroke(cr, Hex(0x10002B), 6, Hex(0xFEE440));
  });
  // Touch effect: a burst ring, six frames.
  std::vector<Frame> burst;
  std::vector<std::string> burstNames;
  for (int i = 0; i < 6; ++i) {
    std::string n = "burst000" + std::to_string(i);
    burstNames.push_back(n);
    burst.push_back({n, [i](cairo_t* cr) {
                       // t goes from 1/6 to 1, so the first frame already shows a ring. The ring
                       // grows from about 30 to 82 units while it thins from 17 to 2 and fades
                       // from 0.87 to 0.2. At 30 frames a second the burst lasts 0.2 s.
                       double t = (i + 1) / 6.0;
                       Circle(cr, 96, 96, 20 + 62 * t);
                       cairo_set_line_width(cr, 18 * (1 - t) + 2);
                       Fill(cr, Hex(0xFFF3B0), 1 - t * 0.8);
                       cairo_stroke(cr);
                       for (int k = 0; k < 8; ++k) {
                         double a = k * kPi / 4 + t * 0.5;
                         Circle(cr, 96 + std::cos(a) * (30 + 55 * t), 96 + std::sin(a) * (30 + 55 * t),
                                8 * (1 - t) + 1);
                         Fill(cr, Hex(0xFFD166), 1 - t * 0.7);
                         cairo_fill(cr);
                       }
                     }});
  }
  WriteSheet(assets, "fx/touch-atlas", 192, 192, burst);
  SaveText(assets / "fx" / "touch-anim.json", OneShotController("fx/touch-atlas", burstNames, 30).dump(1) + "\n");

  // A stage show: a disco ball that sparkles on the "Beat" trigger, and a
  // spotlight whose "glow" runs from dim to bright (the match halts it at
  // the health bar's value).
  std::vector<Frame> ball;
  for (int f = 0; f < 2; ++f)
    ball.push_back({"ball000" + std::to_string(f), [f](cairo_t* cr) {
                      cairo_move_to(cr, 64, 0);
                      cairo_line_to(cr, 64, 40);
                      cairo_set_line_width(cr, 3);
                      Fill(cr, Hex(0x2B2D42));
                      cairo_stroke(cr);
                      Circle(cr, 64, 92, 50);
                      FillStroke(cr, Hex(0xADB5BD), 4);
                      for (int row = 0; row < 6; ++row)
                        for (int col = 0; col < 6; ++col) {
                          double x = 34 + col * 11, y = 62 + row * 11;
                          // Tests the tile's centre against 44, less than the ball's radius of 50,
                          // which keeps the square tiles off the outline.
                          if (std::hypot(x + 5 - 64, y + 5 - 92) > 44) continue;
                          cairo_rectangle(cr, x, y, 9, 9);
                          // A fixed pattern in place of random draws: row 1, column 3 gives 7 + 9
                          // = 16, a multiple of 4, and lights up in the second frame only.
                          bool lit = f == 1 && (row * 7 + col * 3) % 4 == 0;
                          Fill(cr, lit ? Hex(0xFFFFFF) : Mix(Hex(0xCED4DA), Hex(0x6C757D), ((row + col) % 3) / 2.0));
                          cairo_fill(cr);
                        }
                      if (f == 1)
                        for (int k = 0; k < 8; ++k) {
                          double a = k * kPi / 4;
                          cairo_move_to(cr, 64 + std::cos(a) * 54, 92 + std::sin(a) * 54);
                          cairo_line_to(cr, 64 + std::cos(a) * 63, 92 + std::sin(a) * 63);
                          cairo_set_line_width(cr, 3);
                          Fill(cr, Hex(0xFFF3B0));
                          cairo_stroke(cr);
                        }
                    }});
  WriteSheet(assets, "fx/discoball-atlas", 128, 160, ball);
  // A beat can enter the sparkle from any state. The way back has no condition and waits for the
  // end of the clip, so it returns by itself after three frames, 0.25 s; the lit frame is listed
  // twice to last longer than the plain one.
  Json ballAnim = {{"atlas", "fx/discoball-atlas"},
                   {"parameters", {{{"name", "Beat"}, {"type", "trigger"}}}},
                   {"defaultState", "idle"},
                   {"clips",
                    {{"idle", {{"frames", {"ball0000"}}, {"fps", 1}, {"loop", true}}},
                     {"sparkle", {{"frames", {"ball0001", "ball0001", "ball0000"}}, {"fps", 12}, {"loop", false}}}}},
                   {"states",
                    {{{"name", "idle"}, {"clip", "idle"}, {"speed", 1}, {"events", Json::array()}},
                     {{"name", "sparkle"}, {"clip", "sparkle"}, {"speed", 1}, {"events", Json::array()}}}},
                   {"transitions",
                    {{{"from", "any"}, {"to", "sparkle"}, {"conditions", {{{"param", "Beat"}, {"mode", "trigger"}}}}},
                     {{"from", "sparkle"},
                      {"to", "idle"},
                      {"conditions", Json::array()},
                      {"hasExitTime", true},
                      {"exitTime", 1.0}}}}};
  SaveText(assets / "fx" / "discoball-anim.json", ballAnim.dump(1) + "\n");
  std::vector<Frame> beam;
  std::vector<std::string> beamNames;
  for (int f = 0; f < 4; ++f) {
    std::string n = "glow000" + std::to_string(f);
    beamNames.push_back(n);
    beam.push_back({n, [f](cairo_t* cr) {
                      cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, 480);
                      // The strength rises from 0.10 to 0.40 over the four frames. The gradient
                      // multiplies it by 1.6 at the lamp and 0.3 at the bottom, so the brightest
                      // frame fades from 0.64 to 0.12 down the beam.
                      double a = 0.10 + 0.10 * f;
                      cairo_pattern_add_color_stop_rgba(g, 0, 1, 0.95, 0.75, a * 1.6);
                      cairo_pattern_add_color_stop_rgba(g, 1, 1, 0.95, 0.75, a * 0.3);
                      cairo_move_to(cr, 70, 0);
                      cairo_line_to(cr, 90, 0);
                      cairo_line_to(cr, 160, 480);
                      cairo_line_to(cr, 0, 480);
                      cairo_close_path(cr);
                      cairo_set_source(cr, g);
                      cairo_fill(cr);
                      cairo_pattern_destroy(g);
                    }});
  }
  WriteSheet(assets, "fx/spotlight-atlas", 160, 480, beam);
  // The state and clip carry the name "glow" instead of the default "play". Four frames at 4 a
  // second make it one second long.
  SaveText(assets / "fx" / "spotlight-anim.json",
           OneShotController("fx/spotlight-atlas", beamNames, 4, Json::array(), "glow").dump(1) + "\n");

  const std::pair<const char*, std::uint32_t> judges[] = {
      {"PERFECT", 0xFFD60A}, {"GOOD", 0x06D6A0}, {"COOL", 0x4CC9F0}, {"BAD", 0xEF476F}};
  for (auto [name, colour] : judges)
    Png(assets / "fx" / (std::string("judge-") + name + ".png"), 380, 120,
        [name, colour](cairo_t* cr) { Text(cr, name, 190, 60, 78, Hex(colour), 12); });
  for (int n = 1; n <= 3; ++n)
    Png(assets / "fx" / ("countdown-" + std::to_string(n) + ".png"), 300, 300,
        [n](cairo_t* cr) { Text(cr, std::to_string(n), 150, 150, 240, Hex(0xFFFFFF), 16); });
  Png(assets / "fx" / "countdown-go.png", 300, 300,
      [](cairo_t* cr) { Text(cr, "GO!", 150, 150, 130, Hex(0xFFD60A), 14); });

  Png(assets / "fx" / "tutorial-hand.png", 160, 200, [](cairo_t* cr) {
    RoundRect(cr, 40, 70, 90, 100, 30);  // palm
    FillStroke(cr, Hex(0xFFE0BD), 6);
    RoundRect(cr, 58, 8, 30, 100, 15);  // pointing finger
    FillStroke(cr, Hex(0xFFE0BD), 6);
    RoundRect(cr, 36, 172, 98, 24, 8);
    FillStroke(cr, Hex(0x4361EE), 6);
  });
  Png(assets / "fx" / "tutorial-warning.png", 200, 180, [](cairo_t* cr) {
    cairo_move_to(cr, 100, 12);
    cairo_line_to(cr, 190, 168);
    cairo_line_to(cr, 10, 168);
    cairo_close_path(cr);
    FillStroke(cr, Hex(0xFFD60A), 8);
    // The outline of 0 leaves the mark as plain dark text on the yellow sign.
    Text(cr, "!", 100, 112, 100, Hex(0x14101F), 0);
  });

  // Cut-scenes: confetti after a win, a lightning storm after a loss.
  std::vector<Frame> cheer, storm;
  std::vector<std::string> cheerNames, stormNames;
  for (int i = 0; i < 8; ++i) {
    std::string n = "cheer000" + std::to_string(i);
    cheerNames.push_back(n);
    cheer.push_back({n, [i](cairo_t* cr) {
                       // Seeded anew for each frame, so all eight draw the same 70 pieces in the
                       // same order and only the terms with i move them. One generator carried
                       // through the frames would scatter the pieces afresh each time.
                       Rng r(42);
                       const Rgb cols[] = {Hex(0xFF595E), Hex(0xFFCA3A), Hex(0x8AC926), Hex(0x1982C4), Hex(0x6A4C93)};
                       for (int k = 0; k < 70; ++k) {
                         double x = r.Range(0, 360), y = r.Range(-640, 0) + i * 110, a = r.Range(0, kPi) + i * 0.4;
                         cairo_save(cr);
                         // fmod keeps the sign of its first argument, so 1280 is added to make it
                         // positive before it wraps at 640. A piece drawn at -100 stands at 230 in
                         // frame 3; in frame 7 it would be at 670 and comes in again from the top
                         // at 30.
                         cairo_translate(cr, x, std::fmod(y + 1280, 640));
                         cairo_rotate(cr, a);
                         cairo_rectangle(cr, -7, -4, 14, 8);
                         cairo_restore(cr);
                         Fill(cr, cols[k % 5]);
                         cairo_fill(cr);
                       }
                     }});
    std::string s = "storm000" + std::to_string(i);
    stormNames.push_back(s);
    storm.push_back({s, [i](cairo_t* cr) {
                       cairo_rectangle(cr, 0, 0, 360, 640);
                       Fill(cr, Hex(0x10002B), 0.35 + 0.05 * i);
                       cairo_fill(cr);
                       // Bolt and white flash appear in two of the eight frames, about 0.33 s and
                       // 0.83 s into the clip at 6 frames a second. The sky around them darkens
                       // steadily with i.
                       if (i == 2 || i == 5) {
                         cairo_move_to(cr, 200, 0);
                         cairo_line_to(cr, 150, 200);
                         cairo_line_to(cr, 200, 210);
                         cairo_line_to(cr, 130, 420);
                         cairo_set_line_width(cr, 10);
                         Fill(cr, Hex(0xFFF3B0));
                         cairo_stroke(cr);
                         cairo_rectangle(cr, 0, 0, 360, 640);
                         Fill(cr, {1, 1, 1}, 0.25);
                         cairo_fill(cr);
                       }
                     }});
  }
  // The word game's letters, two frames each (a shimmer), and the question mark.
  std::vector<Frame> letters;
  std::vector<std::pair<std::string, std::string>> glyphs;
  for (char c = 'A'; c <= 'Z'; ++c) glyphs.push_back({std::string(1, c), std::string(1, c)});
  // The key becomes part of the frame name and the glyph is what gets drawn; they differ for the
  // question mark alone. With two frames per glyph the names read "A_0" and "A_1", and the 54
  // frames fill nine rows.
  glyphs.push_back({"1QUESTION", "?"});
  for (const auto& [key, glyph] : glyphs)
    for (int f = 0; f < 2; ++f)
      letters.push_back({key + "_" + std::to_string(f),
                         [=](cairo_t* cr) { Text(cr, glyph, 48, 64, 96, f ? Hex(0xFFE66D) : Hex(0xFFFFFF), 8); }});
  WriteSheet(assets, "fx/letters-atlas", 96, 128, letters);
  WriteSheet(assets, "fx/cheer-atlas", 360, 640, cheer);
  // The camera turns to the winner of the match (1: the player's singer, 2: the opponent).
  SaveText(
      assets / "fx" / "cheer-anim.json",
      OneShotController("fx/cheer-atlas", cheerNames, 8, {{{"time", 0.1}, {"function", "FocusCharacter"}, {"int", 1}}})
              .dump(1) +
          "\n");
  WriteSheet(assets, "fx/storm-atlas", 360, 640, storm);
  SaveText(
      assets / "fx" / "storm-anim.json",
      OneShotController("fx/storm-atlas", stormNames, 6, {{{"time", 0.1}, {"function", "FocusCharacter"}, {"int", 2}}})
              .dump(1) +
          "\n");
  return 0;
}

// ---------------------------------------------------------------- selector icons

void StarPath(cairo_t* cr, double cx, double cy, double outer, double inner) {
  cairo_new_path(cr);
  for (int k = 0; k < 10; ++k) {
    // Ten points 36 degrees apart, starting straight up, that alternate between the outer and
    // inner radius.
    double a = -kPi / 2 + k * kPi / 5, r = k % 2 ? inner : outer;
    if (k == 0)
      cairo_move_to(cr, cx + std::cos(a) * r, cy + std::sin(a) * r);
    else
      cairo_line_to(cr, cx + std::cos(a) * r, cy + std::sin(a) * r);
  }
  cairo_close_path(cr);
}

// The pictures of the selector cells that have no singer to show: the four
// weapons, the stage choice "each song's own stage", and the default notes.
int CmdIcons(const fs::path& assets) {
  constexpr int kSide = 160;
  // Puts the origin in the middle of the picture and turns it by -45 degrees. Weapons can then be
  // drawn upright around (0, 0) with the tip at negative y, and end up pointing to the upper left.
  auto tilted = [](cairo_t* cr, const std::function<void()>& draw) {
    cairo_save(cr);
    cairo_translate(cr, kSide / 2.0, kSide / 2.0);
    cairo_rotate(cr, -kPi / 4);
    draw();
    cairo_restore(cr);
  };
  Png(assets / "icons" / "weapon-neon-blade.png", kSide, kSide, [&](cairo_t* cr) {
    tilted(cr, [cr] {
      RoundRect(cr, -10, -70, 20, 100, 8);
      FillStroke(cr, Hex(0x00F5D4), 5);
      RoundRect(cr, -30, 30, 60, 12, 5);
      FillStroke(cr, Hex(0x9B5DE5), 5);
      RoundRect(cr, -7, 42, 14, 30, 5);
      FillStroke(cr, Hex(0x3A2E5C), 5);
    });
  });
  Png(assets / "icons" / "weapon-iron-bat.png", kSide, kSide, [&](cairo_t* cr) {
    tilted(cr, [cr] {
      cairo_new_path(cr);
      cairo_move_to(cr, -7, 70);
      cairo_line_to(cr, -16, -50);
      // The end angle is smaller than the start, so cairo adds a full turn and goes from pi to 2
      // pi, over the top of the bat. It begins at (-16, -50), where the line before it ended.
      cairo_arc(cr, 0, -50, 16, kPi, 0);
      cairo_line_to(cr, 7, 70);
      cairo_close_path(cr);
      FillStroke(cr, Hex(0xA8ADB8), 5);
      RoundRect(cr, -10, 52, 20, 16, 4);
      FillStroke(cr, Hex(0x3A2E5C), 4);
    });
  });
  Png(assets / "icons" / "weapon-star-wand.png", kSide, kSide, [&](cairo_t* cr) {
    tilted(cr, [cr] {
      RoundRect(cr, -5, -20, 10, 92, 4);
      FillStroke(cr, Hex(0xF72585), 5);
      StarPath(cr, 0, -38, 34, 14);
      FillStroke(cr, Hex(0xFEE440), 5);
    });
  });
  Png(assets / "icons" / "weapon-paper-fan.png", kSide, kSide, [&](cairo_t* cr) {
    double cx = kSide / 2.0, cy = 122;
    cairo_new_path(cr);
    cairo_move_to(cr, cx, cy);
    cairo_arc(cr, cx, cy, 90, kPi * 1.15, kPi * 1.85);
    cairo_close_path(cr);
    FillStroke(cr, Hex(0xFF8FAB), 5);
    cairo_set_line_width(cr, 3);
    Fill(cr, Hex(0xC9184A));
    for (int k = 1; k < 6; ++k) {
      // Divides the fan's spread into six equal parts and draws the five ribs between them; k = 3
      // gives 1.5 pi, straight up. The ribs are collected into one path and stroked together after
      // the loop.
      double a = kPi * (1.15 + 0.7 * k / 6);
      cairo_move_to(cr, cx, cy);
      cairo_line_to(cr, cx + std::cos(a) * 88, cy + std::sin(a) * 88);
    }
    cairo_stroke(cr);
    Circle(cr, cx, cy, 9);
    FillStroke(cr, Hex(0x3A2E5C), 4);
  });
  Png(assets / "icons" / "stage-default.png", kSide, kSide, [&](cairo_t* cr) {
    RoundRect(cr, 8, 8, kSide - 16, kSide - 16, 18);
    FillStroke(cr, Hex(0x2B1E4A), 5);
    cairo_new_path(cr);
    cairo_move_to(cr, 70, 20);
    cairo_line_to(cr, 90, 20);
    cairo_line_to(cr, 130, 118);
    cairo_line_to(cr, 30, 118);
    cairo_close_path(cr);
    Fill(cr, Hex(0xFEE440), 0.45);
    cairo_fill(cr);
    RoundRect(cr, 18, 112, kSide - 36, 24, 6);
    FillStroke(cr, Hex(0x9B5DE5), 4);
    StarPath(cr, 80, 78, 20, 8);
    FillStroke(cr, Hex(0xFEE440), 4);
  });
  Png(assets / "notes" / "default-icon.png", 128, 128, [](cairo_t* cr) {
    // The upward arrow in the colour that the default theme gives to lane 2.
    Arrow(cr, 64, 64, 100, 2);
    FillStroke(cr, Hex(0x9BE15D), 6);
  });
  return 0;
}

std::string SingerCharOf(const std::string& songId) {
  if (songId == "tutorial") return "pip";
  // Takes the part before the first underscore, so "kato_x" gives "kato". Without an underscore
  // find returns npos and the whole id is used.
  return songId.substr(0, songId.find('_'));
}

int CmdWeek(const std::string& weekId, const Json& catalogue, const fs::path& assets) {
  std::vector<std::string> titles;
  // The opponent's look stands in for a week that has no songs. Otherwise the first matching song
  // in catalogue order decides both the name and the figure.
  std::string firstSinger, firstChar = "default-op";
  for (const auto& s : catalogue.at("songs")) {
    if (s.value("weekId", "") != weekId) continue;
    if (titles.empty()) {
      firstSinger = s.at("singer");
      firstChar = SingerCharOf(s.at("id"));
    }
    titles.push_back(s.at("title"));
  }
  Rng rng(Hash(weekId));
  const Rgb bg = Mix(Hex(0x3A0CA3), Hex(0xF72585), rng.Unit());
  Png(assets / "weekselect" / (weekId + ".png"), 640, 280, [&](cairo_t* cr) {
    RoundRect(cr, 6, 6, 628, 268, 28);
    FillStroke(cr, bg, 8);
    // Drops the first four characters, so "week3" becomes "WEEK 3". An id other than "Default"
    // needs at least four characters, since substr throws beyond the end.
    std::string head = weekId == "Default" ? "NEW WEEK" : "WEEK " + weekId.substr(4);
    Text(cr, head, 230, 56, 44, Hex(0xFFD60A), 8);
    if (!firstSinger.empty()) Text(cr, firstSinger, 230, 108, 30, {1, 1, 1}, 6);
    // Titles are 36 units apart, so four of them, at 152 to 260, fit inside the card.
    double y = 152;
    for (const auto& t : titles) {
      Text(cr, t, 230, y, 24, {1, 1, 1}, 0, false);
      y += 36;
    }
    if (weekId == "Default") Text(cr, "Coming soon", 230, 160, 30, {1, 1, 1}, 5);
    auto it = Looks().find(firstChar);
    // A singer without a look leaves the card without a figure instead of failing the job.
    if (it != Looks().end()) {
      cairo_save(cr);
      // Moves the frame up so that the feet, at 312 * 0.98 - 40 = 266, stand just inside the
      // card's lower edge at 274.
      cairo_translate(cr, 470, -40);
      cairo_scale(cr, 0.98, 0.98);
      DrawSinger(cr, it->second, Pose::Idle, 0, 0, false, false);
      cairo_restore(cr);
    }
  });
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    // Jobs that ignore <arg> or the catalogue still need all four arguments. Wrong usage and an
    // unknown job return 2, a job that fails returns 1.
    if (argc != 5) {
      std::cerr << "usage: artgen char|stage|notes|extras|week|icons <arg> <catalogue.json> <assets>\n";
      return 2;
    }
    std::string cmd = argv[1], arg = argv[2];
    std::ifstream f(argv[3]);
    // Runs before the job is chosen, so a missing or malformed catalogue throws and stops even the
    // jobs that do not read it.
    Json catalogue = Json::parse(f);
    fs::path assets = argv[4];
    if (cmd == "char") return CmdChar(arg, assets);
    if (cmd == "stage") return CmdStage(arg, catalogue, assets);
    if (cmd == "notes") return CmdNotes(arg, assets);
    if (cmd == "extras") return CmdExtras(assets);
    if (cmd == "week") return CmdWeek(arg, catalogue, assets);
    if (cmd == "icons") return CmdIcons(assets);
    std::cerr << "artgen: unknown job " << cmd << "\n";
    return 2;
  } catch (const std::exception& e) {
    std::cerr << "artgen: " << e.what() << "\n";
    return 1;
  }
}
