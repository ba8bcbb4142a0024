// Runs the built converter on files in a temporary folder and checks what a
// sysop sees: the console text, the exit status and the files afterwards.
// The flags are the harness's (end_to_end.h).  The cases that every
// program shares (shared_behaviour_test.cc) run with the converter's facts,
// at the end.
//
// Against the DOS program in DOSBox (--dos-drive), the cases that cannot
// exist there are skipped, each saying why; doc/developing.md lists them.

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "bcl_model.h"
#include "random_list.h"
#include "shared_behaviour.h"

namespace {

using namespace std::string_literals;

const std::string banner =
    "\nTORVEX - Echolist in NA format to BCL format converter\n\n";
const std::string well_done = "Well done.\n\n";
const std::string address = "2:5020/1.10";

// The header with `created` zero: the tests read the real one separately.
std::string header_without_time(const std::string& origin) {
  return "BCL\0TORVEX"s + std::string(25, '\0') + origin +
         std::string(51 - origin.size(), '\0') + le32(0) + le32(1) +
         std::string(256, '\0');
}

// Runs the command `words` (such as program_with(args)) on a terminal,
// tmux's, with its socket in `dir`, and its standard output sent to `log` if
// one is named; returns what the screen shows once the command has ended (up
// to the line with its status), and the exit status.
outcome run_on_terminal(const std::vector<std::string>& words,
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
  start.insert(start.end(), words.begin(), words.end());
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

// Returns the console's text that went to file `log`, its lines ended as
// run_command ends them.
std::string read_console_log(const fs::path& log) {
  std::string bytes = read_file(log);
  return the.console_crlf ? without_crs_before_lfs(bytes) : bytes;
}

class EndToEnd : public program_test {};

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
  fs::path many = dir / "MANY.NA";  // more than the small drive's room
  write_file(many, numbered_list(400).first);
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
      {{many, small / "OUT.BCL", address}, 21, on_small_drive(small, small_room)}};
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

// The prefix's DOS reports the version asked for to the programs it runs,
// as one that prints it shows.
TEST_F(EndToEnd, DosReportsTheVersionAsked) {
  if (the.dos_version.empty())
    GTEST_SKIP() << "--dos-version not given";
  // mov ah,30h; int 21h; mov bx,ax (BL the major version, BH the minor);
  // then, each with mov ah,02h; int 21h: BL in one digit, '.', and BH in
  // two (aam parts them); mov ax,4C00h; int 21h.
  const std::string prints_version =
      "\xB4\x30\xCD\x21\x8B\xD8"
      "\x8A\xD3\x80\xC2\x30\xB4\x02\xCD\x21"
      "\xB2\x2E\xB4\x02\xCD\x21"
      "\x8A\xC7\xD4\x0A\x8B\xD8"
      "\x8A\xD7\x80\xC2\x30\xB4\x02\xCD\x21"
      "\x8A\xD3\x80\xC2\x30\xB4\x02\xCD\x21"
      "\xB8\x00\x4C\xCD\x21"s;
  fs::path program = dir / "DOSVER.COM";
  write_file(program, prints_version);
  std::vector<std::string> words = the.prefix;
  words.push_back(program);
  outcome result = run_command(words);
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.console, the.dos_version);
}

