// Writes a seeded NA echolist to standard output: the same bytes every time.
//   make_echolist TAGS
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

// Draws tags from one xorshift state, so a longer list begins with the whole of a shorter one;
// repeated tags are not filtered out.
int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_echolist TAGS\n");
    return 2;
  }
  long tags = std::atol(argv[1]);
  // Must not be zero: the shifts and xors would then yield zero for ever.
  std::uint64_t state = 0x9E3779B97F4A7C15ULL;
  auto next = [&state] {  // xorshift64*
    state ^= state >> 12;
    state ^= state << 25;
    state ^= state >> 27;
    return (state * 0x2545F4914F6CDD1DULL) >> 32;
  };
  static const char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789._-";
  std::vector<char> line;
  for (long i = 0; i < tags; ++i) {
    line.clear();
    int length = 4 + static_cast<int>(next() % 17);  // 4 to 20 characters
    // sizeof counts the string's zero byte, hence the 1 taken off.
    for (int j = 0; j < length; ++j)
      line.push_back(letters[next() % (sizeof letters - 1)]);
    line.push_back('\r');
    line.push_back('\n');
    if (std::fwrite(line.data(), 1, line.size(), stdout) != line.size())
      return 1;
  }
  // Closing flushes buffered lines, so a late write error still reaches the exit status.
  return std::fclose(stdout) == 0 ? 0 : 1;
}
