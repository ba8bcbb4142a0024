#include "header_address.h"

#include <wchar.h>
#include <windows.h>

#include "bcl_layout.h"

// Stored files and their readers take the origin in the ANSI code page.  A
// character that the code page lacks would come back as '?' or a look-alike.
const char* header_address(const wchar_t* address) {
  const int room = bcl_origin_size + 1;
  static char bytes[room];
  static wchar_t back[room];
  UINT ansi = GetACP();
  // Converting fails, too, when the bytes are longer than the field.
  if (WideCharToMultiByte(ansi, 0, address, -1, bytes, room, 0, 0) == 0 ||
      MultiByteToWideChar(ansi, 0, bytes, -1, back, room) == 0 ||
      wcscmp(back, address) != 0)
    return 0;
  return bytes;
}