// The prefix's machine is the oldest that the DOS programs are for, a 386,
// which a 486's BSWAP and CPUID are not: a program that runs one of them
// after a 386's own MOVZX catches the invalid-opcode exception it raises.
TEST_F(EndToEnd, TheDosMachineRefusesA486sInstructions) {
  if (!the.dos_386)
    GTEST_SKIP() << "--dos-386 not given";
  struct instruction_case {
    const char* name;
    std::string bytes;
    const char* shown;
    int status;
  };
  for (const instruction_case& c :
       {instruction_case{"MOVZX EAX, AL", "\x66\x0F\xB6\xC0"s, "Y", 0},
        {"BSWAP EAX", "\x66\x0F\xC8"s, "N", 6}, {"CPUID", "\x0F\xA2"s, "N", 6}}) {
    SCOPED_TRACE(c.name);
    // mov ax,2506h; mov dx,refused; int 21h (INT 6, the invalid opcode's,
    // to `refused`); the instruction; mov dl,'Y'; mov ah,02h; int 21h;
    // mov ax,4C00h; int 21h.  refused: mov dl,'N'; mov ah,02h; int 21h;
    // mov ax,4C06h; int 21h.
    const std::string after = "\xB2Y\xB4\x02\xCD\x21\xB8\x00\x4C\xCD\x21"s;
    unsigned refused = 0x100 + 8 + static_cast<unsigned>(c.bytes.size() + after.size());
    std::string program = "\xB8\x06\x25\xBA"s + static_cast<char>(refused & 0xFF) +
                          static_cast<char>(refused >> 8) + "\xCD\x21"s + c.bytes + after +
                          "\xB2N\xB4\x02\xCD\x21\xB8\x06\x4C\xCD\x21"s;
    fs::path com = dir / "CPU.COM";
    write_file(com, program);
    outcome result = run_command(program_with({}, com));
    EXPECT_EQ(result.console, c.shown);
    EXPECT_EQ(result.status, c.status);
  }
}

const char* const one_script =
    "the program takes names in one code page alone";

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
  std::vector<std::string> command = program_with({missing, output, address});
  outcome shown_on_screen = run_on_terminal(command, dir);
  EXPECT_EQ(shown_on_screen.status, 17);
  EXPECT_EQ(shown_on_screen.console, message(missing));

  fs::path log = dir / "torvex.log";
  outcome logged = run_on_terminal(command, dir, log);
  EXPECT_EQ(logged.status, 17);
  EXPECT_EQ(logged.console, "");
  EXPECT_EQ(read_console_log(log), message(shown(missing)));
}

// Once Windows' cmd has set the console's code page with chcp, a log takes
// the name in that page: KOI8-R (20866) here, neither the ANSI nor the OEM
// one.  Only a console has a code page to set, hence the terminal.
TEST_F(EndToEnd, AfterChcpALogNamesTheFileInThePageItSet) {
  if (!the.windows_shell)
    GTEST_SKIP() << "--windows-shell not given";
  if (the.tmux.empty())
    GTEST_SKIP() << "tmux is missing";
  fs::path missing = dir / "Эхо 日本" / "эхо.na";
  std::vector<std::string> command = the.prefix;
  command.insert(command.end(), {"cmd", "/c", "chcp", "20866", ">nul", "&",
                                 the.program, missing, output, address});
  fs::path log = dir / "torvex.log";
  outcome logged = run_on_terminal(command, dir, log);
  EXPECT_EQ(logged.status, 17);
  EXPECT_EQ(logged.console, "");
  EXPECT_EQ(read_console_log(log), banner + "Can't open files '" +
                                       in_charset(missing, "KOI8-R") +
                                       "' for reading.\n");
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

// A list that comes through a pipe is read to its end, though the program
// also opens it for update: a reader that held the pipe's writing end would
// wait for ever.  `timeout` ends a run that hangs.
const char* const no_pipes =
    "Windows and DOS programs name no pipe or FIFO as a file";
const std::vector<std::string> hang_limit = {"timeout", "60"};

// Checks that a run succeeded and wrote every one of `tags` to `output`.
void expect_every_tag(const outcome& result, const fs::path& output,
                      const std::vector<std::string>& tags) {
  EXPECT_EQ(result.status, success_status());
  EXPECT_EQ(result.console, banner + well_done);
  std::string bcl = read_file(output);
  ASSERT_GE(bcl.size(), 350u);
  take_created(bcl);
  EXPECT_TRUE(bcl == header_without_time(address) + entries(tags))
      << "not every tag, as listed, in " << bcl.size() << " bytes";
}

TEST_F(EndToEnd, AListPipedInThroughDevStdinIsReadToItsEnd) {
  if (the.dos_drive || the.windows_paths)
    GTEST_SKIP() << no_pipes;
  auto list = numbered_list(20000);  // many times what a pipe holds
  std::vector<std::string> words = hang_limit;
  for (const std::string& word : program_with({"/dev/stdin", output, address}))
    words.push_back(word);
  outcome result = run_command(words, list.first);
  expect_every_tag(result, output, list.second);
}

// Waits until the process `pid` sleeps, as a FIFO's writer does in open,
// the one call it makes that waits before it writes.
void wait_until_asleep(pid_t pid) {
  for (int tries = 0; tries < 1000; ++tries) {
    std::string stat = read_file("/proc/" + std::to_string(pid) + "/stat");
    if (stat.substr(stat.rfind(')') + 2, 1) == "S")
      return;
    usleep(1000);
  }
  ADD_FAILURE() << "process " << pid << " never slept";
}

// Runs the program, under the words `before`, on a FIFO that a writer of its
// own fills with 20000 tags, once it waits in open when `waiting`.
void expect_a_fifo_read_whole(const fs::path& dir, const fs::path& output,
                              const std::vector<std::string>& before, bool waiting) {
  auto list = numbered_list(20000);
  fs::path fifo = dir / "echoes.fifo";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0) << std::strerror(errno);
  pid_t writer = feed(list.first, -1, fifo);
  if (waiting)
    wait_until_asleep(writer);
  outcome result = run({fifo, output, address}, before);
  if (result.status != success_status())
    kill(writer, SIGKILL);  // it may wait for a reader yet
  int written = -1;
  waitpid(writer, &written, 0);
  EXPECT_EQ(written, 0) << "the writer could not write the whole list";
  expect_every_tag(result, output, list.second);
}

