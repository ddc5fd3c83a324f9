// The component of a week's display template ("weekselect/<weekId>"): its
// track-name labels and the singer who stands for the week.
#pragma once
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Object.h"

namespace nf {

class Text;
class Character;

class WeekSelectItem : public Component {
 public:
  std::vector<Handle<Text>> listTrack;
  Handle<Character> character;
};

}  // namespace nf
