/*
 * Turns numbers and second counts into display text and answers two yes-or-no lookups, keeping no
 * state. Both time formats share one split into days, hours, minutes and seconds, then differ in
 * padding and in which zero fields they drop.
 */
#include "ui/CommonUtils.h"

#include "engine/anim/Animator.h"

#include "foundation/StringUtils.h"

namespace nf {
namespace {

std::string Lower(std::string_view text) { return StringUtils::ToLower(text); }

struct Split {
  int days, hours, minutes, seconds;
};
// 90061 splits into 1 day, 1 hour, 1 minute and 1 second; days grow without a cap.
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
  // Hours are padded only behind a day count: 90061 gives "1:01:01:01", 3661 gives "1:01:01".
  if (n >= 86400)
    s += (t.hours <= 9 ? "0" : "") + std::to_string(t.hours) + ":";
  else if (t.hours > 0)
    s += std::to_string(t.hours) + ":";
  // 3605 gives "1:00:05"; without the longer test its zero minutes would vanish and it would read
  // "1:05".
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