TEST_F(EndToEnd, AListFromANamedFifoIsReadToItsEnd) {
  if (the.dos_drive || the.windows_paths)
    GTEST_SKIP() << no_pipes;
  expect_a_fifo_read_whole(dir, output, hang_limit, false);
}

// A writer that waits in open goes on as soon as the FIFO has a reader;
// with each fclose held up, as on a busy system, the FIFO opened for update
// first would lose that reader as it closed, its writer would die of
// SIGPIPE, and the run would wait for another for ever.
TEST_F(EndToEnd, AFifosWaitingWriterFinishesThoughEachCloseIsSlow) {
  if (the.dos_drive || the.windows_paths)
    GTEST_SKIP() << no_pipes;
  if (std::string why = why_no_preload(); !why.empty())
    GTEST_SKIP() << why;
  std::vector<std::string> before = {"timeout", "10"};
  for (const std::string& word : with_stdio_shim({"TORVEX_FCLOSE_HOLD_MS=100"}))
    before.push_back(word);
  expect_a_fifo_read_whole(dir, output, before, true);
}

// The texts' recipes for torvex, run as the texts show them from sh, in
// folder `fido`, with torvex on the PATH; the nightly ones are mkbcl's
// (tests/mkbcl_test.cc).
class Recipe : public EndToEnd {
 protected:
  void SetUp() override {
    EndToEnd::SetUp();
    if (the.dos_drive || the.windows_paths || the.dos_rules || !the.prefix.empty())
      GTEST_SKIP() << "the shell recipes are for the Linux program";
    fido = dir / "fido";
    fs::create_directory(fido);
    fs::permissions(fido, fs::perms::all);
    fs::create_directory(dir / "bin");
    fs::copy_file(the.program, dir / "bin" / "torvex");
  }

  // Writes `bytes` as `file` in `fido`, with the rights `rights`.
  void make_list(const std::string& file, const std::string& bytes, fs::perms rights) {
    fs::remove(fido / file);
    write_file(fido / file, bytes);
    fs::permissions(fido / file, rights);
  }

