/*
 * One process-wide counter backs the class: Request raises it, and ResetCounters returns it to
 * zero.
 */
#include "engine/services/ReviewPrompt.h"

#include "engine/core/Log.h"

namespace nf {
namespace {
int gRequests = 0;
}

void ReviewPrompt::Request() {
  ++gRequests;
  Log::Info("Review prompt requested");
}
int ReviewPrompt::requestCount() { return gRequests; }
void ReviewPrompt::ResetCounters() { gRequests = 0; }

}  // namespace nf
