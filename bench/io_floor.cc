// The converter's I/O and nothing else: reads a list in the converter's
// 64 KiB blocks and writes as many bytes as its BCL file holds, through the
// same library calls, the writes keeping pace with the reads as the
// converter's do.  What the converter takes beyond this is its own work.
//   io_floor INFILE OUTFILE BYTES
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

const std::size_t block_size = 65536;
unsigned char in_block[block_size];
unsigned char out_block[block_size];

bool write_block(std::FILE* file, const unsigned char* bytes, std::size_t count) {
  return std::fwrite(bytes, 1, count, file) == count;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: io_floor INFILE OUTFILE BYTES\n");
    return 2;
  }
  unsigned long long total = std::strtoull(argv[3], nullptr, 10);
  std::FILE* in = std::fopen(argv[1], "r+b");
  std::FILE* out = in ? std::fopen(argv[2], "w+b") : nullptr;
  if (!out) {
    std::perror("io_floor");
    return 1;
  }
  std::fseek(in, 0, SEEK_END);
  unsigned long long in_size = std::ftell(in);
  std::rewind(in);
  // Filled first, as the converter's block is: the pages of a block never
  // written are all the kernel's one zero page, which every write copies
  // from the cache.
  std::memset(out_block, 0xAA, block_size);
  std::setvbuf(in, nullptr, _IONBF, 0);
  std::setvbuf(out, nullptr, _IONBF, 0);

  unsigned long long read = 0, written = 0;
  bool ok = true;
  std::size_t got;
  while ((got = std::fread(in_block, 1, block_size, in)) > 0) {
    read += got;
    // The output due for the input read so far, in whole blocks.
    unsigned long long due = in_size ? total * read / in_size : total;
    while (ok && written + block_size <= due) {
      ok = write_block(out, out_block, block_size);
      written += block_size;
    }
  }
  ok = ok && !std::ferror(in) &&
       write_block(out, out_block, total - written) &&
       std::fflush(out) == 0;
  ok = std::fclose(in) == 0 && ok;
  ok = std::fclose(out) == 0 && ok;
  if (!ok) {
    std::fprintf(stderr, "io_floor: a read or write failed\n");
    return 1;
  }
  return 0;
}
