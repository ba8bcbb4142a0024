// BCL2NA: writes the areas of a BCL file as an echolist in NA format, one
// area a line, and says what the file's header holds.

#include <cstdio>
#include <cstring>

#include "bcl_reader.h"
#include "echolist_writer.h"
#include "program.h"
#include "utc_text.h"

namespace {

// Shows a header field's text, with '?' for a control character, which
// would move the console's cursor.
void show_field(const char* label, const char* field) {
  std::fputs(label, stdout);
  for (const unsigned char* at = reinterpret_cast<const unsigned char*>(field);
       *at != 0; ++at)
    std::putchar(*at < 0x20 || *at == 0x7F ? '?' : *at);
  std::putchar('\n');
}

const char* list_kind(unsigned long flags) {
  bool complete = (flags & bcl_list_complete) != 0;
  bool update = (flags & bcl_list_update) != 0;
  if (complete)
    return update ? "complete, update" : "complete";
  return update ? "update" : "unmarked";
}

void show_summary(const bcl_header& header, const echolist_counts& counts) {
  show_field("Origin:    ", header.origin);
  if (header.size != bcl_header_size) {
    std::printf("Header:    %u bytes, for ", header.size);
    show_field("", header.destination);
  }
  show_field("Generator: ", header.generator);
  char created[utc_text_size];
  format_utc(header.created, created);
  std::printf("Created:   %s UTC\n", created);
  std::printf("List:      %s\n", list_kind(header.flags));
  std::printf("Areas:     %lu written, %lu to remove left out\n",
              counts.written, counts.left_out);
}

// The message's format: the offset, written out, and the path's "%s".
void report_damage(const bcl_offset& at, const arg_char* in_path) {
  char format[64];
  char offset[bcl_offset_text_size];
  format_bcl_offset(at, offset);
  std::sprintf(format, "Damaged entry at byte %s of '%%s'.\n", offset);
  print_typed(format, in_path);
}

// Static: the DOS program's stack, in its one segment, has room for neither
// block.
bcl_input in;
block_output out;

}  // namespace

extern const char program_name[] = "BCL2NA";

int program_main(int argc, arg_char* argv[]) {
  exit_status status;
  if (!start_program("\nBCL2NA - BCL format to echolist in NA format converter\n\n",
                     "Usage: BCL2NA.EXE <infile> <outfile>\n\n", argc, argv, 3, true, status))
    return status;
  const arg_char* in_path = argv[1];
  const arg_char* out_path = argv[2];

  std::FILE* in_file;
  std::FILE* out_file;
  if (!open_files(in_path, false, out_path, out_path, in_file, out_file, status))
    return status;
  bcl_input_start(in, in_file);
  block_output_start(out, out_file);
  bcl_header header;
  bcl_entry entry;
  echolist_counts counts;
  bcl_result result = read_bcl_header(in, header);
  if (result == bcl_read)
    result = write_echolist(in, out, entry, counts);

  bool read_closed = std::fclose(in_file) == 0;
  // A file that did not reach the disk matters more than why reading stopped.
  if (!close_output(out))
    return fail(status_write_failed, "Can't write file '%s'.\n", out_path);
  if (result == bcl_read_failed || !read_closed)
    return fail(status_read_failed, "Can't read file '%s'.\n", in_path);
  if (result == bcl_not_bcl)
    return fail(status_not_bcl, "Not a BCL file: '%s'.\n", in_path);
  if (result == bcl_damaged) {
    report_damage(entry.offset, in_path);
    return status_damaged_entry;
  }
  show_summary(header, counts);
  std::fputs("Well done.\n\n", stdout);
  return status_success;
}
