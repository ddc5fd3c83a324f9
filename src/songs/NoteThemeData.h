// A set of note objects that replaces the stage's own.
#pragma once
#include <string>

#include "engine/core/Object.h"

namespace nf {

/// A set of note objects that replaces the stage's own.
class NoteThemeData : public Component {
 public:
  std::string tapArea;
  std::string shortNote;
  std::string longNote;
};

}  // namespace nf
