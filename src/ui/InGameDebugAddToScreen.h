// Marks an object the in-game debug console belongs to; carries nothing.
#pragma once
#include "engine/core/Object.h"

namespace nf {

class InGameDebugAddToScreen : public Component {};

}  // namespace nf
