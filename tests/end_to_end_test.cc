// Runs the built converter on files in a temporary folder and checks what a
// sysop sees: the console text, the exit status and the files afterwards.
// The flags are the harness's (end_to_end.h).
//
// Against the DOS program in DOSBox or on FreeDOS (--dos-drive), the cases
// that cannot exist there are skipped, each saying why; the README's DOS
// section lists them.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <string>
#include <vector>

#include "bcl_model.h"
#include "end_to_end.h"

namespace {

using namespace std::string_literals;

const std::string banner =
    "\nTORVEX - Echolist in NA format to BCL format converter\n\n";
const std::string usage =
    "Usage: TORVEX.EXE <infile> <outfile> <your address>\n\n";
const std::string well_done = "Well done.\n\n";
const std::string address = "2:5020/1.10";

// The header with `created` zero: the tests read the real one separately.
std::string header_without_time(const std::string& origin) {
  return "BCL\0TORVEX"s + std::string(25, '\0') + origin +
         std::string(51 - origin.size(), '\0') + le32(0) + le32(1) +
         std::string(256, '\0');
}

// Runs the program with `args` on a terminal, tmux's, with its socket in
// `dir`, and its standard output sent to `log` if one is named; returns what
// the screen shows once the program has ended (up to the line with its
// status), and the exit status.
outcome run_on_terminal(const std::vector<std::string>& args,
                        const fs::path& dir, const fs::path& log = {}) {
  // A server of its own for each run: a new one on the socket of one just
  // killed could meet that one still going down.
  static int runs = 0;
  fs::path socket = dir / ("tmux-" + std::to_string(++runs) + ".socket");
  auto tmux = [&](std::vector<std::string> words) {
    words.insert(words.begin(), {"env", "-u", "TMUX", the.tmux, "-f",
                                 "/dev/null", "-S", socket});
    return run_command(words);
  };
  // The shell tells the status on the screen and stays: a pane's own end
  // can go unnoticed by tmux.  Wide enough that no line of the console wraps.
  const std::string ended = "\n[ended: ";
  std::string run = "\"$@\"";
  if (!log.empty())
    run += " >'" + log.string() + "'";
  std::vector<std::string> start = {
      "new-session", "-d", "-x", "400", "-y", "40", "--", "sh", "-c",
      run + "; printf '\\n[ended: %d]\\n' $?; exec sleep 600", "sh"};
  for (const std::string& word : program_with(args))
    start.push_back(word);
  EXPECT_EQ(tmux(start).status, 0) << "tmux did not start";
  outcome screen;
  // A minute at most, for a first start of Wine.
  std::size_t at = std::string::npos;
  for (int tries = 0; tries < 600 && at == std::string::npos; ++tries) {
    if (tries > 0)
      usleep(100000);
    screen = tmux({"capture-pane", "-p", "-J", "-S", "-"});
    at = screen.console.find(ended);
  }
  tmux({"kill-server"});
  if (at == std::string::npos) {
    ADD_FAILURE() << "the program did not end:\n" << screen.console;
    return screen;
  }
  screen.status = std::atoi(screen.console.c_str() + at + ended.size());
  screen.console.resize(at);
  return screen;
}

class EndToEnd : public end_to_end_test {
 protected:
  EndToEnd() : end_to_end_test(banner) {}
  void SetUp() override {
    end_to_end_test::SetUp();
    output = dir / name("echoes.bcl");
    make_input(dir / name("echoes.na"), "ECHO1\r\nECHO2 Description words\r\n");
  }
};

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
  fs::path missing = dir / name("missing.na");
  outcome result = run({missing, output, address});
  expect_failure(result, 17,
                 "Can't open files '" + shown(missing) + "' for reading.\n");
  EXPECT_FALSE(fs::exists(output));
}

TEST_F(EndToEnd, AReadOnlyInputCannotBeOpenedForUpdate) {
  fs::permissions(input, fs::perms::owner_read | fs::perms::group_read |
                             fs::perms::others_read);
  std::vector<std::string> args = {input, output, address};
  outcome result = the.read_only_attribute ? run(args)
                                           : run_unprivileged(args, dir);
  expect_failure(result, 17,
                 "Can't open files '" + shown(input) + "' for reading.\n");
  EXPECT_FALSE(fs::exists(output));
}

