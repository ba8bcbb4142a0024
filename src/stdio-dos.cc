// The part of the C library's <cstdio> that the DOS programs call, on
// DOS's file handles, every call's carry flag checked.

#include <cstdio>
#include <cstring>

#include "int21-dos.h"

extern "C" {
std::FILE dos_stdout = {1, false};
}

namespace {

const unsigned max_files = 4;  // the programs open three at most
std::FILE files[max_files];
bool in_use[max_files];

// Writes `count` bytes to `file`; a write that DOS takes short, on a full
// disk, fails too.
std::size_t write_handle(std::FILE* file, const void* from, std::size_t count) {
  if (count == 0)
    return 0;  // DOS would cut the file at a write of no bytes
  dos_registers r = {0x4000, file->handle, static_cast<unsigned short>(count),
                     near_address(from), 0, 0};
  bool written = int21(r);
  if (!written || r.ax != count) {
    file->error = true;
    return written ? r.ax : 0;
  }
  return count;
}

// Standard output is gathered here and handed to DOS when full and at the
// end, so that a line is one call.
char console[128];
unsigned console_used;

void console_put(char c) {
  if (c == '\n')
    console_put('\r');
  if (console_used == sizeof console)
    dos_flush_console();
  console[console_used++] = c;
}

// Where a format's output goes: `text`, or standard output when it is 0.
struct sink {
  char* text;
  void put(char c) {
    if (text != 0)
      *text++ = c;
    else
      console_put(c);
  }
};

void put_number(sink& out, unsigned long value, bool negative, char pad, unsigned width) {
  char digits[12];
  unsigned count = 0;
  do {
    digits[count++] = static_cast<char>('0' + value % 10);
    value /= 10;
  } while (value != 0);
  if (negative)
    digits[count++] = '-';
  for (; width > count; --width)
    out.put(pad);
  while (count > 0)
    out.put(digits[--count]);
}

void format_to(sink& out, const char* format, __builtin_va_list args) {
  for (const char* at = format; *at != '\0'; ++at) {
    if (*at != '%') {
      out.put(*at);
      continue;
    }
    char pad = ' ';
    unsigned width = 0;
    bool is_long = false;
    if (*++at == '0') {
      pad = '0';
      ++at;
    }
    for (; *at >= '0' && *at <= '9'; ++at)
      width = width * 10 + static_cast<unsigned>(*at - '0');
    if (*at == 'l') {
      is_long = true;
      ++at;
    }
    if (*at == 's') {
      for (const char* s = __builtin_va_arg(args, const char*); *s != '\0'; ++s)
        out.put(*s);
    } else if (*at == 'u') {
      unsigned long value = is_long ? __builtin_va_arg(args, unsigned long)
                                    : __builtin_va_arg(args, unsigned);
      put_number(out, value, false, pad, width);
    } else if (*at == 'd') {
      long value = is_long ? __builtin_va_arg(args, long) : __builtin_va_arg(args, int);
      put_number(out, value < 0 ? 0UL - static_cast<unsigned long>(value)
                                : static_cast<unsigned long>(value),
                 value < 0, pad, width);
    } else if (*at == '%') {
      out.put('%');
    } else {
      return;  // a format of no program's
    }
  }
}

}  // namespace

void dos_flush_console() {
  write_handle(stdout, console, console_used);
  console_used = 0;
}

namespace std {

FILE* fopen(const char* path, const char* mode) {
  unsigned slot = 0;
  while (slot < max_files && in_use[slot])
    ++slot;
  if (slot == max_files)
    return 0;
  // Open for reading (3D00h) or for both (3D02h), or create (3Ch) with no
  // attribute, which also empties a file that is there.
  bool update = mode[1] == '+' || mode[2] == '+';
  dos_registers r = {static_cast<unsigned short>(
                         mode[0] == 'w' ? 0x3C00 : update ? 0x3D02 : 0x3D00),
                     0, 0, near_address(path), 0, 0};
  if (!int21(r))
    return 0;
  in_use[slot] = true;
  files[slot].handle = r.ax;
  files[slot].error = false;
  return &files[slot];
}

int fclose(FILE* file) {
  dos_registers r = {0x3E00, file->handle, 0, 0, 0, 0};
  bool closed = int21(r);
  in_use[file - files] = false;
  return closed && !file->error ? 0 : EOF;
}

size_t fread(void* to, size_t size, size_t count, FILE* file) {
  char* at = static_cast<char*>(to);
  size_t wanted = size * count, got = 0;
  while (got < wanted) {
    dos_registers r = {0x3F00, file->handle, static_cast<unsigned short>(wanted - got),
                       near_address(at + got), 0, 0};
    if (!int21(r)) {
      file->error = true;
      break;
    }
    if (r.ax == 0)
      break;  // the file's end
    got += r.ax;
  }
  return got / size;
}

size_t fwrite(const void* from, size_t size, size_t count, FILE* file) {
  return write_handle(file, from, size * count) / size;
}

int fflush(FILE* file) { return file->error ? EOF : 0; }

int ferror(FILE* file) { return file->error ? 1 : 0; }

int fseek(FILE* file, long offset, int origin) {
  unsigned long place = static_cast<unsigned long>(offset);
  dos_registers r = {static_cast<unsigned short>(0x4200 + origin), file->handle,
                     static_cast<unsigned short>(place >> 16),
                     static_cast<unsigned short>(place), 0, 0};
  return int21(r) ? 0 : -1;
}

int setvbuf(FILE*, char*, int, size_t) { return 0; }

int remove(const char* path) {
  dos_registers r = {0x4100, 0, 0, near_address(path), 0, 0};
  return int21(r) ? 0 : -1;
}

// DOS takes the new name at ES:DI, which is DS here.
int rename(const char* from, const char* to) {
  dos_registers r = {0x5600, 0, 0, near_address(from), 0, near_address(to)};
  return int21(r) ? 0 : -1;
}

int fputs(const char* text, FILE* file) {
  if (file != stdout) {
    size_t length = strlen(text);
    return write_handle(file, text, length) == length ? 0 : EOF;
  }
  while (*text != '\0')
    console_put(*text++);
  return 0;
}

int putchar(int c) {
  console_put(static_cast<char>(c));
  return c;
}

int printf(const char* format, ...) {
  __builtin_va_list args;
  __builtin_va_start(args, format);
  sink out = {0};
  format_to(out, format, args);
  __builtin_va_end(args);
  return 0;
}

int sprintf(char* text, const char* format, ...) {
  __builtin_va_list args;
  __builtin_va_start(args, format);
  sink out = {text};
  format_to(out, format, args);
  *out.text = '\0';
  __builtin_va_end(args);
  return static_cast<int>(out.text - text);
}

}  // namespace std
