// Test videos made by the content tool: frame i of a "pattern" video shows i
// as 12 black/white blocks across its top half, so a test can read back which
// frame a texture holds.
#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <string>

#include "engine/render/Texture.h"
#include "support/TestEngine.h"

namespace nf::test {

/// Writes a pattern video (MPEG-4) of `seconds` at `fps`, 96x32; false on failure.
inline bool MakePatternVideo(const std::string& path, double seconds, int fps) {
  std::string cmd = std::string("\"") + NOTEFALL_VIDEOGEN + "\" pattern \"" + path + "\" " + std::to_string(seconds) +
                    " " + std::to_string(fps) + " 96 32";
  return std::system(cmd.c_str()) == 0;
}

/// A pattern video of `seconds` at `fps` under `name`, made once per test run.
inline const std::string& CachedPatternVideo(const std::string& name, double seconds, int fps) {
  static TempDir dir("nf-video");
  static std::map<std::string, std::string> made;
  std::string& path = made[name];
  if (path.empty()) {
    path = dir / (name + ".mp4");
    EXPECT_TRUE(MakePatternVideo(path, seconds, fps)) << name;
  }
  return path;
}

/// The frame number a pattern picture shows.
inline int PatternIndex(const Texture& t) {
  int v = 0;
  const int row = t.height() - 5;  // inside the code blocks (y counts from the bottom)
  for (int bit = 0; bit < 12; ++bit) {
    int x = bit * t.width() / 12 + t.width() / 24;
    v = v * 2 + (t.GetPixel(x, row).r > 0.5f ? 1 : 0);
  }
  return v;
}

}  // namespace nf::test
