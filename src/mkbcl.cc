// MKBCL: makes a BCL file of an echolist of one area a line, its tag and
// its description, and puts it in the output's place only once it is whole.

#include <cstdio>

#include "area_reader.h"
#include "bcl_writer.h"
#include "clock.h"
#include "exit_status.h"
#include "fido_address.h"
#include "header_address.h"
#include "output_place.h"
#include "program.h"

namespace {

// Static: the DOS program's stack, in its one segment, has room for neither
// block.
area_input in;
block_output out;
arg_char fresh_path[path_room];

// Writes `format`, whose "%lu" takes the line's number and "%%s" the path.
exit_status fail_in_line(exit_status status, const char* format, const arg_char* path) {
  char text[80];
  std::sprintf(text, format, in.line);
  return fail(status, text, path);
}

// Says why the list cannot be used, if it cannot, and returns the status.
exit_status outcome(unsigned long areas, bool read_closed,
                    bool written, const arg_char* in_path, const arg_char* out_path) {
  // A file that did not reach the disk matters more than why reading stopped.
  if (!written)
    return fail(status_write_failed, "Can't write file '%s'.\n", out_path);
  switch (in.error) {
    case area_tag_too_long:
      return fail_in_line(status_tag_too_long, "Tag too long in line %lu of '%%s'.\n", in_path);
    case area_line_too_long:
      return fail_in_line(status_line_too_long, "Line %lu of '%%s' is too long.\n", in_path);
    case area_nul_byte:
      return fail_in_line(status_not_text, "NUL byte in line %lu of '%%s'.\n", in_path);
    case area_utf16:
      return fail(status_not_text, "Can't read UTF-16 file '%s'.\n", in_path);
    case area_read_failed:
      break;
    case area_no_error:
      if (!read_closed)
        break;
      if (areas == 0)
        return fail(status_no_areas, "No areas in file '%s'.\n", in_path);
      return status_success;
  }
  return fail(status_read_failed, "Can't read file '%s'.\n", in_path);
}

}  // namespace

extern const char program_name[] = "MKBCL";

int program_main(int argc, arg_char* argv[]) {
  exit_status status;
  if (!start_program("\nMKBCL - NA echolist with descriptions to BCL format converter\n\n",
                     "Usage: MKBCL.EXE <infile> <outfile> <your address>\n\n",
                     argc, argv, 4, true, status))
    return status;
  const arg_char* in_path = argv[1];
  const arg_char* out_path = argv[2];
  const arg_char* address = argv[3];

  const char* origin = header_address(address);
  if (origin == 0 || !is_fido_address(origin))
    return fail(status_bad_address, "Bad address: %s.\n", address);
  output_kind kind = kind_of_output(out_path);
  const arg_char* written_path = out_path;
  if (kind == output_read_only)
    written_path = 0;
  else if (kind == output_file)
    written_path = name_beside(out_path, "$$$", fresh_path) ? fresh_path : 0;
  std::FILE* in_file;
  std::FILE* out_file;
  if (!open_files(in_path, false, out_path, written_path, in_file, out_file, status))
    return status;

  area_input_start(in, in_file);
  block_output_start(out, out_file);
  write_bcl_header(out, origin, utc_now());
  unsigned long areas = convert_areas(in, out);
  bool read_closed = std::fclose(in_file) == 0;
  bool written = close_output(out);
  status = outcome(areas, read_closed, written, in_path, out_path);
  if (written_path == fresh_path) {
    if (status == status_success && !put_in_place(fresh_path, out_path))
      status = fail(status_write_failed, "Can't write file '%s'.\n", out_path);
    if (status != status_success)
      remove_file(fresh_path);  // the output is as it was, and nothing is left beside it
  }
  if (status == status_success)
    std::fputs("Well done.\n\n", stdout);
  return status;
}