  // Runs `command` under sh, after the command words `before`, its errors
  // shown on the console too.  As another user than the lists' where the
  // tests run as root, who may read and write any file.
  outcome in_sh(const std::string& command, const std::vector<std::string>& before = {}) {
    std::vector<std::string> words = before;
    if (geteuid() == 0)
      words.insert(words.end(), {"setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"});
    words.insert(words.end(), {"env", "-C", fido, "PATH=" + (dir / "bin").string() + ":/usr/bin:/bin",
                               "sh", "-c", "exec 2>&1\n" + command});
    return run_command(words);
  }

  fs::path fido;
};

const fs::perms readable = fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;

// The texts' remedy for status 17 on a list that one may read but not
// write, someone else's: a copy of one's own converts, and the remedy fails
// as torvex fails on a list of its own, on a word too long and on a full
// disk.  Where the list cannot be copied, torvex does not run: given an
// empty or cut copy, it would say "Well done.".
TEST_F(Recipe, ACopyOfYourOwnConvertsAListThatYouMayReadButNotWrite) {
  const std::string line = "cat echoes.na >mine.na && torvex mine.na echoes.new 2:5020/1.10";
  for (const char* text : {"/README.md", "/doc/torvex.1"})
    EXPECT_NE(read_file(TORVEX_SOURCE_DIR + std::string(text)).find(line), std::string::npos)
        << text << " shows another remedy";
  make_list("echoes.na", "ECHO1\r\nECHO2\r\n", readable);
  EXPECT_EQ(in_sh("torvex echoes.na echoes.new 2:5020/1.10").status, 17);
  struct copied_case {
    const char* what;
    std::optional<std::string> list;  // none: it is missing
    std::optional<int> room;  // on a small drive, the room left
    int status;
    std::string told;  // after torvex's banner; none where torvex does not run
    std::optional<std::vector<std::string>> made;  // the tags written, where they are known
  };
  // The room of one page of the drive: the copy takes it, the new list finds none.
  for (const copied_case& c :
       {copied_case{"a good list", "ECHO1\r\nECHO2\r\n", {}, 0, well_done, {{"ECHO1", "ECHO2"}}},
        copied_case{"a word too long", "ECHO1\r\n" + std::string(52, 'L') + "\r\nECHO2\r\n", {},
                    20, "Tag too long: " + std::string(51, 'L') + "...\n", {{"ECHO1"}}},
        copied_case{"a full disk", "ECHO1\r\nECHO2\r\n", 4096, 21,
                    "Can't write file 'echoes.new'.\n", std::nullopt},
        copied_case{"the list missing", std::nullopt, {}, 1, "", std::nullopt}}) {
    SCOPED_TRACE(c.what);
    fs::remove(fido / "echoes.na");
    if (c.list)
      make_list("echoes.na", *c.list, readable);
    fs::remove(fido / "echoes.new");
    fs::remove(fido / "mine.na");
    outcome result = in_sh(line, c.room ? on_small_drive(fido, *c.room) : std::vector<std::string>{});
    EXPECT_EQ(result.status, c.status);
    if (!c.list) {
      EXPECT_NE(result.console.find("echoes.na"), std::string::npos) << result.console;
      EXPECT_EQ(result.console.find(banner), std::string::npos) << "torvex ran";
      EXPECT_FALSE(fs::exists(fido / "echoes.new"));
      continue;
    }
    EXPECT_EQ(result.console, banner + c.told);
    if (!c.made)
      continue;
    std::string made = read_file(fido / "echoes.new");
    ASSERT_GE(made.size(), 350u) << result.console;
    take_created(made);
    EXPECT_EQ(made, header_without_time(address) + entries(*c.made));
  }
}

