#include "same_file.h"

#include <io.h>
#include <stdio.h>
#include <windows.h>

namespace {

// A file's identity: its volume and its index on that volume.
bool identify(HANDLE file, BY_HANDLE_FILE_INFORMATION& info) {
  return file != INVALID_HANDLE_VALUE &&
         GetFileInformationByHandle(file, &info) != 0;
}

}  // namespace

bool is_same_file(std::FILE* in, const wchar_t* /*in_path*/,
                  const wchar_t* out_path) {
  BY_HANDLE_FILE_INFORMATION input;
  HANDLE in_handle = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(in)));
  if (!identify(in_handle, input))
    return false;
  // Opened for no access at all, only to be asked who it is.
  HANDLE out_handle =
      CreateFileW(out_path, 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                  0, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, 0);
  if (out_handle == INVALID_HANDLE_VALUE)
    return false;  // not there yet, or it cannot be opened either
  // A device such as NUL has no identity to give, and no contents to lose.
  BY_HANDLE_FILE_INFORMATION output;
  bool same = identify(out_handle, output) &&
              input.dwVolumeSerialNumber == output.dwVolumeSerialNumber &&
              input.nFileIndexHigh == output.nFileIndexHigh &&
              input.nFileIndexLow == output.nFileIndexLow;
  CloseHandle(out_handle);
  return same;
}
