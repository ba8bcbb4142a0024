#include "output_place.h"

#include <windows.h>

// A device (NUL, CON) is no disk file; a folder will not open as one.
output_kind kind_of_output(const wchar_t* path) {
  DWORD attributes = GetFileAttributesW(path);
  HANDLE file = CreateFileW(path, 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                            0, OPEN_EXISTING, 0, 0);
  if (file != INVALID_HANDLE_VALUE) {
    DWORD type = GetFileType(file);
    CloseHandle(file);
    if (type != FILE_TYPE_DISK)
      return output_direct;
  }
  if (attributes == INVALID_FILE_ATTRIBUTES)
    return output_file;
  if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
    return output_direct;
  return (attributes & FILE_ATTRIBUTE_READONLY) != 0 ? output_read_only : output_file;
}

// One step, which reaches the disk before it returns.
bool put_in_place(const wchar_t* fresh, const wchar_t* path) {
  return MoveFileExW(fresh, path, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
}

bool remove_file(const wchar_t* path) { return DeleteFileW(path) != 0; }
