#ifndef TORVEX_PROGRAM_H
#define TORVEX_PROGRAM_H

#include <cstdio>

#include "block_output.h"
#include "exit_status.h"
#include "system.h"

// The steps that both programs' runs begin and end with.

/// Prints `banner`, then checks that this system can run the program and
/// that it was given `wanted` arguments; returns false, with `status` set
/// after the line that says why (`usage` for the arguments), when not.
/// Where `answers`, a lone "--help" (or "/?" where options are so written)
/// shows `usage`, and "--version" the version, with status_answered: 0,
/// on DOS too.
bool start_program(const char* banner, const char* usage, int argc,
                   const arg_char* const* argv, int wanted, bool answers,
                   exit_status& status);

/// Writes `format` with `typed` in place of its "%s" and returns `status`:
/// every error ends the run after its one line.
exit_status fail(exit_status status, const char* format, const arg_char* typed);

/// Opens the input `in_path` for reading, and where `in_writable` refuses
/// it unless it opens for update too; then, unless `out_path` names the
/// input, the file `written_path` for it, created or emptied, for update
/// unless it is a FIFO: `out_path` itself, a name beside it, or 0 where it
/// may not be written.  Both without the library's buffer.  Returns
/// false, with `status` set after its message, when one cannot be opened.
bool open_files(const arg_char* in_path, bool in_writable, const arg_char* out_path,
                const arg_char* written_path, std::FILE*& in, std::FILE*& out,
                exit_status& status);

/// Hands the buffered bytes to the file and closes it; returns false if
/// this or any earlier write failed.
bool close_output(block_output& out);

#endif
