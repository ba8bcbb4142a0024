// The cases of what every program does alike, run by each program's suite
// against its program: the facts that differ, its banner, its arguments,
// its files, come from that suite (shared_behaviour.h).
//
// Against the DOS program (--dos-drive), the cases that cannot exist there
// are skipped, each saying why.

#include "shared_behaviour.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <set>
#include <string>
#include <thread>
#include <vector>

using namespace std::string_literals;

void program_test::SetUp() {
  end_to_end_test::SetUp();
  output = dir / name("echoes." + tested.output_type);
  make_input(dir / name("echoes." + tested.input_type), tested.good_input);
}

std::vector<std::string> program_test::args(const std::string& in, const std::string& out) {
  std::vector<std::string> words = {in, out};
  words.insert(words.end(), tested.more_args.begin(), tested.more_args.end());
  return words;
}

void program_test::expect_good_run(const outcome& result, const fs::path& out) {
  EXPECT_EQ(result.status, success_status());
  EXPECT_EQ(result.console, tested.banner + tested.good_told);
  EXPECT_EQ(take_snapshot(input), before) << "the input changed";
  EXPECT_EQ(tested.comparable(read_file(out)), tested.good_output);
}

namespace {

// `text` in upper case, and with its first letter alone in upper case.
std::string upper(std::string text) {
  for (char& c : text)
    c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}
std::string capitalised(const std::string& text) {
  return upper(text.substr(0, 1)) + text.substr(1);
}

std::string cannot_read_open(const std::string& shown_path) {
  return "Can't open files '" + shown_path + "' for reading.\n";
}
std::string cannot_write_open(const std::string& shown_path) {
  return "Can't open files '" + shown_path + "' for writing.\n";
}

class Program : public program_test {};

// Every count short of the program's, none among them, and one more.
TEST_F(Program, WrongArgumentCountsShowTheUsage) {
  const std::vector<std::string> all = args(input, output);
  for (std::size_t count = 0; count <= all.size() + 1; ++count) {
    if (count == all.size())
      continue;
    SCOPED_TRACE(std::to_string(count) + " arguments");
    std::vector<std::string> given(all.begin(), all.begin() + std::min(count, all.size()));
    if (count > all.size())
      given.push_back("extra");
    expect_failure(run(given), 16, tested.usage);
    EXPECT_FALSE(fs::exists(output));
  }
}

// A lone --help shows the usage, and --version the version, with status 0,
// where the program takes them; /? on Windows and DOS too.  A program that
// does not takes each as one argument of too few.
TEST_F(Program, HelpAndVersionAnswerWhereTaken) {
  const std::string& usage = tested.usage;
  const std::string name = usage.substr(7, usage.find(".EXE") - 7);
  std::vector<std::pair<std::string, std::string>> options = {
      {"--help", usage}, {"--version", name + " " TORVEX_VERSION "\n\n"}};
  if (the.windows_paths || the.dos_drive)
    options.push_back({"/?", usage});
  for (const auto& [option, told] : options) {
    SCOPED_TRACE(option);
    outcome result = run({option});
    if (tested.answers_options) {
      EXPECT_EQ(result.status, 0);
      EXPECT_EQ(result.console, tested.banner + told);
    } else {
      EXPECT_EQ(result.status, 16);
      EXPECT_EQ(result.console, tested.banner + usage);
    }
  }
}

// An output that is there already is emptied first: none of its bytes
// stays past the new ones.
TEST_F(Program, AnOutputThereIsWrittenOverWhole) {
  write_file(output, std::string(5000, 'x'));
  expect_good_run(run(args(input, output)), output);
}

TEST_F(Program, AMissingInputCreatesNoOutput) {
  fs::path missing = dir / name("missing." + tested.input_type);
  expect_failure(run(args(missing, output)), 17, cannot_read_open(shown(missing)));
  EXPECT_FALSE(fs::exists(output));
}

// A name is the name typed: a wildcard in it picks no file, even where one
// matches, as cmd hands it on.  Only Windows' start-up code expands them,
// and only when asked.
TEST_F(Program, AWildcardInANameIsTakenAsTyped) {
  if (!the.windows_paths)
    GTEST_SKIP() << "only a Windows program's start-up code expands wildcards";
  write_file(dir / name("other." + tested.input_type), tested.good_input);
  for (const std::string& pattern : {"echoe?."s, "*."s}) {
    fs::path typed = dir / name(pattern + tested.input_type);
    expect_failure(run(args(typed, output)), 17, cannot_read_open(shown(typed)));
    EXPECT_FALSE(fs::exists(output)) << pattern;
  }
}

// A program that opens its input for update too refuses one that its user
// may not write; one that only reads it reads it.  The output goes where
// the user may write.
TEST_F(Program, AReadOnlyInputIsReadUnlessOpenedForUpdate) {
  fs::permissions(input, fs::perms::owner_read | fs::perms::group_read |
                             fs::perms::others_read);
  before = take_snapshot(input);
  fs::path folder = dir / name("out");
  fs::create_directory(folder);
  fs::permissions(folder, fs::perms::all);
  output = folder / name("echoes." + tested.output_type);
  outcome result = run_unprivileged(args(input, output), dir);
  if (!tested.input_for_update) {
    expect_good_run(result, output);
    return;
  }
  expect_failure(result, 17, cannot_read_open(shown(input)));
  EXPECT_FALSE(fs::exists(output));
}

TEST_F(Program, AnOutputInAMissingFolderCannotBeOpened) {
  fs::path unreachable = dir / name("no_such_folder") / name("out." + tested.output_type);
  expect_failure(run(args(input, unreachable)), 18, cannot_write_open(shown(unreachable)));
}

TEST_F(Program, TheInputIsNeverTakenAsTheOutput) {
  const std::string type = tested.input_type;
  struct place {
    std::string folder, name, other_case;  // the input's, in `dir`
  };
  std::vector<place> places = {{"", name("echoes." + type), "ECHOES." + capitalised(type)}};
  if (the.any_script_names)
    places.push_back({"Эхо 日本", "эхо." + type, "ЭХО." + capitalised(type)});
  for (const place& at : places) {
    fs::path folder = at.folder.empty() ? dir : dir / at.folder;
    fs::create_directories(folder / name("sub"));
    make_input(folder / at.name, tested.good_input);
    std::vector<std::string> spellings = {
        input, folder / "." / at.name, folder / name("sub") / ".." / at.name};
    if (the.dos_drive) {
      // As a sysop types them, on D: in its root folder.
      const std::string upper_name = "ECHOES." + upper(type);
      for (const std::string& same :
           {"d:\\echoes." + type, upper_name, ".\\" + upper_name, "SUB\\..\\" + upper_name,
            "D:" + upper_name, "D:\\SUB\\..\\Echoes." + capitalised(type)})
        spellings.push_back(same);
    } else {
      fs::create_hard_link(input, folder / ("hard." + type));
      fs::create_symlink(input, folder / ("soft." + type));
      before = take_snapshot(input);
      spellings.push_back(folder / ("hard." + type));
      spellings.push_back(folder / ("soft." + type));
    }
    if (the.windows_paths) {
      spellings.push_back(folder.string() + "\\.\\" + at.name);
      spellings.push_back(folder.string() + "/" + at.other_case);
    }
    for (const std::string& same : spellings)
      expect_failure(run(args(input, same)), 18, cannot_write_open(shown(same)));
  }
}

// A FIFO takes the output as it is written, when its reader comes late:
// the program waits at its open.  Should the program not wait, the reader
// then waits for a writer that is gone, and the test opens one for it,
// which ends its read with what the FIFO held: nothing.
TEST_F(Program, AFifoWhoseReaderComesLateTakesTheWholeOutput) {
  if (the.dos_drive || the.windows_paths)
    GTEST_SKIP() << "a DOS or Windows program names no FIFO as a file";
  fs::path fifo = dir / "fifo";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  std::string got;
  std::atomic<bool> read_done{false};
  std::thread reader([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    got = read_file(fifo);
    read_done = true;
  });
  outcome result = run(args(input, fifo));
  while (!read_done) {
    int writer = open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
    if (writer >= 0)
      close(writer);
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  reader.join();
  EXPECT_EQ(result.status, success_status());
  EXPECT_EQ(result.console, tested.banner + tested.good_told);
  EXPECT_EQ(tested.comparable(got), tested.good_output);
  std::set<std::string> left;
  for (const auto& entry : fs::directory_iterator(dir))
    left.insert(entry.path().filename().string());
  EXPECT_EQ(left, (std::set<std::string>{input.filename().string(), "fifo"}))
      << "a file was left beside the FIFO";
}

// Small enough for the last flush, and large enough to fail mid-run; and
// a write that fails matters more than a fault of the input after it.
TEST_F(Program, AFullDiskIsAFailure) {
  if (the.dos_drive)
    GTEST_SKIP() << "DOS has no /dev/full; AFullDriveIsAFailure stands in";
  for (const std::string& bytes :
       {tested.good_input, tested.input_of(tested.many_block_areas),
        tested.good_input + tested.fault}) {
    make_input(input, bytes);
    expect_failure(run(args(input, "/dev/full")), 21, "Can't write file '/dev/full'.\n");
  }
}

// The output's close fails, its bytes written: on a network share or a
// removable disk the last flush or the close may be where a write fails.
TEST_F(Program, AFailedCloseOfTheOutputIsAFailure) {
  if (std::string why = why_no_preload(); !why.empty())
    GTEST_SKIP() << why;
  for (const std::string& bytes :
       {tested.good_input, tested.good_input + tested.fault}) {
    make_input(input, bytes);
    fs::path written = output;
    if (!tested.beside_extension.empty())
      written.replace_extension(tested.beside_extension);
    outcome result = run(args(input, output),
                         with_stdio_shim({"TORVEX_FCLOSE_FAILS=" + written.string()}));
    expect_failure(result, 21, "Can't write file '" + shown(output) + "'.\n");
  }
}

// Writes to a drive filled up before the run, or with room for a part of
// the output, which only the flush as the output is closed finds full, or
// to one with 64 KiB free, which fills in mid-run; each with a fault of the
// input after the areas too, but for the last.
TEST_F(Program, AFullDriveIsAFailure) {
  if (the.windows_paths)
    GTEST_SKIP() << "Wine opens files in its server, outside the test's "
                    "mount namespace";
  fs::path small = dir / name("small");
  fs::create_directory(small);
  fs::path out = small / name("out." + tested.output_type);
  struct drive_case {
    int free;
    std::string input;
  };
  const std::string& good = tested.good_input;
  const std::string& fault = tested.fault;
  const std::string flushed = tested.input_of(tested.flush_areas);
  const std::string filling = tested.input_of(tested.drive_filling_areas);
  for (const drive_case& c : {drive_case{0, good}, drive_case{0, good + fault},
                              drive_case{small_room, flushed},
                              drive_case{small_room, flushed + fault},
                              drive_case{65536, filling}}) {
    if (the.dos_drive && c.free == 0)
      continue;  // DOSBox writes a new file over a full disk's root folder: see doc/developing.md
    make_input(input, c.input);
    fs::remove(out);  // whose room the run would get back
    SCOPED_TRACE(std::to_string(c.free) + " bytes free");
    expect_failure(run(args(input, out), on_small_drive(small, c.free)), 21,
                   "Can't write file '" + shown(out) + "'.\n");
  }
  // With the room for it, the same drive takes the whole output.
  make_input(input, tested.good_input);
  fs::remove(out);
  expect_good_run(run(args(input, out), on_small_drive(small, small_room)), out);
}

TEST_F(Program, AReadErrorIsAFailure) {
  if (the.dos_drive)
    GTEST_SKIP() << "DOSBox turns a failed read into a short one: see doc/developing.md";
  // Reading this file at its start fails with an I/O error.
  const std::string unreadable = "/proc/self/mem";
  expect_failure(run(args(unreadable, output)), 22,
                 "Can't read file '" + shown(unreadable) + "'.\n");
  if (tested.unread_output_size)
    EXPECT_EQ(fs::file_size(output), *tested.unread_output_size);
  else
    EXPECT_FALSE(fs::exists(output));
}

// The input's close fails, as on a network share: what was read cannot be
// trusted, and the run says so.  A program that opens its input for update
// too closes that handle first, and so refuses the input as it opens it.
TEST_F(Program, AFailedCloseOfTheInputIsAFailure) {
  if (std::string why = why_no_preload(); !why.empty())
    GTEST_SKIP() << why;
  outcome result = run(args(input, output),
                       with_stdio_shim({"TORVEX_FCLOSE_FAILS=" + input.string()}));
  if (tested.input_for_update)
    expect_failure(result, 17, cannot_read_open(shown(input)));
  else
    expect_failure(result, 22, "Can't read file '" + shown(input) + "'.\n");
}

// DOS before 3.0, which has no TRUENAME for the same-file check, is refused
// after the banner; 3.0 is enough.
TEST_F(Program, DosBeforeThreeIsRefused) {
  if (the.version_env.empty())
    GTEST_SKIP() << "--version-env not given";
  auto as_version = [](const char* version) {
    return std::vector<std::string>{"env", the.version_env + "=" + version};
  };
  expect_failure(run(args(input, output), as_version("2.11")), 23,
                 "Needs DOS 3.0 or later.\n");
  EXPECT_FALSE(fs::exists(output));
  expect_good_run(run(args(input, output), as_version("3.00")), output);
}

// DOS gives the program the memory that its header asks for, or does not
// run it: in that much it runs, and in a paragraph less DOS refuses it
// rather than let it run short.  The prefix fails a run that writes past
// the memory given, as a stack or data too large for the header's count
// would.
TEST_F(Program, RunsInTheMemoryItsHeaderAsksForAndNoLess) {
  if (the.memory_env.empty())
    GTEST_SKIP() << "--memory-env not given";
  const unsigned long needed = dos_memory_needed(the.program);
  auto in_memory = [](unsigned long bytes) {
    return std::vector<std::string>{"env", the.memory_env + "=" + std::to_string(bytes)};
  };
  outcome refused = run(args(input, output), in_memory(needed - 16));
  EXPECT_EQ(refused.status, 126) << "not refused in " << needed - 16 << " bytes";
  EXPECT_EQ(refused.console, "");
  EXPECT_FALSE(fs::exists(output));
  SCOPED_TRACE(std::to_string(needed) + " bytes");
  expect_good_run(run(args(input, output), in_memory(needed)), output);
}

// A folder and names in Cyrillic and in CJK: no single-byte code page holds
// both scripts.
struct foreign_names {
  std::string folder, input, output;
};
std::vector<foreign_names> foreign() {
  const std::string& in = tested_program().input_type;
  const std::string& out = tested_program().output_type;
  return {{"Эхо-листы", "эхо." + in, "日本." + out}, {"日本語のリスト", "日本." + in, "эхо." + out}};
}

const char* const one_script = "the program takes names in one code page alone";

TEST_F(Program, NamesInAnyScriptAreReadAndWritten) {
  if (!the.any_script_names)
    GTEST_SKIP() << one_script;
  for (const foreign_names& names : foreign()) {
    SCOPED_TRACE(names.folder);
    fs::path folder = dir / names.folder;
    fs::create_directory(folder);
    make_input(folder / names.input, tested.good_input);
    fs::path written = folder / names.output;
    expect_good_run(run(args(input, written)), written);
  }
}

// A file that is not there, before its folder is made and after.
TEST_F(Program, AFailedOpenNamesTheFileAsTyped) {
  if (!the.any_script_names)
    GTEST_SKIP() << one_script;
  for (const foreign_names& names : foreign()) {
    fs::path folder = dir / names.folder;
    for (bool made : {false, true}) {
      SCOPED_TRACE(made ? "in a folder" : "in no folder");
      if (made)
        fs::create_directory(folder);
      fs::path missing = folder / ("нет " + names.input);
      expect_failure(run(args(missing, output)), 17, cannot_read_open(shown(missing)));
      EXPECT_FALSE(fs::exists(output));
      fs::path unreachable = folder / names.folder / names.output;
      expect_failure(run(args(input, unreachable)), 18, cannot_write_open(shown(unreachable)));
    }
  }
}

}  // namespace
