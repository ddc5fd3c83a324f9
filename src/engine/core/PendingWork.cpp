/*
 * Tracks pending pieces in one process-wide atomic: construction adds one, and held_ makes End
 * subtract it at most once.
 */
#include "engine/core/PendingWork.h"

#include <atomic>

namespace nf {
namespace {
// Workers end their piece on their own thread.
std::atomic<int> gOutstanding{0};
}  // namespace

PendingWork::PendingWork() { gOutstanding.fetch_add(1, std::memory_order_relaxed); }

PendingWork::~PendingWork() { End(); }

PendingWork::PendingWork(PendingWork&& other) noexcept : held_(other.held_) { other.held_ = false; }

PendingWork& PendingWork::operator=(PendingWork&& other) noexcept {
  if (this != &other) {
    End();
    held_ = other.held_;
    other.held_ = false;
  }
  return *this;
}

void PendingWork::End() {
  if (!held_) return;
  held_ = false;
  // Pairs with the acquire in Outstanding: a reader seeing this decrement also sees what the
  // worker wrote before it.
  gOutstanding.fetch_sub(1, std::memory_order_release);
}

int PendingWork::Outstanding() { return gOutstanding.load(std::memory_order_acquire); }

}  // namespace nf
