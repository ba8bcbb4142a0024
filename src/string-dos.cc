// The part of the C library's <cstring> that the DOS programs call, and
// that the compiler calls for copies of its own: the processor's string
// instructions, four bytes a step where they can.

#define TORVEX_STRING_DOS
#include <cstring>

extern "C" {

void* memcpy(void* to, const void* from, std::size_t count) {
  void* d = to;
  std::size_t words = count >> 2;
  __asm__ volatile("rep movsl\n\tmovl %3, %%ecx\n\trep movsb"
                   : "+D"(d), "+S"(from), "+c"(words)
                   : "r"(count & 3)
                   : "memory");
  return to;
}

void* memmove(void* to, const void* from, std::size_t count) {
  unsigned char* d = static_cast<unsigned char*>(to);
  const unsigned char* s = static_cast<const unsigned char*>(from);
  if (d <= s || d >= s + count)
    return memcpy(to, from, count);
  while (count > 0) {
    --count;
    d[count] = s[count];
  }
  return to;
}

void* memset(void* to, int value, std::size_t count) {
  void* d = to;
  __asm__ volatile("rep stosb" : "+D"(d), "+c"(count) : "a"(value) : "memory");
  return to;
}

void* memchr(const void* bytes, int value, std::size_t count) {
  if (count == 0)
    return 0;
  const unsigned char* at = static_cast<const unsigned char*>(bytes);
  bool found;
  __asm__("repne scasb\n\tsete %2"
          : "+D"(at), "+c"(count), "=qm"(found)
          : "a"(value)
          : "cc", "memory");
  return found ? const_cast<unsigned char*>(at - 1) : 0;
}

std::size_t strlen(const char* text) {
  const char* at = text;
  while (*at != '\0')
    ++at;
  return static_cast<std::size_t>(at - text);
}

int strcmp(const char* a, const char* b) {
  for (; *a == *b; ++a, ++b)
    if (*a == '\0')
      return 0;
  return static_cast<unsigned char>(*a) < static_cast<unsigned char>(*b) ? -1 : 1;
}

}  // extern "C"
