// Loading and decoding threads give way to the main thread in a window: the
// frame a player sees comes first, a decode only ends a little later. Headless
// the main thread waits for the workers anyway, so they keep their priority.
#pragma once

namespace nf::WorkerPriority {

/// Called by the window backend when it starts: workers yield from then on.
void SetWorkersYield(bool yield);
/// Called at the start of a worker thread: lowers its priority when workers
/// yield (threads it starts inherit that).
void Lower();

}  // namespace nf::WorkerPriority
