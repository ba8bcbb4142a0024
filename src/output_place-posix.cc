#include "output_place.h"

#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

// A file with no write bit is read-only even to root, as to the sysop who
// made it so.
output_kind kind_of_output(const char* path) {
  struct stat info;
  if (stat(path, &info) != 0)
    return errno == ENOENT ? output_file : output_direct;
  if (!S_ISREG(info.st_mode))
    return output_direct;
  if ((info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0 || access(path, W_OK) != 0)
    return output_read_only;
  return output_file;
}

namespace {

// The new list's bytes on the disk before its name takes the old one's: a
// power cut then leaves one list or the other whole, never an empty one.
bool reaches_disk(const char* path) {
  int file = open(path, O_RDONLY);
  if (file < 0)
    return false;
  bool synced = fsync(file) == 0;
  return close(file) == 0 && synced;
}

}  // namespace

// rename replaces the old list in one step; the new one takes its rights.
bool put_in_place(const char* fresh, const char* path) {
  struct stat info;
  if (stat(path, &info) == 0 && chmod(fresh, info.st_mode & 07777) != 0)
    return false;
  return reaches_disk(fresh) && rename(fresh, path) == 0;
}

bool remove_file(const char* path) { return unlink(path) == 0; }
