// The DOS programs' own DOS layer, run in DOS as they are: its files, its
// arguments, its environment and its formats, each call as DOS answers
// it.  Run as
//
//   DOS_LAYER_TEST.EXE ONE TWO D:\FOLDER\LAYER.TMP    (TZ set to `zone` below)
//
// with a file to make, it prints each check that fails, then "N passed, N
// failed"; its status is 0 when none failed.

#include <cstdio>
#include <cstring>

#include "int21-dos.h"
#include "system.h"
#include "same_file.h"

namespace {

const char zone[] = "CET-1CEST,M3.5.0,M10.5.0/3";
const char scratch_name[] = "\\LAYER.TMP";
const char* scratch;

unsigned passed, failed;

void check(bool holds, const char* what) {
  if (holds) {
    ++passed;
  } else {
    ++failed;
    std::printf("FAILED: %s\n", what);
  }
}

bool same(const char* a, const char* b) { return a != 0 && std::strcmp(a, b) == 0; }

// DOS's own removal (41h), beside the layer's calls.
void remove_file(const char* path) {
  dos_registers r = {0x4100, 0, 0, near_address(path), 0, 0};
  int21(r);
}

// Returns `path`, set to the scratch file's folder and then `name`.
char* beside_scratch(char* path, const char* name) {
  unsigned folder = std::strlen(scratch) - (sizeof scratch_name - 1);
  std::memcpy(path, scratch, folder);
  std::memcpy(path + folder, name, std::strlen(name) + 1);
  return path;
}

// Closes the handle of `file` behind the layer's back.
void close_handle(std::FILE* file) {
  dos_registers r = {0x3E00, file->handle, 0, 0, 0, 0};
  int21(r);
}

void check_arguments(int argc, char* argv[]) {
  check(argc == 4, "three arguments from the command tail");
  unsigned length = argc == 4 ? std::strlen(argv[3]) : 0;
  check(argc == 4 && same(argv[1], "ONE") && same(argv[2], "TWO") &&
            length > sizeof scratch_name &&
            same(argv[3] + length - (sizeof scratch_name - 1), scratch_name),
        "each argument whole, the last to the tail's end");
}

void check_environment() {
  check(same(dos_environment("TZ"), zone), "TZ's value");
  check(dos_environment("T") == 0, "no value for a name that only begins another");
  check(dos_environment("TZX") == 0, "no value for a name that another begins");
  check(dos_environment("COMSPEC") != 0, "a variable after TZ or before it");
}

void check_formats() {
  char text[64];
  std::sprintf(text, "%04ld-%02ld-%02ld %s %u%%", 2099L, 12L, 1L, "UTC", 350u);
  check(same(text, "2099-12-01 UTC 350%"), "dates, strings and a percent sign");
  std::sprintf(text, "%lu %lu %d %ld", 4294967295UL, 0UL, -22, -2147483647L - 1);
  check(same(text, "4294967295 0 -22 -2147483648"), "the ends of each number's range");
}

void check_files() {
  remove_file(scratch);
  check(std::fopen(scratch, "rb") == 0, "a missing file does not open");
  std::FILE* file = std::fopen(scratch, "w+b");
  check(file != 0, "a new file is made");
  if (file == 0)
    return;
  check(std::fwrite("0123456789", 1, 10, file) == 10, "ten bytes written");
  check(std::fseek(file, -4, SEEK_CUR) == 0, "a step back");
  char back[8] = {0};
  check(std::fread(back, 1, 8, file) == 4 && same(back, "6789"),
        "the last four bytes read back, and no more");
  check(std::ferror(file) == 0, "the file's end is no error");
  check(std::fclose(file) == 0, "the new file closed");

  // DOS refuses a write to a file open for reading (carry set, AX its
  // error 5): five bytes, so that the error code is not taken for a count.
  file = std::fopen(scratch, "rb");
  check(file != 0, "the file opens for reading");
  if (file == 0)
    return;
  check(std::fwrite("ABCDE", 1, 5, file) == 0, "a refused write writes nothing");
  check(std::ferror(file) != 0, "a refused write is an error");
  std::fclose(file);
  // Closed behind the layer's back, the handle is gone when it reads from
  // it, and when it closes it.
  file = std::fopen(scratch, "rb");
  check(file != 0, "the file opens for reading again");
  if (file == 0)
    return;
  close_handle(file);
  char byte;
  check(std::fread(&byte, 1, 1, file) == 0 && std::ferror(file) != 0,
        "a read that DOS refuses is an error");
  std::fclose(file);
  file = std::fopen(scratch, "rb");
  check(file != 0, "the file opens once more");
  if (file == 0)
    return;
  close_handle(file);
  check(std::fclose(file) != 0, "a close that DOS refuses is an error");

  char other[128];
  check(is_same_file(0, scratch, beside_scratch(other, "\\.\\layer.tmp")),
        "one file by two spellings");
  check(!is_same_file(0, scratch, beside_scratch(other, "\\OTHER.TMP")), "two files");

  // A line longer than the console's buffer leaves the layer's files as
  // they were: four open at once, as many as it keeps.
  char line[201];
  std::memset(line, '-', sizeof line - 1);
  line[sizeof line - 1] = '\0';
  std::printf("%s\n", line);
  std::FILE* open[4];
  unsigned opened = 0;
  while (opened < 4 && (open[opened] = std::fopen(scratch, "rb")) != 0)
    ++opened;
  check(opened == 4, "four files open at once after a long line");
  while (opened > 0)
    std::fclose(open[--opened]);
  remove_file(scratch);
}

}  // namespace

extern const char program_name[] = "DOS_LAYER_TEST";

int program_main(int argc, char* argv[]) {
  check(unfit_system_line() == 0, "this DOS runs the programs");
  check_arguments(argc, argv);
  check_environment();
  check_formats();
  if (argc == 4) {
    scratch = argv[3];
    check_files();
  }
  std::printf("%u passed, %u failed\n", passed, failed);
  return failed == 0 ? 0 : 1;
}
