// Runs the built program on files in a temporary folder and checks what a
// sysop sees: the console text, the exit status and the files afterwards.
//
//   end_to_end_tests --program=PATH [--prefix="wine"] [--rules=host|dos]
//                    [--console-crlf] [--windows-paths] [--large-files]

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "bcl_model.h"

namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

struct settings {
  std::string program;
  std::vector<std::string> prefix;  // e.g. an emulator to run it under
  bool dos_rules = false;
  bool console_crlf = false;  // the console turns "\n" into "\r\n"
  bool windows_paths = false;  // case-blind, and "\\" separates too
  bool large_files = false;  // takes files of 2 GiB and more
};
settings the;

const std::string banner =
    "\nTORVEX - Echolist in NA format to BCL format converter\n\n";
const std::string usage =
    "Usage: TORVEX.EXE <infile> <outfile> <your address>\n\n";
const std::string well_done = "Well done.\n\n";
const std::string address = "2:5020/1.10";

struct outcome {
  std::string console;
  int status = -1;
};

std::string without_crs_before_lfs(const std::string& text) {
  std::string plain;
  for (std::size_t i = 0; i < text.size(); ++i)
    if (!(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n'))
      plain += text[i];
  return plain;
}

// Runs `words` as a command; returns its standard output and exit status.
outcome run_command(std::vector<std::string> words) {
  std::vector<char*> argv;
  for (std::string& word : words)
    argv.push_back(word.data());
  argv.push_back(nullptr);

  int pipe_ends[2];
  if (pipe(pipe_ends) != 0)
    ADD_FAILURE() << "pipe: " << std::strerror(errno);
  pid_t child = fork();
  if (child == 0) {
    int null_in = open("/dev/null", O_RDONLY);
    dup2(null_in, 0);
    dup2(pipe_ends[1], 1);
    close(pipe_ends[0]);
    close(pipe_ends[1]);
    execvp(argv[0], argv.data());
    _exit(127);
  }
  close(pipe_ends[1]);
  outcome result;
  char block[4096];
  ssize_t got;
  while ((got = read(pipe_ends[0], block, sizeof block)) > 0)
    result.console.append(block, static_cast<std::size_t>(got));
  close(pipe_ends[0]);
  int status = 0;
  waitpid(child, &status, 0);
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  if (the.console_crlf)
    result.console = without_crs_before_lfs(result.console);
  return result;
}

// Runs the program with `args`.
outcome run(const std::vector<std::string>& args) {
  std::vector<std::string> words = the.prefix;
  words.push_back(the.program);
  words.insert(words.end(), args.begin(), args.end());
  return run_command(words);
}

// True when a user with no rights of owner or group can read `file`.
bool others_can_read(const fs::path& file) {
  using fs::perms;
  fs::path at = fs::absolute(file);
  if ((fs::status(at).permissions() & perms::others_read) == perms::none)
    return false;
  for (fs::path folder = at.parent_path(); folder != folder.root_path();
       folder = folder.parent_path())
    if ((fs::status(folder).permissions() & perms::others_exec) == perms::none)
      return false;
  return true;
}

// Returns `file`, or a copy of it in `folder` if others cannot read it.
std::string readable_by_others(const std::string& file, const fs::path& folder) {
  if (others_can_read(file))
    return file;
  fs::path copy = folder / fs::path(file).filename();
  fs::copy_file(file, copy, fs::copy_options::overwrite_existing);
  return copy;
}

// Runs the program with `args` as the unprivileged user 65534 when the tests
// run as root.  The program and the prefix's scripts are copied into `dir`
// where that user cannot reach them, as in a checkout in root's home.
outcome run_unprivileged(const std::vector<std::string>& args,
                         const fs::path& dir) {
  if (geteuid() != 0)
    return run(args);
  std::vector<std::string> words = {"setpriv", "--reuid=65534",
                                    "--regid=65534", "--clear-groups"};
  fs::path copies = dir / "unprivileged";
  fs::create_directory(copies);
  for (const std::string& word : the.prefix)
    words.push_back(fs::is_regular_file(word) ? readable_by_others(word, copies)
                                              : word);
  words.push_back(readable_by_others(the.program, copies));
  words.insert(words.end(), args.begin(), args.end());
  return run_command(words);
}

std::string read_file(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << file.rdbuf();
  return bytes.str();
}

void write_file(const fs::path& path, const std::string& bytes) {
  std::ofstream file(path, std::ios::binary);
  file << bytes;
  ASSERT_TRUE(file.good()) << path;
}

// The header with `created` zero: the tests read the real one separately.
std::string header_without_time(const std::string& origin) {
  return "BCL\0TORVEX"s + std::string(25, '\0') + origin +
         std::string(51 - origin.size(), '\0') + le32(0) + le32(1) +
         std::string(256, '\0');
}

// A file's bytes and modification time, to show that a run left it alone.
struct snapshot {
  std::string bytes;
  long long mtime_ns = 0;
  bool operator==(const snapshot&) const = default;
};

snapshot take_snapshot(const fs::path& path) {
  struct stat info {};
  EXPECT_EQ(stat(path.c_str(), &info), 0) << path;
  return {read_file(path),
          info.st_mtim.tv_sec * 1000000000LL + info.st_mtim.tv_nsec};
}

class EndToEnd : public testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = fs::temp_directory_path() / "torvex_e2e_XXXXXX";
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir = pattern;
    // Reachable by the unprivileged user, but not writable by it.
    fs::permissions(dir, fs::perms::owner_all | fs::perms::group_read |
                             fs::perms::group_exec | fs::perms::others_read |
                             fs::perms::others_exec);
    input = dir / "echoes.na";
    output = dir / "echoes.bcl";
    write_file(input, "ECHO1\r\nECHO2 Description words\r\n");
    // An old modification time shows any write, even within one second.
    struct timespec old[2] = {{1000000000, 0}, {1000000000, 0}};
    utimensat(AT_FDCWD, input.c_str(), old, 0);
    before = take_snapshot(input);
  }
  void TearDown() override { fs::remove_all(dir); }

  // Checks the status, that the console shows the banner and then `message`,
  // and that the input is as it was.
  void expect_failure(const outcome& result, int status,
                      const std::string& message) {
    EXPECT_EQ(result.status, status);
    EXPECT_EQ(result.console, banner + message);
    EXPECT_EQ(take_snapshot(input), before) << "the input changed";
  }

  fs::path dir, input, output;
  snapshot before;
};

