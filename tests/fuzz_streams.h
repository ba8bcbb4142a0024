// What the fuzz targets share: the check that stops a run which breaks an
// invariant, and the streams that they drive the program's parts on.
#ifndef TORVEX_TESTS_FUZZ_STREAMS_H
#define TORVEX_TESTS_FUZZ_STREAMS_H

#include <cstdio>
#include <cstdlib>
#include <string>

/// Stops the run, naming `what`, unless it `holds`.
inline void check(bool holds, const char* what) {
  if (!holds) {
    std::fprintf(stderr, "invariant broken: %s\n", what);
    std::abort();
  }
}

/// The input's bytes in a temporary file, from its start, and an output
/// stream in memory.
struct fuzz_streams {
  std::FILE* in;
  std::FILE* out;
  char* written = nullptr;
  std::size_t written_size = 0;

  explicit fuzz_streams(const std::string& input)
      : in(std::tmpfile()), out(open_memstream(&written, &written_size)) {
    check(in && out, "streams open");
    check(std::fwrite(input.data(), 1, input.size(), in) == input.size(), "input stored");
    std::rewind(in);
  }

  /// Closes both streams; returns the bytes written to the output.
  std::string close() {
    std::fclose(in);
    std::fclose(out);
    std::string bytes(written, written_size);
    std::free(written);
    return bytes;
  }
};

#endif
