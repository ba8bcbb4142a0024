#include "fido_address.h"

#include <cstring>

#include "bcl_layout.h"

namespace {

const unsigned long largest_number = 32767;

bool is_digit(char c) { return c >= '0' && c <= '9'; }

bool is_domain_char(char c) {
  return is_digit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
         c == '-' || c == '_';
}

// Reads a number at `at` that is at least `least`, and moves past it; false
// when there is none, or it is out of range.
bool take_number(const char*& at, unsigned long least) {
  unsigned long value = 0;
  unsigned digits = 0;
  for (; is_digit(*at) && digits < 6; ++at, ++digits)
    value = value * 10 + static_cast<unsigned long>(*at - '0');
  return digits >= 1 && digits <= 5 && value >= least && value <= largest_number;
}

// Moves past `mark`; false when `at` holds another character.
bool take(const char*& at, char mark) {
  if (*at != mark)
    return false;
  ++at;
  return true;
}

}  // namespace

bool is_fido_address(const char* address) {
  if (std::strlen(address) > bcl_origin_size)
    return false;
  const char* at = address;
  if (!take_number(at, 1) || !take(at, ':') || !take_number(at, 0) ||
      !take(at, '/') || !take_number(at, 0))
    return false;
  if (take(at, '.') && !take_number(at, 0))
    return false;
  if (take(at, '@')) {
    if (!is_domain_char(*at))
      return false;
    while (is_domain_char(*at))
      ++at;
  }
  return *at == '\0';
}
