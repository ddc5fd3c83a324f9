#include "engine/core/WorkerPriority.h"

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>

namespace nf::WorkerPriority {
namespace {
std::atomic<bool> gYield{false};
// Low enough that the main thread wins a shared core, not so low that a
// busy machine starves the load.
constexpr int kWorkerNice = 10;
}  // namespace

void SetWorkersYield(bool yield) { gYield.store(yield, std::memory_order_relaxed); }

void Lower() {
  if (!gYield.load(std::memory_order_relaxed)) return;
  // Linux keeps a nice value per thread; a failure only leaves it as it was.
  setpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid)), kWorkerNice);
}

}  // namespace nf::WorkerPriority
