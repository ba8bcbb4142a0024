#include "output_place.h"

#include <errno.h>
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

// rename replaces the old list in one step; the new one takes its rights.
bool put_in_place(const char* fresh, const char* path) {
  struct stat info;
  if (stat(path, &info) == 0 && chmod(fresh, info.st_mode & 07777) != 0)
    return false;
  return rename(fresh, path) == 0;
}

bool remove_file(const char* path) { return unlink(path) == 0; }
