// Where packaged pictures and texts are found. One function so the lookup can
// follow the engine's resource rules wherever they live.
#pragma once
#include <initializer_list>
#include <string>
#include <string_view>

namespace nf::render {

/// Full path of a packaged asset given without extension ("chars/bf"), trying
/// the exact name and then each extension; "" when missing or unsafe.
std::string FindPackagedFile(std::string_view packagedPath, std::initializer_list<const char*> extensions);

/// Reads a whole file; false when it cannot be read.
bool ReadWholeFile(const std::string& path, std::string& out);

}  // namespace nf::render
