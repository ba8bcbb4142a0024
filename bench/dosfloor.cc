// The least a converter on the same DOS layer can do: reads the list and
// writes as many bytes as the BCL file holds, in the DOS program's blocks.
//
//   DOSFLOOR INFILE OUTFILE BYTES

#include <cstdio>

#include "system.h"
#include "io_block.h"

namespace {
unsigned char in_block[io_block_size];
unsigned char out_block[io_block_size];
}  // namespace

extern const char program_name[] = "DOSFLOOR";

int program_main(int argc, char* argv[]) {
  if (argc != 4)
    return 2;
  std::FILE* in = std::fopen(argv[1], "rb");
  std::FILE* out = std::fopen(argv[2], "w+b");
  if (in == 0 || out == 0)
    return 3;
  while (std::fread(in_block, 1, io_block_size, in) > 0) {
  }
  unsigned long left = 0;
  for (const char* digit = argv[3]; *digit >= '0' && *digit <= '9'; ++digit)
    left = left * 10 + static_cast<unsigned long>(*digit - '0');
  while (left > 0) {
    unsigned n = left < io_block_size ? static_cast<unsigned>(left) : io_block_size;
    if (std::fwrite(out_block, 1, n, out) != n)
      return 4;
    left -= n;
  }
  return std::fclose(out) == 0 && std::fclose(in) == 0 ? 0 : 5;
}