int success_status() { return the.dos_rules ? 10 : 0; }

TEST_F(EndToEnd, WrongArgumentCountsShowTheUsage) {
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{}, {input, output},
        {input, output, address, "extra"}}) {
    outcome result = run(args);
    expect_failure(result, 16, usage);
    EXPECT_FALSE(fs::exists(output)) << args.size() << " arguments";
  }
}

TEST_F(EndToEnd, AMissingInputCreatesNoOutput) {
  fs::path missing = dir / "missing.na";
  outcome result = run({missing, output, address});
  expect_failure(result, 17,
                 "Can't open files '" + missing.string() + "' for reading.\n");
  EXPECT_FALSE(fs::exists(output));
}

TEST_F(EndToEnd, AReadOnlyInputCannotBeOpenedForUpdate) {
  fs::permissions(input, fs::perms::owner_read | fs::perms::group_read |
                             fs::perms::others_read);
  outcome result = run_unprivileged({input, output, address}, dir);
  expect_failure(result, 17,
                 "Can't open files '" + input.string() + "' for reading.\n");
  EXPECT_FALSE(fs::exists(output));
}

TEST_F(EndToEnd, AnOutputInAMissingFolderCannotBeOpened) {
  fs::path unreachable = dir / "no_such_folder" / "out.bcl";
  outcome result = run({input, unreachable, address});
  expect_failure(result, 18, "Can't open files '" + unreachable.string() +
                                 "' for writing.\n");
}

