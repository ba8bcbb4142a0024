#ifndef TORVEX_INT21_DOS_H
#define TORVEX_INT21_DOS_H

// DOS's services, INT 21h, for a program whose code, data and stack share
// the one segment that DS and ES hold, so that a near pointer is a whole
// address for DOS too.

/// The registers that a DOS call takes and gives back.
struct dos_registers {
  unsigned short ax, bx, cx, dx, si, di;
};

/// Calls INT 21h with `r`, which then holds what DOS gave back; returns
/// false when DOS sets the carry flag, AX then holding its error code.
inline bool int21(dos_registers& r) {
  unsigned char carry;
  __asm__ volatile("int $0x21\n\tsetc %6"
                   : "+a"(r.ax), "+b"(r.bx), "+c"(r.cx), "+d"(r.dx), "+S"(r.si),
                     "+D"(r.di), "=qm"(carry)
                   :
                   : "cc", "memory");
  return carry == 0;
}

/// Returns the offset in the program's segment of `at`, as DOS takes it.
inline unsigned short near_address(const void* at) {
  return static_cast<unsigned short>(reinterpret_cast<unsigned long>(at));
}

/// Returns the byte at `offset` in `segment`, outside the program's own.
inline unsigned char far_byte(unsigned short segment, unsigned short offset) {
  unsigned char value;
  __asm__("movw %1, %%fs\n\tmovb %%fs:(%2), %0"
          : "=q"(value)
          : "r"(segment), "r"(static_cast<unsigned long>(offset))
          : "memory");
  return value;
}

/// The segment of the program's PSP, set by the start-up.
extern unsigned short dos_psp;

/// Returns the value of the environment's variable `name`, or 0 when it is
/// not set (or longer than the 127 bytes kept of it).
const char* dos_environment(const char* name);

/// Hands standard output's bytes to DOS and ends the program with `status`.
__attribute__((noreturn)) void dos_exit(int status);

/// Hands what standard output holds to DOS.
void dos_flush_console();

#endif
