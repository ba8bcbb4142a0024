// Preloaded into a host program by the end-to-end suites (LD_PRELOAD), in
// place of the C library's fclose, for what they cannot make happen on
// demand:
// - TORVEX_FCLOSE_HOLD_MS=N holds every fclose up N ms after it closed, as a
//   busy system may: a FIFO's writer then runs in the gap after the close;
// - TORVEX_FCLOSE_FAILS=PATH makes the fclose of PATH fail (EIO) after it
//   closed, as the last flush or the close of a file on a network share or
//   a removable disk may.  glibc's fclose closes inside the library, past
//   any shim of close.

#include <dlfcn.h>
#include <errno.h>
#include <limits.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <unistd.h>

namespace {

// Whether `file` is open on `path`, by the name the system gives its
// descriptor.
bool is_open_on(FILE* file, const char* path) {
  char link[64], opened[PATH_MAX], named[PATH_MAX];
  snprintf(link, sizeof link, "/proc/self/fd/%d", fileno(file));
  ssize_t length = readlink(link, opened, sizeof opened - 1);
  if (length < 0 || realpath(path, named) == nullptr)
    return false;
  opened[length] = '\0';
  return strcmp(opened, named) == 0;
}

}  // namespace

extern "C" int fclose(FILE* file) {
  static auto real = reinterpret_cast<int (*)(FILE*)>(dlsym(RTLD_NEXT, "fclose"));
  const char* failing = getenv("TORVEX_FCLOSE_FAILS");
  bool fails = failing != nullptr && is_open_on(file, failing);
  int result = real(file);
  if (const char* hold = getenv("TORVEX_FCLOSE_HOLD_MS")) {
    long ms = atol(hold);
    timespec pause = {ms / 1000, ms % 1000 * 1000000};
    nanosleep(&pause, nullptr);
  }
  if (fails) {
    errno = EIO;
    return EOF;
  }
  return result;
}
