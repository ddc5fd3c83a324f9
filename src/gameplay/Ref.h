// A handle that also reads as a plain pointer, for stage fields that code
// passes around as pointers: it reads null once its object is destroyed, so
// a replaced singer or a removed stage part never dangles.
#pragma once
#include "engine/core/Handle.h"

namespace nf {

template <class T>
class Ref : public Handle<T> {
 public:
  using Handle<T>::Handle;
  Ref() = default;
  Ref(const Handle<T>& h) : Handle<T>(h) {}
  operator T*() const { return this->get(); }
  friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }
  friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
};

}  // namespace nf
