#include "program.h"

#include "same_file.h"

namespace {

bool is_option(const arg_char* arg, const char* option) {
  for (; *option != '\0'; ++arg, ++option)
    if (*arg != static_cast<unsigned char>(*option))
      return false;
  return *arg == 0;
}

// Shows the usage or the version when `arg` asks for either.
bool answer(const arg_char* arg, const char* usage) {
  if (is_option(arg, "--help") || (slash_options && is_option(arg, "/?"))) {
    std::fputs(usage, stdout);
    return true;
  }
  if (!is_option(arg, "--version"))
    return false;
  std::printf("%s %s\n\n", program_name, TORVEX_VERSION);
  return true;
}

}  // namespace

bool start_program(const char* banner, const char* usage, int argc,
                   const arg_char* const* argv, int wanted, bool answers,
                   exit_status& status) {
  std::fputs(banner, stdout);
  const char* unfit = unfit_system_line();
  if (unfit != 0) {
    std::fputs(unfit, stdout);
    status = status_unfit_system;
    return false;
  }
  if (answers && argc == 2 && answer(argv[1], usage)) {
    status = status_answered;
    return false;
  }
  if (argc != wanted) {
    std::fputs(usage, stdout);
    status = status_usage;
    return false;
  }
  return true;
}

exit_status fail(exit_status status, const char* format, const arg_char* typed) {
  print_typed(format, typed);
  return status;
}

namespace {

// Opened for update too where `writable`, which refuses a list its user may
// not write, but read through a read-only descriptor opened first: a FIFO
// then waits for its writer, and a reader holding a pipe's writing end
// never sees its end.
std::FILE* open_input(const arg_char* path, bool writable) {
  std::FILE* read = open_file(path, "rb");
  if (read == 0 || !writable)
    return read;
  std::FILE* update = open_file(path, "r+b");
  if (update == 0 || std::fclose(update) != 0) {
    std::fclose(read);
    return 0;
  }
  return read;
}

}  // namespace

bool open_files(const arg_char* in_path, bool in_writable, const arg_char* out_path,
                const arg_char* written_path, std::FILE*& in, std::FILE*& out,
                exit_status& status) {
  in = open_input(in_path, in_writable);
  if (in == 0) {
    status = fail(status_cannot_read_open, "Can't open files '%s' for reading.\n",
                  in_path);
    return false;
  }
  // Opening the input again for writing would empty it before it is read,
  // and a new list that took its place would lose it.  A FIFO opened for
  // update takes the bytes without waiting for a reader, and they are lost
  // when none has come by the close.
  out = written_path == 0 || is_same_file(in, in_path, out_path) ||
                (written_path != out_path && is_same_file(in, in_path, written_path))
            ? 0
            : open_file(written_path, is_fifo(written_path) ? "wb" : "w+b");
  if (out == 0) {
    status = fail(status_cannot_write_open, "Can't open files '%s' for writing.\n",
                  out_path);
    return false;
  }
  // The blocks are buffers enough; a second one in the library only copies.
  // Should the library refuse, the run is merely slower.
  std::setvbuf(in, 0, _IONBF, 0);
  std::setvbuf(out, 0, _IONBF, 0);
  return true;
}

bool close_output(block_output& out) {
  bool written = block_output_flush(out);
  return std::fclose(out.file) == 0 && written;
}
