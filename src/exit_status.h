#ifndef TORVEX_EXIT_STATUS_H
#define TORVEX_EXIT_STATUS_H

#include "rules.h"

/// The exit statuses that batch files and scripts test.
enum exit_status {
  status_success = dos_rules ? 10 : 0,
  status_answered = 0,  // --help, --version: on DOS too
  status_usage = 16,
  status_cannot_read_open = 17,
  status_cannot_write_open = 18,
  status_bad_address = 19,
  status_tag_too_long = 20,
  status_write_failed = 21,
  status_read_failed = 22,
  status_unfit_system = 23,
  status_not_bcl = 24,       // bcl2na: shorter than the header, or another signature
  status_damaged_entry = 25, // bcl2na: an entry's size or strings do not fit it
  status_no_areas = 26,      // mkbcl: the list names no area
  status_not_text = 27,      // mkbcl: UTF-16, or a NUL byte
  status_line_too_long = 28  // mkbcl: a line longer than max_line_length
};

#endif
