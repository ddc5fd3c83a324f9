// Weak references to engine objects. A handle reads as empty once its object
// has been destroyed, so holders test it instead of keeping a dangling pointer.
#pragma once
#include <memory>

namespace nf {

/// Shared by an object and every handle to it; cleared when the object dies.
struct LifeToken {
  bool alive = true;
};

template <class T>
class Handle {
 public:
  Handle() = default;
  Handle(std::nullptr_t) {}
  Handle(T* p) { Reset(p); }
  template <class U>
  Handle(const Handle<U>& o) : token_(o.token()), ptr_(o.raw()) {}

  void Reset(T* p = nullptr) {
    ptr_ = p;
    token_ = p ? p->lifeToken() : nullptr;
  }
  T* get() const { return token_ && token_->alive ? ptr_ : nullptr; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  /// Reads as a plain pointer where code passes objects around as pointers:
  /// null once the object is gone, so it never dangles.
  operator T*() const { return get(); }
  bool operator==(const Handle& o) const { return get() == o.get(); }
  bool operator==(const T* p) const { return get() == p; }
  // An exact match for a plain pointer, so it wins over the built-in compare
  // the pointer conversion would also offer.
  bool operator==(T* p) const { return get() == p; }
  bool operator==(std::nullptr_t) const { return get() == nullptr; }

  // For conversions between handle types.
  const std::shared_ptr<LifeToken>& token() const { return token_; }
  T* raw() const { return ptr_; }

 private:
  std::shared_ptr<LifeToken> token_;
  T* ptr_ = nullptr;
};

}  // namespace nf
