/* Runs a DOS program and prints the seconds it took by the emulated
 * machine's own clock, then its ERRORLEVEL:
 *
 *   DOSTIME [-m KIB] PROGRAM [ARGS...]
 *
 * The time is the BIOS tick count refined by the timer chip's counter,
 * which is set to count down linearly (mode 2) at the BIOS's usual rate, so
 * that the tick count runs on unchanged.  -m KIB leaves the program only
 * KIB KiB of free conventional memory, its environment's copy included.
 * Exit status: the program's, or 255 if it could not be started. */
#include <conio.h>
#include <dos.h>
#include <i86.h>
#include <process.h>
#include <stdio.h>
#include <stdlib.h>

static volatile unsigned long __far *const bios_ticks =
    (volatile unsigned long __far *)MK_FP(0x40, 0x6C);

static void set_timer_mode(unsigned char mode) {
  outp(0x43, mode);  /* channel 0, low byte then high byte */
  outp(0x40, 0);
  outp(0x40, 0);     /* a divisor of 65536: 18.2 interrupts a second */
}

/* Timer counts of 1/1193182 s since midnight. */
static unsigned long long now(void) {
  for (;;) {
    unsigned long before, after;
    unsigned low, high;
    _disable();
    before = *bios_ticks;
    _enable();
    outp(0x43, 0x00);  /* latch channel 0 */
    low = inp(0x40);
    high = inp(0x40);
    _disable();
    after = *bios_ticks;
    _enable();
    if (before == after)
      return (unsigned long long)before * 65536 + (65536UL - (high << 8 | low));
  }
}

/* Paragraphs in the largest free block. */
static unsigned largest_free(void) {
  union REGS r;
  r.h.ah = 0x48;
  r.x.bx = 0xFFFF;
  intdos(&r, &r);
  return r.x.bx;
}

int main(int argc, char *argv[]) {
  int first = 1;
  int status;
  unsigned long long start, end;
  if (argc > 3 && argv[1][0] == '-' && argv[1][1] == 'm') {
    unsigned keep = (unsigned)atoi(argv[2]) * 64;  /* paragraphs */
    unsigned free_now = largest_free();
    unsigned seg;
    if (keep < free_now && _dos_allocmem(free_now - keep - 1, &seg) != 0) {
      printf("cannot hold back memory\n");
      return 255;
    }
    first = 3;
  }
  if (argc <= first) {
    printf("usage: DOSTIME [-m KIB] PROGRAM [ARGS...]\n");
    return 255;
  }
  set_timer_mode(0x34);
  start = now();
  status = spawnv(P_WAIT, argv[first], (const char *const *)argv + first);
  end = now();
  set_timer_mode(0x36);  /* back to the BIOS's square wave */
  if (status < 0) {
    printf("cannot run %s\n", argv[first]);
    return 255;
  }
  printf("seconds %.4f errorlevel %d\n", (double)(end - start) / 1193182.0,
         status);
  return status;
}
