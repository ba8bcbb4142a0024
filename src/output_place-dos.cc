#include "output_place.h"

#include <cstdio>

#include "int21-dos.h"

namespace {

// The old list's name while the new one takes its place.
char old_list[path_room];

// DOS's IOCTL (4400h) on the path opened: bit 7 of its answer, a device.
bool is_device(const char* path) {
  dos_registers open = {0x3D00, 0, 0, near_address(path), 0, 0};
  if (!int21(open))
    return false;
  dos_registers info = {0x4400, open.ax, 0, 0, 0, 0};
  bool device = int21(info) && (info.dx & 0x80) != 0;
  dos_registers close = {0x3E00, open.ax, 0, 0, 0, 0};
  int21(close);
  return device;
}

}  // namespace

// The attributes (4300h): bit 0 read-only, bit 4 a folder.
output_kind kind_of_output(const char* path) {
  if (is_device(path))
    return output_direct;
  dos_registers r = {0x4300, 0, 0, near_address(path), 0, 0};
  if (!int21(r))
    return output_file;
  if ((r.cx & 0x10) != 0)
    return output_direct;
  return (r.cx & 0x01) != 0 ? output_read_only : output_file;
}

// DOS renames only to a name that is free.  The old list is renamed aside
// before the new one takes its name, and removed only after: at every
// moment each list is there whole under one name or the other.
bool put_in_place(const char* fresh, const char* path) {
  if (!name_beside(path, "$$~", old_list))
    return false;
  std::remove(old_list);  // left by a run cut short
  bool had_old = std::rename(path, old_list) == 0;
  if (std::rename(fresh, path) != 0) {
    if (had_old)
      std::rename(old_list, path);
    return false;
  }
  // The new list is in place whatever comes now: an old one that stays
  // aside is removed by the next run, before its own swap.
  if (had_old)
    std::remove(old_list);
  return true;
}

bool remove_file(const char* path) { return std::remove(path) == 0; }
