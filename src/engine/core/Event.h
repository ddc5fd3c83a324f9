// Multicast callback lists. Handlers are removed by the id that Add returned
// or by an owner key; raising is safe while handlers add or remove others.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace nf {

using ListenerId = std::uint64_t;

template <class... Args>
class Event {
 public:
  using Handler = std::function<void(Args...)>;

  /// Adds a handler; `owner` (optional) lets RemoveAll(owner) drop all of one listener's handlers.
  ListenerId Add(Handler h, const void* owner = nullptr) {
    auto e = std::make_shared<Entry>(Entry{++nextId_, owner, std::move(h), true});
    entries_.push_back(e);
    return e->id;
  }
  void Remove(ListenerId id) {
    for (auto& e : entries_)
      if (e->id == id) e->live = false;
    Compact();
  }
  void RemoveAll(const void* owner) {
    for (auto& e : entries_)
      if (e->owner == owner) e->live = false;
    Compact();
  }
  void Clear() {
    for (auto& e : entries_) e->live = false;
    entries_.clear();
  }
  bool Empty() const {
    for (auto& e : entries_)
      if (e->live) return false;
    return true;
  }
  size_t Count() const {
    size_t n = 0;
    for (auto& e : entries_) n += e->live ? 1 : 0;
    return n;
  }

  /// Calls every handler present when raising began and not removed since.
  void Invoke(Args... args) {
    ++raising_;
    auto snapshot = entries_;
    for (auto& e : snapshot)
      if (e->live) e->handler(args...);
    --raising_;
    Compact();
  }
  void operator()(Args... args) { Invoke(args...); }

 private:
  struct Entry {
    ListenerId id;
    const void* owner;
    Handler handler;
    bool live;
  };
  void Compact() {
    if (raising_) return;
    std::erase_if(entries_, [](const std::shared_ptr<Entry>& e) { return !e->live; });
  }
  std::vector<std::shared_ptr<Entry>> entries_;
  ListenerId nextId_ = 0;
  int raising_ = 0;
};

}  // namespace nf
