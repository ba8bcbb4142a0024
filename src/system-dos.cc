#include "system.h"

#include "int21-dos.h"

// TRUENAME, which the same-file check takes, is DOS 3.0's.
const char* unfit_system_line() {
  dos_registers r = {0x3000, 0, 0, 0, 0, 0};
  int21(r);
  return (r.ax & 0xFF) >= 3 ? 0 : "Needs DOS 3.0 or later.\n";
}

const bool slash_options = true;

// DOS has no FIFO.
bool is_fifo(const char*) { return false; }
