// The least a converter of the same compiler can do: reads the list and
// writes as many bytes as the BCL file holds, in the DOS program's blocks.
//
//   DOSFLOOR INFILE OUTFILE BYTES
#include <cstdio>
#include <cstdlib>

#include "rules.h"

namespace {
unsigned char in_block[io_block_size];
unsigned char out_block[io_block_size];
}

int main(int argc, char* argv[]) {
  if (argc != 4)
    return 2;
  std::FILE* in = std::fopen(argv[1], "rb");
  std::FILE* out = std::fopen(argv[2], "wb");
  if (in == 0 || out == 0)
    return 3;
  std::setvbuf(in, 0, _IONBF, 0);
  std::setvbuf(out, 0, _IONBF, 0);
  while (std::fread(in_block, 1, io_block_size, in) > 0) {
  }
  unsigned long left = std::strtoul(argv[3], 0, 10);
  while (left > 0) {
    unsigned n = left < io_block_size ? static_cast<unsigned>(left) : io_block_size;
    if (std::fwrite(out_block, 1, n, out) != n)
      return 4;
    left -= n;
  }
  return std::fclose(out) == 0 && std::fclose(in) == 0 ? 0 : 5;
}