// The texts' line that makes a list of tags of a real NA list keeps each
// line's first word but a comment's, and where it finds no list to read,
// awk says why, the shell gets a failure, and the old list of tags stays.
TEST_F(Recipe, TheAwkLineKeepsTheTagsOrSaysWhyItReadsNoList) {
  const std::string readme = read_file(TORVEX_SOURCE_DIR "/README.md");
  std::size_t at = readme.find("\n    awk '");
  ASSERT_NE(at, std::string::npos) << "README.md shows no awk line";
  const std::string line = readme.substr(at + 5, readme.find('\n', at + 1) - at - 5);
  const std::string real_list =
      ";  FidoNet echolist\r\nFIDONEWS   FidoNews, weekly\r\n\r\n"
      "NETMAIL\tNetmail\r\n;RU.OLD    gone\r\nRU.FIDOTECH Technical talk\r\n";
  struct awk_case {
    const char* what;
    std::optional<fs::perms> rights;  // the list's; none: it is missing
  };
  for (const awk_case& c : {awk_case{"a real list", readable}, awk_case{"the list missing", {}},
                            awk_case{"a list you may not read", fs::perms::none}}) {
    SCOPED_TRACE(c.what);
    fs::remove(fido / "fidonet.na");
    if (c.rights)
      make_list("fidonet.na", real_list, *c.rights);
    make_list("echoes.na", "OLDTAG\n", readable);
    outcome result = in_sh(line);
    if (c.rights != readable) {
      EXPECT_NE(result.status, 0);
      EXPECT_NE(result.console.find("fidonet.na"), std::string::npos) << result.console;
      EXPECT_EQ(read_file(fido / "echoes.na"), "OLDTAG\n") << "the old list of tags is lost";
      continue;
    }
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.console, "");
    std::istringstream tags(read_file(fido / "echoes.na"));
    std::vector<std::string> kept;
    for (std::string tag; tags >> tag;)
      kept.push_back(tag);
    EXPECT_EQ(kept, (std::vector<std::string>{"FIDONEWS", "NETMAIL", "RU.FIDOTECH"}));
  }
}

// An output opened in text mode would gain a CR before each LF byte, and all
// that follows would shift: the address puts such bytes where they matter
// every run, not only when the creation time holds one.
TEST_F(EndToEnd, AnAddressOfLineEndsAndCtrlZComesBackByteForByte) {
  if (the.dos_drive)
    GTEST_SKIP() << "a DOS command line holds no line feed";
  const std::string typed = "2:5020/1\n\r\x1A\r\n";
  outcome result = run({input, output, typed});
  EXPECT_EQ(result.status, success_status());
  EXPECT_EQ(result.console, banner + well_done);
  std::string expected = header_without_time(typed) +
                         entries({"ECHO1", "ECHO2", "Description", "words"});
  std::string bcl = read_file(output);
  EXPECT_EQ(bcl.size(), expected.size());
  ASSERT_GE(bcl.size(), 350u);
  take_created(bcl);
  EXPECT_EQ(bcl, expected);
}

// The same with the clock set: on a winter day, a summer day (when a DOS
// library's own idea of summer time would put the clock an hour out), and at
// 0x6A460A10, whose 0A byte an output opened in text mode would turn into
// CR LF.  A run takes seconds; within the first 0xF0 of them the 0A stays.
// The last zone is the texts' example of a clock that follows summer time.
TEST_F(EndToEnd, TheCreationTimeIsThePinnedClocksWhateverTheZone) {
  if (the.clock_env.empty())
    GTEST_SKIP() << "--clock-env not given";
  struct pinned {
    const char* utc;
    long long seconds;
  };
  make_input(input, "ECHO1\r\nECHO2\r\n");
  // Past 2038, and on DOS's last day, whose dates the kernel takes.
  for (pinned clock : {pinned{"2026-01-15T12:00:00", 1768478400},
                       pinned{"2026-07-01T12:00:00", 1782907200},
                       pinned{"2026-07-02T06:49:52", 0x6A460A10},
                       pinned{"2040-01-01T00:00:00", 2208988800LL},
                       pinned{"2099-12-31T12:00:00", 4102401600LL}}) {
    for (const std::vector<std::string>& zone :
         {std::vector<std::string>{"env", "-u", "TZ"}, {"env", "TZ=MSK-3"},
          {"env", "TZ=EST5EDT"}, {"env", "TZ=CET-1CEST,M3.5.0,M10.5.0/3"}}) {
      SCOPED_TRACE(clock.utc + " "s + (zone[1] == "-u" ? "TZ unset" : zone[1]));
      std::vector<std::string> before_program = zone;
      before_program.push_back(the.clock_env + "=" + clock.utc);
      long long start = precise_now();
      outcome result = run({input, output, address}, before_program);
      long long finish = precise_now();
      EXPECT_EQ(result.status, success_status());
      std::string bcl = read_file(output);
      EXPECT_EQ(bcl.size(), 350u + 2 * 18u);  // or a CR came in
      ASSERT_GE(bcl.size(), 350u);
      long long created = take_created(bcl);
      EXPECT_GE(created, clock.seconds);
      EXPECT_LE(created, clock.seconds + (finish - start));
      EXPECT_EQ(bcl, header_without_time(address) + entries({"ECHO1", "ECHO2"}));
    }
  }
}