TEST_F(EndToEnd, TheInputIsNeverTakenAsTheOutput) {
  fs::create_directory(dir / "sub");
  fs::create_hard_link(input, dir / "hard.na");
  fs::create_symlink(input, dir / "soft.na");
  before = take_snapshot(input);
  std::vector<std::string> spellings = {
      input, dir / "." / "echoes.na", dir / "sub" / ".." / "echoes.na",
      dir / "hard.na", dir / "soft.na"};
  if (the.windows_paths) {
    spellings.push_back(dir.string() + "\\.\\echoes.na");
    spellings.push_back(dir.string() + "/ECHOES.Na");
  }
  for (const std::string& same : spellings) {
    outcome result = run({input, same, address});
    expect_failure(result, 18,
                   "Can't open files '" + same + "' for writing.\n");
  }
}

TEST_F(EndToEnd, AnAddressOfWrongLengthIsRefusedAndEmptiesTheOutput) {
  for (const std::string& bad : {"2:50"s, std::string(52, '1')}) {
    write_file(output, "old contents");
    outcome result = run({input, output, bad});
    expect_failure(result, 19, "Bad address: " + bad + ".\n");
    ASSERT_TRUE(fs::exists(output));
    EXPECT_EQ(fs::file_size(output), 0u);
  }
}

TEST_F(EndToEnd, AWordTooLongEndsTheRunAfterTheWordsBeforeIt) {
  std::string long_word = std::string(51, 'L') + "MORE";
  write_file(input, "FIRST\r\n" + long_word + "\r\nLAST\r\n");
  before = take_snapshot(input);
  outcome result = run({input, output, address});
  expect_failure(result, 20,
                 "Tag too long: " + std::string(51, 'L') + "...\n");
  std::string bcl = read_file(output);
  ASSERT_EQ(bcl.size(), 350u + 18u);
  EXPECT_EQ(bcl.substr(350), entries({"FIRST"}));
}

TEST_F(EndToEnd, AFullDiskIsAFailure) {
  std::string list;
  // Small enough for the last flush, and large enough to fail mid-run.
  for (int tags : {3, 200000}) {
    list.clear();
    for (int i = 0; i < tags; ++i)
      list += "AREA" + std::to_string(i) + "\r\n";
    write_file(input, list);
    before = take_snapshot(input);
    outcome result = run({input, "/dev/full", address});
    expect_failure(result, 21, "Can't write file '/dev/full'.\n");
  }
}

TEST_F(EndToEnd, AReadErrorIsAFailure) {
  // Reading this file at its start fails with an I/O error.
  outcome result = run({"/proc/self/mem", output, address});
  EXPECT_EQ(result.status, 22);
  EXPECT_EQ(result.console, banner + "Can't read file '/proc/self/mem'.\n");
  EXPECT_EQ(fs::file_size(output), 350u);
}

// Files past 2 GiB, where a 32-bit file offset ends.  Asked for by
// --large-files, since the DOS program's disks hold no such file.
class LargeFiles : public EndToEnd {
 protected:
  void SetUp() override {
    EndToEnd::SetUp();
    if (!the.large_files)
      GTEST_SKIP() << "--large-files not given";
    // Sparse: the NUL bytes, which separate words, take no room on the disk.
    std::ofstream list(input, std::ios::binary);
    list.seekp(large_size);
    list << "LAST\r\n";
    ASSERT_TRUE(list.good());
  }
  const std::uintmax_t large_size = (std::uintmax_t{1} << 31) + 1;
};

TEST_F(LargeFiles, AnInputPast2GiBIsReadToItsEnd) {
  outcome result = run({input, output, address});
  EXPECT_EQ(result.status, success_status());
  EXPECT_EQ(result.console, banner + well_done);
  std::string bcl = read_file(output);
  ASSERT_EQ(bcl.size(), 350u + 17u);
  EXPECT_EQ(bcl.substr(350), entries({"LAST"}));
}

TEST_F(LargeFiles, AnInputPast2GiBIsNotTakenAsTheOutput) {
  fs::create_hard_link(input, dir / "hard.na");
  outcome result = run({input, dir / "hard.na", address});
  EXPECT_EQ(result.status, 18);
  EXPECT_EQ(result.console,
            banner + "Can't open files '" + (dir / "hard.na").string() +
                "' for writing.\n");
  EXPECT_EQ(fs::file_size(input), large_size + 6);
}

