#include "bcl_offset.h"

void advance_bcl_offset(bcl_offset& at, unsigned long count) {
  at.bytes += count;
  at.units += at.bytes >> 16;
  at.bytes &= 0xFFFFUL;
}

// Long division of the two parts, base 65536, by ten: a digit a step.
void format_bcl_offset(const bcl_offset& at, char* text) {
  char digits[bcl_offset_text_size];
  unsigned count = 0;
  unsigned long units = at.units;
  unsigned long bytes = at.bytes;
  do {
    unsigned long low = (units % 10) << 16 | bytes;
    units /= 10;
    bytes = low / 10;
    digits[count++] = static_cast<char>('0' + low % 10);
  } while (units != 0 || bytes != 0);
  while (count > 0)
    *text++ = digits[--count];
  *text = '\0';
}
