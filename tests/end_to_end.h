// What the end-to-end suites share: the run of a built program, under a
// prefix (Wine, DOSBox, QEMU), on files in a temporary folder, and the
// flags that say what the prefix's platform is like.
//
//   SUITE --program=PATH [--NAME=PATH ...] [--prefix="wine"]
//         [--rules=host|dos]
//         [--console-crlf] [--text-crlf] [--windows-paths] [--dos-drive]
//         [--free-room-env=NAME] [--batch-files] [--dos-version=M.NN]
//         [--version-env=NAME] [--memory-env=NAME] [--dos-386]
//         [--clock-env=NAME] [--dos-rules-reference=PATH]
//         [--any-script-names]
//         [--ansi=CHARSET --oem=CHARSET] [--tmux=PATH]
//         [--large-files] [--windows-shell]
//
// Every program run has its files' size capped, so that one that writes
// without end fails its case and fills no disk.
#ifndef TORVEX_TESTS_END_TO_END_H
#define TORVEX_TESTS_END_TO_END_H

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

namespace fs = std::filesystem;

struct settings {
  std::string program;
  // The platform's other programs, by name (--NAME=PATH), for the cases
  // that run them too: the converter, the reader.
  std::map<std::string, std::string> others;
  std::string other(const std::string& name) const {
    auto found = others.find(name);
    return found == others.end() ? "" : found->second;
  }
  std::vector<std::string> prefix;  // e.g. an emulator to run it under
  bool dos_rules = false;
  bool console_crlf = false;  // the console turns "\n" into "\r\n"
  bool text_crlf = false;  // the platform's text files end lines in CR LF
  bool windows_paths = false;  // case-blind, and "\\" separates too
  // The prefix maps the test's folder to drive D:, the current drive, and
  // files are named as DOS names them, in upper case.
  bool dos_drive = false;
  // The environment variable by which the prefix leaves only as many bytes
  // free on drive D: as it says; without it, a small drive is a tmpfs.
  std::string free_room_env;
  bool batch_files = false;  // the prefix runs a .BAT file with DOS's shell
  std::string dos_version;  // the version that the prefix's DOS reports
  // The environment variable by which the prefix's DOS reports the version
  // it gives (3.30).
  std::string version_env;
  // The environment variable by which the prefix leaves a DOS program only
  // as many bytes of memory as it gives, its PSP's included: a program whose
  // header asks for more is refused, status 126, and one that writes past
  // them fails.
  std::string memory_env;
  bool dos_386 = false;  // the prefix's machine is a 386, refusing a 486's instructions
  // The environment variable by which the prefix starts the program's clock
  // at the time in UTC that it gives (2026-07-02T06:49:52).
  std::string clock_env;
  // A host program with the DOS rules, for the DOS program to be compared
  // with on random lists, which the prefix converts in batch files.
  std::string dos_rules_reference;
  bool any_script_names = false;  // names and arguments in any script work
  // The Windows code pages, as iconv names them: the address goes into the
  // header in the ANSI one, and an argument shown in a message that goes to
  // a pipe is in the OEM one.  Where they are not given, both are as typed.
  std::string ansi, oem;
  std::string tmux;  // a terminal to show the console on
  bool large_files = false;  // takes files of 2 GiB and more
  // The prefix runs Windows' cmd: the texts' batch files, and chcp, which
  // sets the console's code page.
  bool windows_shell = false;
};
extern settings the;

struct outcome {
  std::string console;
  int status = -1;
};

/// Returns `text` with each CR that stands before an LF dropped.
std::string without_crs_before_lfs(const std::string& text);

/// Runs `words` as a command; returns its standard output and exit status.
/// Its standard input is /dev/null, or a pipe that `piped_in` is written to.
outcome run_command(std::vector<std::string> words,
                    const std::optional<std::string>& piped_in = {});