TEST_F(EndToEnd, AnOutputInAMissingFolderCannotBeOpened) {
  fs::path unreachable = dir / name("no_such_folder") / name("out.bcl");
  outcome result = run({input, unreachable, address});
  expect_failure(result, 18, "Can't open files '" + shown(unreachable) +
                                 "' for writing.\n");
}

TEST_F(EndToEnd, TheInputIsNeverTakenAsTheOutput) {
  struct place {
    std::string folder, name, other_case;  // the input's, in `dir`
  };
  std::vector<place> places = {{"", name("echoes.na"), "ECHOES.Na"}};
  if (the.any_script_names)
    places.push_back({"Эхо 日本", "эхо.na", "ЭХО.Na"});
  for (const place& at : places) {
    fs::path folder = at.folder.empty() ? dir : dir / at.folder;
    fs::create_directories(folder / name("sub"));
    make_input(folder / at.name, "ECHO1\r\n");
    std::vector<std::string> spellings = {
        input, folder / "." / at.name, folder / name("sub") / ".." / at.name};
    if (the.dos_drive) {
      // As a sysop types them, on D: in its root folder.
      for (const char* same :
           {"d:\\echoes.na", "ECHOES.NA", ".\\ECHOES.NA", "SUB\\..\\ECHOES.NA",
            "D:ECHOES.NA", "D:\\SUB\\..\\Echoes.Na"})
        spellings.push_back(same);
    } else {
      fs::create_hard_link(input, folder / "hard.na");
      fs::create_symlink(input, folder / "soft.na");
      before = take_snapshot(input);
      spellings.push_back(folder / "hard.na");
      spellings.push_back(folder / "soft.na");
    }
    if (the.windows_paths) {
      spellings.push_back(folder.string() + "\\.\\" + at.name);
      spellings.push_back(folder.string() + "/" + at.other_case);
    }
    for (const std::string& same : spellings) {
      outcome result = run({input, same, address});
      expect_failure(result, 18,
                     "Can't open files '" + shown(same) + "' for writing.\n");
    }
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
  // One byte too long, on a line of its own, and more.
  for (const std::string& long_word :
       {std::string(52, 'L'), std::string(51, 'L') + "MORE"}) {
    write_file(input, "FIRST\r\n" + long_word + "\r\nLAST\r\n");
    before = take_snapshot(input);
    outcome result = run({input, output, address});
    expect_failure(result, 20,
                   "Tag too long: " + std::string(51, 'L') + "...\n");
    std::string bcl = read_file(output);
    ASSERT_EQ(bcl.size(), 350u + 18u);
    EXPECT_EQ(bcl.substr(350), entries({"FIRST"}));
  }
}

TEST_F(EndToEnd, AFullDiskIsAFailure) {
  if (the.dos_drive)
    GTEST_SKIP() << "DOS has no /dev/full; AFullDriveIsAFailure stands in";
  // Small enough for the last flush, and large enough to fail mid-run.
  for (int tags : {3, 200000}) {
    write_file(input, numbered_list(tags).first);
    before = take_snapshot(input);
    outcome result = run({input, "/dev/full", address});
    expect_failure(result, 21, "Can't write file '/dev/full'.\n");
  }
}

// Writes to a drive filled up before the run, which only the flush as the
// output is closed finds full, or to one with 64 KiB free, which fills in
// mid-run.
TEST_F(EndToEnd, AFullDriveIsAFailure) {
  if (the.windows_paths)
    GTEST_SKIP() << "Wine opens files in its server, outside the test's "
                    "mount namespace";
  fs::path small = dir / name("small");
  fs::create_directory(small);
  fs::path out = small / name("out.bcl");
  struct drive_case {
    int free;
    int tags;
  };
  for (drive_case c : {drive_case{0, 3}, drive_case{65536, 5000}}) {
    if (the.dos_drive && the.free_room_env.empty() && c.free == 0)
      continue;  // DOSBox drops the error of its last flush: see the README
    write_file(input, numbered_list(c.tags).first);
    before = take_snapshot(input);
    outcome result = run({input, out, address}, on_small_drive(small, c.free));
    SCOPED_TRACE(std::to_string(c.free) + " bytes free");
    expect_failure(result, 21, "Can't write file '" + shown(out) + "'.\n");
  }
}

// The nightly batch file of the README and of the DOS program's text, run
// by DOS's own shell: its test for ERRORLEVEL 16 holds after every failure
// and after no success.
TEST_F(EndToEnd, ABatchFileTellsEveryFailureFromSuccess) {
  if (!the.batch_files)
    GTEST_SKIP() << "--batch-files not given";
  const std::string test = "IF ERRORLEVEL 16 GOTO FAILED";
  for (const char* text : {"/README.md", "/doc/torvex-dos.txt"})
    EXPECT_NE(read_file(TORVEX_SOURCE_DIR + std::string(text))
                  .find("\n    " + test + "\n"),
              std::string::npos)
        << text << " shows another test";
  fs::copy_file(the.program, dir / "TORVEX.EXE");
  fs::path batch = dir / "NIGHTLY.BAT";
  write_file(batch, "@ECHO OFF\r\nTORVEX.EXE %1 %2 %3\r\n" + test +
                        "\r\nECHO Converted.\r\nGOTO END\r\n"
                        ":FAILED\r\nECHO Failed.\r\n:END\r\n");
  fs::path long_word = dir / "LONG.NA";
  write_file(long_word, std::string(52, 'L') + "\r\n");
  fs::path small = dir / "SMALL";
  fs::create_directory(small);
  struct batch_case {
    std::vector<std::string> args;
    int status;
    std::vector<std::string> before = {};
  };
  std::vector<batch_case> cases = {
      {{input, output, address}, success_status()},
      {{input, output}, 16},
      {{dir / "MISSING.NA", output, address}, 17},
      {{input, dir / "NO_SUCH" / "OUT.BCL", address}, 18},
      {{input, output, "2:50"}, 19},
      {{long_word, output, address}, 20},
      {{input, small / "OUT.BCL", address}, 21, on_small_drive(small, 0)}};
  if (!the.unreadable_env.empty()) {
    fs::path unreadable = dir / "BAD.NA";  // see AReadErrorIsAFailure
    write_file(unreadable, numbered_list(2000).first);
    cases.push_back({{unreadable, output, address}, 22,
                     {"env", the.unreadable_env + "=" + unreadable.string()}});
  }
  for (const batch_case& c : cases) {
    SCOPED_TRACE(c.status);
    std::vector<std::string> words = c.before;
    words.insert(words.end(), the.prefix.begin(), the.prefix.end());
    words.push_back(batch);
    words.insert(words.end(), c.args.begin(), c.args.end());
    outcome result = run_command(words);
    EXPECT_EQ(result.status, c.status);
    EXPECT_EQ(result.console.substr(0, banner.size()), banner);
    const std::string said =
        c.status == success_status() ? "Converted.\n" : "Failed.\n";
    EXPECT_TRUE(result.console.ends_with("\n" + said)) << result.console;
  }
}

TEST_F(EndToEnd, AReadErrorIsAFailure) {
  if (the.dos_drive && the.unreadable_env.empty())
    GTEST_SKIP() << "DOS reaches no /proc/self/mem, nor another read error";
  // Reading this file at its start fails with an I/O error.
  std::string unreadable = "/proc/self/mem";
  std::vector<std::string> before_program;
  if (!the.unreadable_env.empty()) {
    // An input whose first sector the disk fails to read, and longer than
    // the DOS program's block: DOS reads whole sectors straight into it,
    // and reports their errors.  See the README for a shorter one.
    write_file(input, numbered_list(2000).first);
    unreadable = input;
    before_program = {"env", the.unreadable_env + "=" + unreadable};
  }
  outcome result = run({unreadable, output, address}, before_program);
  EXPECT_EQ(result.status, 22);
  EXPECT_EQ(result.console,
            banner + "Can't read file '" + shown(unreadable) + "'.\n");
  EXPECT_EQ(fs::file_size(output), 350u);
}

// A folder and names in Cyrillic and in CJK: no single-byte code page holds
// both scripts.
struct foreign_names {
  std::string folder, input, output;
};
const foreign_names foreign[] = {{"Эхо-листы", "эхо.na", "日本.bcl"},
                                 {"日本語のリスト", "日本.na", "эхо.bcl"}};

const char* const one_script =
    "the program takes names in one code page alone";

TEST_F(EndToEnd, NamesInAnyScriptAreReadAndWritten) {
  if (!the.any_script_names)
    GTEST_SKIP() << one_script;
  for (const foreign_names& names : foreign) {
    fs::path folder = dir / names.folder;
    fs::create_directory(folder);
    make_input(folder / names.input, "ECHO1\r\nECHO2\r\n");
    fs::path written = folder / names.output;
    outcome result = run({input, written, address});
    EXPECT_EQ(result.status, success_status()) << names.folder;
    EXPECT_EQ(result.console, banner + well_done);
    EXPECT_EQ(take_snapshot(input), before);
    std::string bcl = read_file(written);
    ASSERT_GE(bcl.size(), 350u) << written;
    bcl.replace(86, 4, le32(0));
    EXPECT_EQ(bcl, header_without_time(address) + entries({"ECHO1", "ECHO2"}));
  }
}

TEST_F(EndToEnd, AFailedOpenNamesTheFileAsTyped) {
  if (!the.any_script_names)
    GTEST_SKIP() << one_script;
  for (const foreign_names& names : foreign) {
    fs::path missing = dir / names.folder / names.input;
    expect_failure(run({missing, output, address}), 17,
                   "Can't open files '" + shown(missing) + "' for reading.\n");
    EXPECT_FALSE(fs::exists(output));
    fs::path unreachable = dir / names.folder / names.output;
    expect_failure(run({input, unreachable, address}), 18,
                   "Can't open files '" + shown(unreachable) +
                       "' for writing.\n");
  }
}

// On the screen the name is as typed.  In a log, as of a batch file, it is
// in the console's code page, which Wine's console keeps at the OEM one.
TEST_F(EndToEnd, OnATerminalAFileIsNamedAsTypedAndInALogInItsCodePage) {
  if (!the.any_script_names)
    GTEST_SKIP() << one_script;
  if (the.tmux.empty())
    GTEST_SKIP() << "tmux is missing";
  // No single-byte code page of a console shows both scripts.
  fs::path missing = dir / "Эхо 日本" / "эхо.na";
  auto message = [](const std::string& name) {
    return banner + "Can't open files '" + name + "' for reading.\n";
  };
  outcome shown_on_screen = run_on_terminal({missing, output, address}, dir);
  EXPECT_EQ(shown_on_screen.status, 17);
  EXPECT_EQ(shown_on_screen.console, message(missing));

  fs::path log = dir / "torvex.log";
  outcome logged = run_on_terminal({missing, output, address}, dir, log);
  EXPECT_EQ(logged.status, 17);
  EXPECT_EQ(logged.console, "");
  std::string bytes = read_file(log);
  if (the.console_crlf)
    bytes = without_crs_before_lfs(bytes);
  EXPECT_EQ(bytes, message(shown(missing)));
}

TEST_F(EndToEnd, TheAddressIsWrittenInTheSystemsCharsetOrRefused) {
  if (!the.any_script_names)
    GTEST_SKIP() << one_script;
  // Longer than the origin field in UTF-8, not in a single-byte code page.
  std::string ya_22;
  for (int i = 0; i < 22; ++i)
    ya_22 += "Я";
  for (const std::string& typed :
       {"2:5020/1.Вася"s, "2:5020/1.日本"s, "2:5020/1." + ya_22}) {
    int lacked = 0;
    std::string origin = in_charset(typed, the.ansi, &lacked);
    write_file(output, "old contents");
    outcome result = run({input, output, typed});
    if (lacked == 0 && origin.size() <= 51) {
      EXPECT_EQ(result.status, success_status()) << typed;
      EXPECT_EQ(result.console, banner + well_done);
      std::string bcl = read_file(output);
      ASSERT_GE(bcl.size(), 350u) << typed;
      EXPECT_EQ(bcl.substr(35, 51),
                origin + std::string(51 - origin.size(), '\0'));
    } else {
      expect_failure(result, 19, "Bad address: " + shown(typed) + ".\n");
      EXPECT_EQ(fs::file_size(output), 0u) << typed;
    }
  }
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

// DOSBox sets the DOS clock from the host's in whole seconds, and emulates
// time from there: on a busy host its clock may run a few seconds behind.
long long clock_slack() { return the.dos_drive ? 3 : 0; }

// The time after a run.  The library's time(), which a program may read,
// is a coarse clock that can lag the precise one by a tick; read after the
// run, the precise one is never behind what the program read.
long long precise_now() {
  return std::chrono::duration_cast<std::chrono::seconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

// Returns the header's creation time, and zeroes it in `bcl`.
long long take_created(std::string& bcl) {
  unsigned long created = 0;
  for (int i = 3; i >= 0; --i)
    created = created << 8 | static_cast<unsigned char>(bcl[86 + i]);
  bcl.replace(86, 4, le32(0));
  return static_cast<long long>(created);
}

// DOS keeps the local time of its zone: TZ names the zone, and without it
// the clock is taken as UTC.  The DOS prefix runs its clock in the host's
// zone, UTC when TZ is unset, so the header must show the real time.
TEST_F(EndToEnd, TheCreationTimeIsUtcWhateverTheZone) {
  for (const std::vector<std::string>& zone :
       {std::vector<std::string>{"env", "-u", "TZ"}, {"env", "TZ=MSK-3"},
        {"env", "TZ=EST5EDT"}}) {
    SCOPED_TRACE(zone.back());
    long long start = std::time(nullptr);
    outcome result = run({input, output, address}, zone);
    long long finish = precise_now();
    EXPECT_EQ(result.status, success_status());
    std::string bcl = read_file(output);
    ASSERT_GE(bcl.size(), 350u);
    long long created = take_created(bcl);
    EXPECT_GE(created, start - clock_slack());
    EXPECT_LE(created, finish);
  }
}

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
  long long finish = precise_now();

  EXPECT_EQ(result.status, success_status());
  EXPECT_EQ(result.console, banner + well_done);
  EXPECT_EQ(take_snapshot(input), before);
  std::string bcl = read_file(output);
  ASSERT_GE(bcl.size(), 350u);
  long long created = take_created(bcl);
  EXPECT_GE(created, start - clock_slack());
  EXPECT_LE(created, finish);
  EXPECT_EQ(bcl, header_without_time(c.address) + entries(tags));
}

// Every byte from 0x80 to 0xFF, in words of 51, 51 and 26 bytes.
conversion_case high_bytes() {
  conversion_case c{"AllHighBytes", "", {""}};
  for (int byte = 0x80; byte <= 0xFF; ++byte) {
    if (c.tags.back().size() == 51) {
      c.input += c.tags.back() + "\r\n";
      c.tags.push_back("");
    }
    c.tags.back() += static_cast<char>(byte);
  }
  c.input += c.tags.back() + "\r\n";
  return c;
}

// 209 KB: many blocks of the DOS program, however it sizes them, so that
// words cross their ends.
conversion_case many_blocks() {
  auto list = numbered_list(20000);
  return {"ManyBlocks", list.first, list.second};
}

// A tag of every length a line can hold, ended by CR LF, so that each way
// the DOS program finds the end of a word is taken.
conversion_case every_length() {
  conversion_case c{"EveryLength", "", {}};
  for (int length = 1; length <= 51; ++length) {
    c.tags.push_back(std::string(length, static_cast<char>('A' + length % 26)));
    c.input += c.tags.back() + "\r\n";
  }
  return c;
}

conversion_case shipped_sample() {
  return {"ShippedSample",
          read_file(TORVEX_SOURCE_DIR "/examples/sample.na"),
          {"FIDONEWS", "FIDOTEST", "NETMAIL", "RU.FIDOTECH", "SU.GENERAL",
           "MUFFIN", "PUBLIC_KEYS", "BBS_ADS", "DOS_INTEREST", "LINUX",
           "WIN95", "FN_SYSOP"}};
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
        conversion_case{"TextAfterCtrlZ", "ECHO1\r\n\x1A" "ECHO2\r\n", {"ECHO1"}},
        conversion_case{"NulSeparates", "AB\0CD\r\n"s, {"AB", "CD"}},
        high_bytes(), many_blocks(), every_length(), shipped_sample(),
        conversion_case{"ShortestAddress", "ECHO\n", {"ECHO"}, {}, "1:2/3"},
        conversion_case{"LongestAddress", "ECHO\n", {"ECHO"}, {}, std::string(51, '7')},
        conversion_case{"PercentAddress", "ECHO\n", {"ECHO"}, {}, "2:50%s/%d"}),
    [](const testing::TestParamInfo<conversion_case>& info) {
      return std::string(info.param.name);
    });

}  // namespace
