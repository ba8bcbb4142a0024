#ifndef TORVEX_BCL_ENTRY_8086_H
#define TORVEX_BCL_ENTRY_8086_H

// lay_entry for a 16-bit processor: the tag moved with its zero byte a word
// a step, and the fixed bytes stored a word at a time: entry_length (the
// tag's length and 13, high byte 0), flags1 8 (a mail area), seven zero
// bytes, and after the tag three.
unsigned lay_entry(unsigned char* entry, const char* tag, unsigned length);
#pragma aux lay_entry = \
  "push ds" "pop es" \
  "mov ax,cx" "add ax,13" "mov [di],ax" \
  "mov word ptr 2[di],8" "mov word ptr 4[di],0" "mov word ptr 6[di],0" \
  "mov word ptr 8[di],0" "add di,10" \
  "inc cx" "shr cx,1" "rep movsw" "adc cx,cx" "rep movsb" "mov [di],cx" \
  parm [di] [si] [cx] value [ax] modify exact [ax cx si di es]

#endif
