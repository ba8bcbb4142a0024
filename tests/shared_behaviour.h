// What every program does alike, from the steps they share in
// src/program.cc (the banner, the usage, the system's check, opening and
// closing the files) and from ending a run alike (a failed write counting
// most): one set of cases, tests/shared_behaviour_test.cc, that each
// program's suite runs against its program, given its facts below.
#ifndef TORVEX_TESTS_SHARED_BEHAVIOUR_H
#define TORVEX_TESTS_SHARED_BEHAVIOUR_H

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "end_to_end.h"

struct program_facts {
  std::string banner;  // what every run's console starts with
  std::string usage;   // shown after it for a wrong count of arguments
  std::string input_type, output_type;  // the files' extensions: "na", "bcl"
  std::vector<std::string> more_args;   // those after the input and the output
  bool input_for_update;  // opens its input for update too, refusing a read-only one
  // Takes a lone --help and --version (and /? on Windows and DOS), rather
  // than as the wrong count of arguments.
  bool answers_options;
  // A small input, what a run on it shows after the banner, and what it
  // writes, as `comparable` gives it: without what differs from run to run.
  std::string good_input, good_told, good_output;
  std::string (*comparable)(std::string written);
  // The input of `areas` areas AREA0, AREA1, ...; of `flush_areas`, an
  // output past small_room that the closing flush alone writes; of
  // `drive_filling_areas`, one that fills 64 KiB mid-run; of
  // `many_block_areas`, one of many blocks.
  std::string (*input_of)(int areas);
  int flush_areas, drive_filling_areas, many_block_areas;
  // The extension of the file written in the output's place until it is
  // whole, or "" where the output itself is written.
  std::string beside_extension;
  std::string fault;  // after an input's areas, ends the run with an error of the input's
  // Written before the input's first byte is read; nullopt: no output is left.
  std::optional<std::uintmax_t> unread_output_size;
};

/// Returns the facts of the program that this suite runs, as its own
/// cases give them, made once its flags are read.
const program_facts& tested_program();

/// A test of that program, whose folder holds the good input, `input`,
/// and is to hold the output, `output`.
class program_test : public end_to_end_test {
 protected:
  program_test() : end_to_end_test(tested_program().banner) {}
  void SetUp() override;

  /// Returns the arguments of a run from `in` to `out`.
  std::vector<std::string> args(const std::string& in, const std::string& out);

  /// Checks that a run on the good input went well and wrote `out`.
  void expect_good_run(const outcome& result, const fs::path& out);

  const program_facts& tested = tested_program();
};

#endif