// Past 2038, where a signed 32-bit clock ends, and in 2106, near where the
// header's unsigned count does: the host program under faketime, which
// starts its clock there.
TEST_F(EndToEnd, TheCreationTimeRunsPast2038) {
  if (std::string why = why_no_preload(); !why.empty())
    GTEST_SKIP() << "faketime preloads its library: " << why;
  ASSERT_EQ(run_command({"sh", "-c", "command -v faketime"}).status, 0)
      << "faketime is needed (Debian: faketime)";
  struct faked {
    const char* utc;
    long long seconds;
  };
  for (faked clock : {faked{"2040-01-01 00:00:00", 2208988800LL},
                      faked{"2106-01-01 00:00:00", 4291747200LL}}) {
    SCOPED_TRACE(clock.utc);
    long long start = precise_now();
    outcome result = run({input, output, address}, {"env", "TZ=UTC0", "faketime", clock.utc});
    long long finish = precise_now();
    EXPECT_EQ(result.status, success_status()) << result.console;
    std::string bcl = read_file(output);
    ASSERT_GE(bcl.size(), 350u);
    long long created = take_created(bcl);
    EXPECT_GE(created, clock.seconds);
    EXPECT_LE(created, clock.seconds + (finish - start) + 1);
  }
}

// Around the switches of the summer time that TZ gives, where the DOS
// library's own rule (the US one of before 2007) would put the clock an
// hour out: the minute before and after the spring switch, a week after it,
// the minute before the autumn one.
TEST_F(EndToEnd, TheCreationTimeTakesTheSummerTimeThatTzGives) {
  if (the.clock_env.empty())
    GTEST_SKIP() << "--clock-env not given";
  struct pinned {
    const char* tz;
    const char* utc;
    long long seconds;
  };
  make_input(input, "ECHO1\r\n");
  for (pinned clock : {pinned{"CET-1CEST,M3.5.0,M10.5.0/3", "2026-03-29T00:59:00", 1774745940},
                       pinned{"CET-1CEST,M3.5.0,M10.5.0/3", "2026-03-29T01:01:00", 1774746060},
                       pinned{"CET-1CEST,M3.5.0,M10.5.0/3", "2026-04-04T12:00:00", 1775304000},
                       pinned{"CET-1CEST,M3.5.0,M10.5.0/3", "2026-10-25T00:59:00", 1792889940},
                       pinned{"EST5EDT,M3.2.0,M11.1.0", "2026-03-20T12:00:00", 1774008000},
                       pinned{"EST5EDT,M3.2.0,M11.1.0", "2026-11-01T05:59:00", 1793512740}}) {
    SCOPED_TRACE(clock.utc + " "s + clock.tz);
    long long start = precise_now();
    outcome result = run({input, output, address},
                         {"env", "TZ="s + clock.tz, the.clock_env + "=" + clock.utc});
    long long finish = precise_now();
    EXPECT_EQ(result.status, success_status());
    std::string bcl = read_file(output);
    ASSERT_GE(bcl.size(), 350u);
    long long created = take_created(bcl);
    EXPECT_GE(created, clock.seconds);
    EXPECT_LE(created, clock.seconds + (finish - start));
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

// Batch lines that add `name` and the status of the command before them, in
// three digits, to D:\STATUS.TXT.  DOSBox's shell keeps no ERRORLEVEL
// variable and has no FOR; it can tell whether it is at least a number, one
// digit after another.  It takes a number past 255 less 256: no digit past
// 5 is tried after 2 or 25.
std::string status_lines(const std::string& name) {
  std::string lines = "SET H=0\r\nSET T=0\r\nSET U=0\r\n";
  // The digit `value` of `variable`, after the digits `found`, whose
  // value is `top` when a digit past 5 would go past 255.
  auto test = [&lines](const std::string& found, const char* top, int value,
                       const char* after, const char* variable) {
    std::string digit = std::to_string(value);
    if (value > 5 && *top != '\0')
      lines += "IF NOT " + found + "==" + top + " ";
    lines += "IF ERRORLEVEL " + found + digit + after + " SET " + variable +
             "=" + digit + "\r\n";
  };
  for (int value = 1; value <= 2; ++value)
    test("", "", value, "00", "H");
  for (int value = 1; value <= 9; ++value)
    test("%H%", "2", value, "0", "T");
  for (int value = 1; value <= 9; ++value)
    test("%H%%T%", "25", value, "", "U");
  return lines + "ECHO " + name + " %H%%T%%U%>>D:\\STATUS.TXT\r\n";
}

// Where two files first differ, and the bytes of each from there.
std::string first_difference(const std::string& dos, const std::string& host) {
  std::size_t at = 0;
  while (at < dos.size() && at < host.size() && dos[at] == host[at])
    ++at;
  auto hex = [at](const std::string& bytes) {
    std::string shown;
    char byte[4];
    for (std::size_t i = at; i < bytes.size() && i < at + 24; ++i) {
      std::snprintf(byte, sizeof byte, " %02x",
                    static_cast<unsigned char>(bytes[i]));
      shown += byte;
    }
    return shown;
  };
  return "sizes " + std::to_string(dos.size()) + " and " +
         std::to_string(host.size()) + "; from byte " + std::to_string(at) +
         ", DOS:" + hex(dos) + ", host:" + hex(host);
}

// Seeded random lists (random_list.h), converted by the DOS program, 40 to
// a batch file that the prefix runs, and by the host program with the DOS
// rules: each must give the same file but for the header's time, the same
// console text and the same status.  The DOS program finds words with
// assembly of its own; the host program runs the same function in C++.
TEST_F(EndToEnd, RandomListsConvertAsOnTheHostWithTheDosRules) {
  if (the.dos_rules_reference.empty())
    GTEST_SKIP() << "--dos-rules-reference not given";
  const unsigned first_seed = 2126, lists = 160, per_batch = 40;
  auto list_name = [](unsigned i) {
    char name[8];
    std::snprintf(name, sizeof name, "L%03u", i);
    return std::string(name);
  };
  fs::create_directory(dir / "L");
  fs::copy_file(the.program, dir / "TORVEX.EXE");
  for (unsigned first = 0; first < lists; first += per_batch) {
    std::string batch = "@ECHO OFF\r\n";
    for (unsigned i = first; i < first + per_batch; ++i) {
      std::string list = "L\\" + list_name(i);
      write_file(dir / "L" / (list_name(i) + ".NA"), random_list(first_seed + i));
      batch += "%1 " + list + ".NA " + list + ".BCL " + address + " >" + list +
               ".TXT\r\n" + status_lines(list_name(i));
    }
    write_file(dir / "LISTS.BAT", batch);
    std::vector<std::string> words = the.prefix;
    words.insert(words.end(), {dir / "LISTS.BAT", dir / "TORVEX.EXE"});
    outcome ran = run_command(words);
    ASSERT_LT(ran.status, 124) << "the prefix failed:\n" << ran.console;
  }

  std::map<std::string, int> statuses;
  std::istringstream lines(read_file(dir / "STATUS.TXT"));
  std::string name;
  for (int status; lines >> name >> status;)
    statuses[name] = status;
  ASSERT_EQ(statuses.size(), lists) << "a batch file stopped short";
  int differing = 0;
  for (unsigned i = 0; i < lists && differing < 10; ++i) {
    name = list_name(i);
    fs::path list = dir / "L" / name;
    fs::path host_bcl = dir / (name + ".BCL");
    outcome host = run_command({the.dos_rules_reference, list.string() + ".NA",
                                host_bcl, address});
    std::string console =
        without_crs_before_lfs(read_file(list.string() + ".TXT"));
    std::string dos_bcl = read_file(list.string() + ".BCL");
    std::string bcl = read_file(host_bcl);
    for (std::string* file : {&dos_bcl, &bcl})
      if (file->size() >= 90)
        file->replace(86, 4, le32(0));  // the header's time
    std::string why;
    if (statuses[name] != host.status)
      why = "status " + std::to_string(statuses[name]) + ", not " +
            std::to_string(host.status);
    else if (console != host.console)
      why = "console " + console;
    else if (dos_bcl != bcl)
      why = first_difference(dos_bcl, bcl);
    if (!why.empty()) {
      ADD_FAILURE() << name << ", random_list(" << first_seed + i
                    << "): " << why;
      ++differing;
    }
  }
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

// Lines of a word and a space at each offset from 1 to 8, then a word, each
// line followed by another: the DOS program looks for a line's end eight
// bytes a round, and each of its compares must stop at a space.
conversion_case spaced_lines() {
  conversion_case c{"SpacedLines", "FIRST\r\n", {"FIRST"}};
  for (int offset = 1; offset <= 8; ++offset) {
    std::string word(offset, static_cast<char>('A' + offset));
    c.input += word + " D\r\n";
    c.tags.insert(c.tags.end(), {word, "D"});
  }
  c.input += "NEXT\r\n";
  c.tags.push_back("NEXT");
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
        high_bytes(), many_blocks(), every_length(), spaced_lines(),
        shipped_sample(),
        conversion_case{"ShortestAddress", "ECHO\n", {"ECHO"}, {}, "1:2/3"},
        conversion_case{"LongestAddress", "ECHO\n", {"ECHO"}, {}, std::string(51, '7')},
        conversion_case{"PercentAddress", "ECHO\n", {"ECHO"}, {}, "2:50%s/%d"}),
    [](const testing::TestParamInfo<conversion_case>& info) {
      return std::string(info.param.name);
    });

}  // namespace

const program_facts& tested_program() {
  static const program_facts facts = {
      .banner = banner,
      .usage = "Usage: TORVEX.EXE <infile> <outfile> <your address>\n\n",
      .input_type = "na",
      .output_type = "bcl",
      .more_args = {address},
      .input_for_update = true,
      .answers_options = false,
      .good_input = "ECHO1\r\nECHO2 Description words\r\n",
      .good_told = well_done,
      .good_output =
          header_without_time(address) + entries({"ECHO1", "ECHO2", "Description", "words"}),
      .comparable = [](std::string bcl) {
        if (bcl.size() >= 350)
          take_created(bcl);
        return bcl;
      },
      .input_of = [](int areas) { return numbered_list(areas).first; },
      .flush_areas = 400,
      .drive_filling_areas = 5000,
      .many_block_areas = 200000,
      .beside_extension = "",
      .fault = std::string(52, 'L') + "\r\n",  // a word too long
      .unread_output_size = 350,  // the header
  };
  return facts;
}
