// libFuzzer target: any TZ, with any wall-clock time, through the DOS
// clock's reading of it.  The zone is a string of its own allocation, as the
// environment holds it, so that a read past its zero byte is seen; a zone
// that is taken is taken the same way every time.

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "summer_time.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 4)
    return 0;
  unsigned long local = data[0] | data[1] << 8 | data[2] << 16 |
                        static_cast<unsigned long>(data[3]) << 24;
  const char* text = reinterpret_cast<const char*>(data + 4);
  std::size_t length = strnlen(text, size - 4);
  std::vector<char> tz(text, text + length);
  tz.push_back('\0');
  tz.shrink_to_fit();
  unsigned long utc = 0, again = 1;
  bool taken = utc_of_local_time(tz.data(), local, &utc);
  if (taken != utc_of_local_time(tz.data(), local, &again) || (taken && utc != again))
    std::abort();
  return 0;
}
