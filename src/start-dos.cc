// The DOS programs' entry, in place of a C library's start-up code: the
// segments and the stack, the zeroed data, the arguments from the PSP.

#include "int21-dos.h"
#include "system.h"

extern "C" {
// The linker script's: where the zeroed data lies.
extern char dos_bss_start[];
extern char dos_bss_end[];
void dos_start(unsigned short psp) __attribute__((noreturn, used));
}

// DOS enters with CS and SS at the image's segment, as the header asks,
// and DS and ES at the PSP's; the code takes addresses of 32 bits, whose
// upper half must be zero.
__asm__(".section .text.dos_entry, \"ax\"\n"
        ".globl dos_entry\n"
        "dos_entry:\n"
        "  movw %ds, %dx\n"
        "  movw %cs, %ax\n"
        "  movw %ax, %ds\n"
        "  movw %ax, %es\n"
        "  movzwl %sp, %esp\n"
        "  cld\n"
        "  movl $dos_bss_start, %edi\n"
        "  movl $dos_bss_end, %ecx\n"
        "  subl %edi, %ecx\n"
        "  xorl %eax, %eax\n"
        "  rep stosb\n"
        "  movzwl %dx, %eax\n"
        "  calll dos_start\n"
        ".text\n");

unsigned short dos_psp;

namespace {

// The PSP's command tail: its length at 80h, its characters from 81h on.
const unsigned short tail_offset = 0x80;
const unsigned max_tail = 127;
const unsigned max_arguments = 64;

char tail[max_tail + 1];
arg_char* arguments[max_arguments + 1];
arg_char program_path[] = "";

bool is_blank(char c) { return c == ' ' || c == '\t'; }

// Splits the tail at its blanks, as DOS's own commands read it.
int split_tail() {
  unsigned length = far_byte(dos_psp, tail_offset);
  if (length > max_tail)
    length = max_tail;
  for (unsigned i = 0; i < length; ++i)
    tail[i] = static_cast<char>(far_byte(dos_psp, static_cast<unsigned short>(tail_offset + 1 + i)));
  tail[length] = '\0';
  int count = 0;
  arguments[count++] = program_path;
  char* at = tail;
  while (count < static_cast<int>(max_arguments)) {
    while (is_blank(*at))
      ++at;
    if (*at == '\0' || *at == '\r')
      break;
    arguments[count++] = at;
    while (*at != '\0' && *at != '\r' && !is_blank(*at))
      ++at;
    if (*at == '\0')
      break;
    *at++ = '\0';
  }
  arguments[count] = 0;
  return count;
}

}  // namespace

void dos_start(unsigned short psp) {
  dos_psp = psp;
  int argc = split_tail();
  dos_exit(program_main(argc, arguments));
}
