#include "ui/CommonUtils.h"

#include "engine/anim/Animator.h"

#include <utf8proc.h>

#include "foundation/StringUtils.h"

namespace nf {
namespace {

// Lower case per code point; bytes that are not UTF-8 are kept as they are.
std::string Lower(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  const auto* p = reinterpret_cast<const utf8proc_uint8_t*>(text.data());
  utf8proc_ssize_t left = static_cast<utf8proc_ssize_t>(text.size());
  while (left > 0) {
    utf8proc_int32_t cp = 0;
    utf8proc_ssize_t n = utf8proc_iterate(p, left, &cp);
    if (n <= 0) {
      out.push_back(static_cast<char>(*p));
      ++p;
      --left;
      continue;
    }
    utf8proc_uint8_t buf[4];
    utf8proc_ssize_t w = utf8proc_encode_char(utf8proc_tolower(cp), buf);
    out.append(reinterpret_cast<const char*>(buf), static_cast<size_t>(w));
    p += n;
    left -= n;
  }
  return out;
}

struct Split {
  int days, hours, minutes, seconds;
};
Split SplitSeconds(int n) { return {n / 86400, (n / 3600) % 24, (n / 60) % 60, n % 60}; }

}  // namespace

std::string CommonUtils::FormatNumber(double value) { return StringUtils::getNumberDot(value); }

bool CommonUtils::ContainsIgnoreCase(const std::vector<std::string>& list, std::string_view text) {
  std::string wanted = Lower(text);
  for (const auto& entry : list)
    if (Lower(entry) == wanted) return true;
  return false;
}

std::string CommonUtils::FormatDuration(int n) {
  Split t = SplitSeconds(n);
  std::string s;
  if (n >= 86400) s += std::to_string(t.days) + "d ";
  if (t.hours > 0) s += std::to_string(t.hours) + "h ";
  if (t.minutes > 0) s += std::to_string(t.minutes) + "m ";
  s += std::to_string(t.seconds) + "sec";
  return s;
}

std::string CommonUtils::FormatClock(int n) {
  Split t = SplitSeconds(n);
  bool longer = n >= 3600;  // with hours or days the minutes keep their place
  std::string s;
  if (n >= 86400) s += std::to_string(t.days) + ":";
  if (n >= 86400)
    s += (t.hours <= 9 ? "0" : "") + std::to_string(t.hours) + ":";
  else if (t.hours > 0)
    s += std::to_string(t.hours) + ":";
  if (t.minutes > 0 || longer) {
    if (t.minutes <= 9) s += "0";
    s += std::to_string(t.minutes) + ":";
  }
  if (t.seconds <= 9) s += "0";
  s += std::to_string(t.seconds);
  return s;
}

bool CommonUtils::HasParameter(std::string_view name, const Animator* animator) {
  return animator && animator->HasParameter(name);
}

}  // namespace nf
