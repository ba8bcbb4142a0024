#ifndef TORVEX_SYSTEM_H
#define TORVEX_SYSTEM_H

#include <cstdio>

// What the run takes from the system beyond the C library: the command line
// as the system gives it, files opened by those names, and the typed text
// shown back.  Windows gives UTF-16 (system-win32.cc); POSIX and DOS give
// bytes that the C library takes as they are (system-portable.cc).
#ifdef TORVEX_WIDE_ARGUMENTS
typedef wchar_t arg_char;
#else
typedef char arg_char;
#endif

/// The whole run, defined by each program's entry file (torvex.cc,
/// bcl2na.cc); returns the exit status.  The system's entry function hands
/// it the arguments.
int program_main(int argc, arg_char* argv[]);

/// The program's name as its users know it, "TORVEX" say; defined beside
/// program_main.
extern const char program_name[];

/// True where options are written "/?" too, as on Windows and DOS.
extern const bool slash_options;

/// Returns the line saying that this system cannot run the program, or 0
/// when it can.
const char* unfit_system_line();

/// Opens the file named `path` with the fopen mode `mode`; returns 0 when it
/// cannot be opened.
std::FILE* open_file(const arg_char* path, const char* mode);

/// True when `path` names a FIFO, which a writer must open for writing
/// alone so that it waits for its reader.
bool is_fifo(const arg_char* path);

/// Writes `format` to standard output with `typed`, a command-line argument,
/// in place of its one "%s", so that the user reads the argument as typed.
void print_typed(const char* format, const arg_char* typed);

#endif
