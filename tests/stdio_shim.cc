// Preloaded into a host program by the end-to-end suites (LD_PRELOAD), in
// place of the C library's fclose, fread and fsync, for what they cannot
// make happen on demand:
// - TORVEX_FCLOSE_HOLD_MS=N holds every fclose up N ms after it closed, as a
//   busy system may: a FIFO's writer then runs in the gap after the close;
// - TORVEX_FCLOSE_FAILS=PATH makes the fclose of PATH fail (EIO) after it
//   closed, as the last flush or the close of a file on a network share or
//   a removable disk may;
// - TORVEX_FREAD_FAILS=PATH with TORVEX_FREAD_FAILS_AFTER=N makes every
//   fread of PATH fail that starts once N bytes of it have been read, as
//   at a bad sector;
// - TORVEX_FSYNC_FAILS=PATH makes the fsync of PATH fail (EIO), as a disk
//   that cannot take the bytes written may.
// glibc's fclose and fread reach close and read inside the library, past
// any shim of those.

#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <unistd.h>

namespace {

// Whether descriptor `fd` is open on `path`, by the name the system gives
// it.
bool is_open_on(int fd, const char* path) {
  char link[64], opened[PATH_MAX], named[PATH_MAX];
  snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
  ssize_t length = readlink(link, opened, sizeof opened - 1);
  if (length < 0 || realpath(path, named) == nullptr)
    return false;
  opened[length] = '\0';
  return strcmp(opened, named) == 0;
}

bool is_open_on(FILE* file, const char* path) { return is_open_on(fileno(file), path); }

template <typename function>
function* real(const char* name) {
  return reinterpret_cast<function*>(dlsym(RTLD_NEXT, name));
}

}  // namespace

extern "C" int fclose(FILE* file) {
  static auto real_fclose = real<int(FILE*)>("fclose");
  const char* failing = getenv("TORVEX_FCLOSE_FAILS");
  bool fails = failing != nullptr && is_open_on(file, failing);
  int result = real_fclose(file);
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

// Past the bytes allowed, the file's descriptor is put on a folder, whose
// every read fails (EISDIR), and which still closes.
extern "C" size_t fread(void* into, size_t size, size_t count, FILE* file) {
  static auto real_fread = real<size_t(void*, size_t, size_t, FILE*)>("fread");
  static unsigned long long given = 0;
  const char* failing = getenv("TORVEX_FREAD_FAILS");
  if (failing == nullptr || !is_open_on(file, failing))
    return real_fread(into, size, count, file);
  unsigned long long allowed = strtoull(getenv("TORVEX_FREAD_FAILS_AFTER"), nullptr, 10);
  if (given >= allowed) {
    int folder = open("/", O_RDONLY | O_DIRECTORY);
    dup2(folder, fileno(file));
    close(folder);
  }
  size_t got = real_fread(into, size, count, file);
  given += got * size;
  return got;
}

extern "C" int fsync(int fd) {
  static auto real_fsync = real<int(int)>("fsync");
  const char* failing = getenv("TORVEX_FSYNC_FAILS");
  if (failing != nullptr && is_open_on(fd, failing)) {
    errno = EIO;
    return -1;
  }
  return real_fsync(fd);
}
