// TORVEX: converts an echolist in NA format into a BCL file.

#include <cstdio>
#include <cstring>

#include "bcl_writer.h"
#include "clock.h"
#include "exit_status.h"
#include "na_reader.h"
#include "platform.h"
#include "same_file.h"

namespace {

const unsigned min_address_length = 5;

// Every error ends the run after its one line; this is where those that name
// an argument end it.
int fail(exit_status status, const char* format, const arg_char* typed) {
  print_typed(format, typed);
  return status;
}

bool close_output(bcl_output& out) {
  bool written = bcl_output_flush(out);
  return std::fclose(out.file) == 0 && written;
}

// Static: a small-model DOS program's stack has room for neither block.
na_input in;
bcl_output out;

}  // namespace

extern const char program_name[] = "TORVEX";

int program_main(int argc, arg_char* argv[]) {
  std::fputs("\nTORVEX - Echolist in NA format to BCL format converter\n\n",
             stdout);
  const char* unfit = unfit_system_line();
  if (unfit != 0) {
    std::fputs(unfit, stdout);
    return status_unfit_system;
  }
  if (argc != 4) {
    std::fputs("Usage: TORVEX.EXE <infile> <outfile> <your address>\n\n",
               stdout);
    return status_usage;
  }
  const arg_char* in_path = argv[1];
  const arg_char* out_path = argv[2];
  const arg_char* address = argv[3];

  std::FILE* in_file = open_file(in_path, "r+b");
  if (in_file == 0)
    return fail(status_cannot_read_open,
                "Can't open files '%s' for reading.\n", in_path);
  // Opening the input again for writing would empty it before it is read.
  if (is_same_file(in_file, in_path, out_path))
    return fail(status_cannot_write_open,
                "Can't open files '%s' for writing.\n", out_path);
  std::FILE* out_file = open_file(out_path, "w+b");
  if (out_file == 0)
    return fail(status_cannot_write_open,
                "Can't open files '%s' for writing.\n", out_path);
  const char* origin = header_address(address);
  std::size_t address_length = origin == 0 ? 0 : std::strlen(origin);
  if (address_length < min_address_length ||
      address_length > bcl_origin_size)
    return fail(status_bad_address, "Bad address: %s.\n", address);

  // The blocks are buffers enough; a second one in the library only copies.
  // Should the library refuse, the run is merely slower.
  std::setvbuf(in_file, 0, _IONBF, 0);
  std::setvbuf(out_file, 0, _IONBF, 0);
  na_input_start(in, in_file);
  bcl_output_start(out, out_file);
  write_bcl_header(out, origin, utc_now());
  char tag[tag_buffer_size];
  while (!na_at_end(in) && !out.failed && read_na_tag(in, tag))
    write_bcl_entry(out, tag);

  bool read_closed = std::fclose(in_file) == 0;
  // A file that did not reach the disk matters more than why reading stopped.
  if (!close_output(out))
    return fail(status_write_failed, "Can't write file '%s'.\n", out_path);
  if (in.error == na_tag_too_long) {
    std::printf("Tag too long: %s...\n", tag);  // the input's own bytes
    return status_tag_too_long;
  }
  if (in.error == na_read_failed || !read_closed)
    return fail(status_read_failed, "Can't read file '%s'.\n", in_path);
  std::fputs("Well done.\n\n", stdout);
  return status_success;
}
