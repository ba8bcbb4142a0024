// TORVEX: converts an echolist in NA format into a BCL file.

#include <cstdio>
#include <cstring>

#include "bcl_writer.h"
#include "clock.h"
#include "exit_status.h"
#include "header_address.h"
#include "na_reader.h"
#include "program.h"

namespace {

const unsigned min_address_length = 5;

// Static: the DOS program's stack, in its one segment, has room for neither
// block.
na_input in;
block_output out;

}  // namespace

extern const char program_name[] = "TORVEX";

int program_main(int argc, arg_char* argv[]) {
  exit_status status;
  if (!start_program("\nTORVEX - Echolist in NA format to BCL format converter\n\n",
                     "Usage: TORVEX.EXE <infile> <outfile> <your address>\n\n",
                     argc, argv, 4, false, status))
    return status;
  const arg_char* in_path = argv[1];
  const arg_char* out_path = argv[2];
  const arg_char* address = argv[3];

  std::FILE* in_file;
  std::FILE* out_file;
  if (!open_files(in_path, true, out_path, out_path, in_file, out_file, status))
    return status;
  const char* origin = header_address(address);
  std::size_t address_length = origin == 0 ? 0 : std::strlen(origin);
  if (address_length < min_address_length ||
      address_length > bcl_origin_size)
    return fail(status_bad_address, "Bad address: %s.\n", address);

  na_input_start(in, in_file);
  block_output_start(out, out_file);
  write_bcl_header(out, origin, utc_now());
  char tag[tag_buffer_size];
  convert_words(in, out, tag);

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