/// Starts a process that writes `bytes` to `fd`, or else to the file `path`
/// it opens, and ends; returns its id.
pid_t feed(const std::string& bytes, int fd, const fs::path& path = {});

/// Returns the prefix, `program` (the program tested by default) and `args`.
std::vector<std::string> program_with(const std::vector<std::string>& args,
                                      const std::string& program = the.program);

/// Runs the program with `args`, after the command words `before` (such as
/// `env`) if any.
outcome run(const std::vector<std::string>& args,
            const std::vector<std::string>& before = {});

/// Runs the program with `args` as the unprivileged user 65534 when the
/// tests run as root, with copies in `dir` of what that user cannot reach.
outcome run_unprivileged(const std::vector<std::string>& args,
                         const fs::path& dir);

/// Returns the name of a file the tests make, as the program's platform
/// spells it.
std::string name(std::string file);

std::string read_file(const fs::path& path);
void write_file(const fs::path& path, const std::string& bytes);

/// Returns `text` (UTF-8) in `charset`, each character that the charset
/// lacks as '?', or `text` itself for no charset; `lacked` counts those.
std::string in_charset(const std::string& text, const std::string& charset,
                       int* lacked = nullptr);

/// Returns the bytes of `typed`, an argument, in a message that goes to a pipe.
std::string piped(const std::string& typed);

/// The program's status after a run that went well.
int success_status();

/// The list "AREA0\r\nAREA1\r\n..." of `count` tags, and its tags.
std::pair<std::string, std::vector<std::string>> numbered_list(int count);

/// The words to run sh's `script`, with the words `args` as $0, $1, ..., in a
/// mount namespace of its own, where it may mount as root does.
std::vector<std::string> in_own_mounts(const std::string& script,
                                       const std::vector<std::string>& args);

/// The words to run a command under so that folder `small`, as it is, is on
/// a drive with `free` bytes of room: none, small_room, or 65536, which is
/// 64 KiB less what the folder holds.
std::vector<std::string> on_small_drive(const fs::path& small, int free);

/// The least room that on_small_drive leaves short of none: a page of a
/// tmpfs, two clusters of the DOS prefix's disk.
const int small_room = 4096;

/// The bytes of memory that the DOS program `exe` needs, as its MZ header
/// tells DOS: its image, the least memory past it, and its PSP.
unsigned long dos_memory_needed(const fs::path& exe);

/// Why LD_PRELOAD would not reach the program alone, or "" where it does:
/// a prefix (Wine, QEMU, valgrind, DOSBox) would take it in the program's
/// place, and AddressSanitizer's runtime will not start after another.
std::string why_no_preload();

/// The words to run the program under with tests/stdio_shim.cc preloaded
/// and `settings` ("NAME=value") in its environment.
std::vector<std::string> with_stdio_shim(const std::vector<std::string>& settings);

/// A file's bytes and modification time, to show that a run left it alone.
struct snapshot {
  std::string bytes;
  long long mtime_ns = 0;
  bool operator==(const snapshot&) const = default;
};
snapshot take_snapshot(const fs::path& path);

/// A test in a temporary folder of its own, of a program whose console
/// starts with `banner`.
class end_to_end_test : public testing::Test {
 protected:
  explicit end_to_end_test(std::string banner) : banner_(std::move(banner)) {}
  void SetUp() override;
  void TearDown() override;

  /// Makes `path` the input, holding `bytes`, and takes its snapshot.
  void make_input(const fs::path& path, const std::string& bytes);

  /// Returns the bytes of `path`, an argument, in a message that goes to a
  /// pipe: through the DOS prefix, a path in the test's folder is on D:.
  std::string shown(const std::string& path) const;

  /// Checks the status, that the console shows the banner and then
  /// `message`, and that the input is as it was.
  void expect_failure(const outcome& result, int status,
                      const std::string& message);

  fs::path dir, input, output;
  snapshot before;

 private:
  std::string banner_;
};

#endif