struct conversion_case {
  const char* name;
  std::string input;
  std::vector<std::string> tags;      // under the host and Windows rules
  std::vector<std::string> dos_tags;  // under the DOS rules, where they differ
  std::string address = "2:5020/1.10";
};

void PrintTo(const conversion_case& c, std::ostream* os) { *os << c.name; }

class Conversion : public EndToEnd,
                   public testing::WithParamInterface<conversion_case> {};

TEST_P(Conversion, WritesTheHeaderAndOneEntryPerWord) {
  const conversion_case& c = GetParam();
  const std::vector<std::string>& tags =
      the.dos_rules && !c.dos_tags.empty() ? c.dos_tags : c.tags;
  write_file(input, c.input);
  write_file(output, std::string(5000, 'x'));  // an old, longer file
  before = take_snapshot(input);
  long long start = std::time(nullptr);
  outcome result = run({input, output, c.address});
  long long finish = std::time(nullptr);

  EXPECT_EQ(result.status, success_status());
  EXPECT_EQ(result.console, banner + well_done);
  EXPECT_EQ(take_snapshot(input), before);
  std::string bcl = read_file(output);
  ASSERT_GE(bcl.size(), 350u);
  unsigned long created = 0;
  for (int i = 3; i >= 0; --i)
    created = created << 8 | static_cast<unsigned char>(bcl[86 + i]);
  EXPECT_GE(static_cast<long long>(created), start);
  EXPECT_LE(static_cast<long long>(created), finish);
  bcl.replace(86, 4, le32(0));
  EXPECT_EQ(bcl, header_without_time(c.address) + entries(tags));
}

INSTANTIATE_TEST_SUITE_P(
    Lists, Conversion,
    testing::Values(
        conversion_case{"CrLfList", "ECHO1\r\nECHO2\r\n\x1A", {"ECHO1", "ECHO2"}},
        conversion_case{"NoLineEnd", "ECHO1 ECHO2", {"ECHO1", "ECHO2"}},
        conversion_case{"Descriptions", "\r\n  MUFFIN\tMuffin's cafe\r\n",
                        {"MUFFIN", "Muffin's", "cafe"}},
        conversion_case{"BareCr", "AB\rCD\r\n", {"AB", "CD"}, {"ABCD"}},
        conversion_case{"HighBytes", "\x80\xC4\xFF\n", {"\x80\xC4\xFF"}},
        conversion_case{"Tag51", std::string(51, 'T') + "\r\n", {std::string(51, 'T')}},
        conversion_case{"Empty", "", {}},
        conversion_case{"CtrlZFirst", "\x1A" "ECHO\r\n", {}},
        conversion_case{"ShortestAddress", "ECHO\n", {"ECHO"}, {}, "1:2/3"},
        conversion_case{"LongestAddress", "ECHO\n", {"ECHO"}, {}, std::string(51, '7')},
        conversion_case{"PercentAddress", "ECHO\n", {"ECHO"}, {}, "2:50%s/%d"}),
    [](const testing::TestParamInfo<conversion_case>& info) {
      return std::string(info.param.name);
    });

}  // namespace

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    auto value = [&](const char* flag) -> const char* {
      std::size_t n = std::strlen(flag);
      return arg.compare(0, n, flag) == 0 ? argv[i] + n : nullptr;
    };
    if (const char* v = value("--program=")) {
      the.program = v;
    } else if (const char* v = value("--prefix=")) {
      std::istringstream words(v);
      for (std::string word; words >> word;)
        the.prefix.push_back(word);
    } else if (const char* v = value("--rules=")) {
      the.dos_rules = std::string(v) == "dos";
    } else if (arg == "--console-crlf") {
      the.console_crlf = true;
    } else if (arg == "--windows-paths") {
      the.windows_paths = true;
    } else if (arg == "--large-files") {
      the.large_files = true;
    } else {
      std::fprintf(stderr, "end_to_end_tests: unknown argument %s\n", argv[i]);
      return 2;
    }
  }
  if (the.program.empty() && !GTEST_FLAG_GET(list_tests)) {
    std::fprintf(stderr, "end_to_end_tests: --program=PATH is needed\n");
    return 2;
  }
  return RUN_ALL_TESTS();
}
