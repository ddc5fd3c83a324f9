// Readable name of a C++ type for logs and object names ("ToastManager",
// without the namespace), matching Component::TypeName().
#pragma once
#include <string>
#include <typeinfo>

namespace nf {

std::string DemangledTypeName(const std::type_info& type);

template <class T>
const std::string& TypeNameOf() {
  static const std::string name = DemangledTypeName(typeid(T));
  return name;
}

}  // namespace nf
