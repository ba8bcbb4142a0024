#include "int21-dos.h"

namespace {

// The PSP names the environment's segment at 2Ch; the environment is
// NAME=value strings, each ended by a zero byte, then one more zero byte.
const unsigned short environment_offset = 0x2C;
const unsigned short environment_size = 32768;

char value[128];

}  // namespace

const char* dos_environment(const char* name) {
  unsigned short segment = static_cast<unsigned short>(
      far_byte(dos_psp, environment_offset) | far_byte(dos_psp, environment_offset + 1) << 8);
  unsigned short at = 0;
  while (at < environment_size && far_byte(segment, at) != 0) {
    unsigned short i = 0;
    while (name[i] != '\0' && far_byte(segment, at) == static_cast<unsigned char>(name[i])) {
      ++at;
      ++i;
    }
    bool found = name[i] == '\0' && far_byte(segment, at) == '=';
    if (found)
      ++at;
    unsigned length = 0;
    for (; at < environment_size && far_byte(segment, at) != 0; ++at)
      if (found && length < sizeof value)
        value[length++] = static_cast<char>(far_byte(segment, at));
    ++at;
    if (found) {
      if (length == sizeof value)
        return 0;
      value[length] = '\0';
      return value;
    }
  }
  return 0;
}

void dos_exit(int status) {
  dos_flush_console();
  dos_registers r = {static_cast<unsigned short>(0x4C00 | (status & 0xFF)), 0, 0, 0, 0, 0};
  int21(r);
  for (;;) {
  }
}
