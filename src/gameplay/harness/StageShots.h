// Headless pictures of every stage with its singers, a few notes, the
// judgement text and the health bar, for checking the content by eye.
#pragma once
#include <string>
#include <vector>

namespace nf {

class Engine;

class StageShots {
 public:
  /// Writes DIR/<stage id>.png for every registered stage (or only those in
  /// `only`); the number of pictures that failed (0 on success).
  static int Run(Engine& engine, const std::string& dir, const std::vector<std::string>& only = {});
};

}  // namespace nf
