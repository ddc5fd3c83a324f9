/*
 * Demangles a type's name and keeps its last part, so nf::ToastManager becomes ToastManager.
 */
#include "foundation/TypeNameOf.h"

#include <cxxabi.h>

#include <cstdlib>

namespace nf {

std::string DemangledTypeName(const std::type_info& type) {
  int status = 0;
  char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
  std::string out = status == 0 && demangled ? demangled : type.name();
  // The demangler allocates with malloc and leaves ownership here; free accepts the null of a
  // failed call.
  std::free(demangled);
  // Drop namespaces but keep template arguments intact.
  size_t cut = std::string::npos;
  // Only a "::" outside angle brackets moves the cut: nf::Box<nf::Item> becomes Box<nf::Item>.
  int depth = 0;
  for (size_t i = 0; i < out.size(); ++i) {
    if (out[i] == '<')
      ++depth;
    else if (out[i] == '>')
      --depth;
    else if (depth == 0 && out[i] == ':' && i + 1 < out.size() && out[i + 1] == ':')
      cut = i + 1;
  }
  return cut == std::string::npos ? out : out.substr(cut + 1);
}

}  // namespace nf
