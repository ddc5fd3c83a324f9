// An empty marker component some templates carry; it does nothing.
#pragma once
#include "engine/core/Object.h"

namespace nf {

class sprite : public Component {};

}  // namespace nf
