// Runs a DOS program and prints the time it took by the emulated machine's
// own clock, in counts of the timer chip (1193182 a second), then its
// ERRORLEVEL:
//
//   DOSTIME [-m KIB] PROGRAM [ARGS...]
//
// The time is the BIOS tick count refined by the timer chip's counter,
// which is set to count down linearly (mode 2) at the BIOS's usual rate, so
// that the tick count runs on unchanged.  -m KIB leaves the program only
// KIB KiB of free conventional memory, its environment's copy included.
// Exit status: the program's, or 255 if it could not be started.

#include <cstdio>
#include <cstring>

#include "int21-dos.h"
#include "system.h"

namespace {

void out_byte(unsigned short port, unsigned char value) {
  __asm__ volatile("outb %0, %1" : : "a"(value), "Nd"(port));
}

unsigned char in_byte(unsigned short port) {
  unsigned char value;
  __asm__ volatile("inb %1, %0" : "=a"(value) : "Nd"(port));
  return value;
}

void set_timer_mode(unsigned char mode) {
  out_byte(0x43, mode);  // channel 0, low byte then high byte
  out_byte(0x40, 0);
  out_byte(0x40, 0);  // a divisor of 65536: 18.2 interrupts a second
}

// The BIOS's tick count, at 0040:006C.
unsigned long bios_ticks() {
  unsigned long ticks = 0;
  for (unsigned short i = 4; i > 0; --i)
    ticks = ticks << 8 | far_byte(0x40, static_cast<unsigned short>(0x6B + i));
  return ticks;
}

struct moment {
  unsigned long ticks;
  unsigned short count;  // counts down within each tick
};

moment now() {
  for (;;) {
    __asm__ volatile("cli");
    unsigned long before = bios_ticks();
    __asm__ volatile("sti");
    out_byte(0x43, 0x00);  // latch channel 0
    unsigned short count = in_byte(0x40);
    count = static_cast<unsigned short>(count | in_byte(0x40) << 8);
    __asm__ volatile("cli");
    unsigned long after = bios_ticks();
    __asm__ volatile("sti");
    if (before == after) {
      moment m = {before, count};
      return m;
    }
  }
}

// DOS's EXEC (4Bh) parameter block: the environment to copy (0, ours),
// then far pointers to the command tail and the two FCBs.
struct exec_block {
  unsigned short environment;
  unsigned short tail_offset, tail_segment;
  unsigned short fcb1_offset, fcb1_segment;
  unsigned short fcb2_offset, fcb2_segment;
} __attribute__((packed));

char tail[128];
exec_block block;

unsigned short our_segment() {
  unsigned short segment;
  __asm__("movw %%ds, %0" : "=r"(segment));
  return segment;
}

// Runs `program` with the arguments `args`; returns its ERRORLEVEL, or -1.
int run(const char* program, char** args) {
  unsigned length = 0;
  for (; *args != 0; ++args) {
    unsigned n = std::strlen(*args);
    if (length + 1 + n > 126)
      return -1;
    tail[1 + length++] = ' ';
    std::memcpy(tail + 1 + length, *args, n);
    length += n;
  }
  tail[0] = static_cast<char>(length);
  tail[1 + length] = '\r';
  block.tail_offset = near_address(tail);
  block.tail_segment = block.fcb1_segment = block.fcb2_segment = our_segment();
  block.fcb1_offset = block.fcb2_offset = near_address(tail + 127);  // blank
  // DOSBox keeps the registers across EXEC, as DOS 3 and later do.
  dos_registers r = {0x4B00, near_address(&block), 0, near_address(program), 0, 0};
  if (!int21(r))
    return -1;
  dos_registers status = {0x4D00, 0, 0, 0, 0, 0};
  int21(status);
  return status.ax & 0xFF;
}

}  // namespace

extern const char program_name[] = "DOSTIME";

int program_main(int argc, char* argv[]) {
  int first = 1;
  if (argc > 3 && std::strcmp(argv[1], "-m") == 0) {
    unsigned long keep = 0;
    for (const char* digit = argv[2]; *digit >= '0' && *digit <= '9'; ++digit)
      keep = keep * 10 + static_cast<unsigned long>(*digit - '0');
    keep *= 64;  // paragraphs
    dos_registers largest = {0x4800, 0xFFFF, 0, 0, 0, 0};
    int21(largest);
    dos_registers hold = {0x4800, static_cast<unsigned short>(largest.bx - keep - 1), 0, 0, 0, 0};
    if (keep < largest.bx && !int21(hold)) {
      std::printf("cannot hold back memory\n");
      return 255;
    }
    first = 3;
  }
  if (argc <= first) {
    std::printf("usage: DOSTIME [-m KIB] PROGRAM [ARGS...]\n");
    return 255;
  }
  set_timer_mode(0x34);
  moment start = now();
  int status = run(argv[first], argv + first + 1);
  moment end = now();
  set_timer_mode(0x36);  // back to the BIOS's square wave
  if (status < 0) {
    std::printf("cannot run %s\n", argv[first]);
    return 255;
  }
  unsigned long counts = (end.ticks - start.ticks) * 65536UL + start.count - end.count;
  std::printf("counts %lu errorlevel %d\n", counts, status);
  return status;
}
