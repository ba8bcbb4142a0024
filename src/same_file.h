#ifndef TORVEX_SAME_FILE_H
#define TORVEX_SAME_FILE_H

#include <cstdio>

#include "system.h"

/// Returns true when `out_path` names the file that is open as `in`
/// (opened from `in_path`), by any spelling or link: opening it for writing
/// would empty the input.
bool is_same_file(std::FILE* in, const arg_char* in_path,
                  const arg_char* out_path);

#endif
