/*
 * Runs a command-line program as a child process and checks what it prints, the status it returns
 * and the files it leaves, for Google Test cases. main fills the shared settings in `the` from the
 * flags before a test starts, and the helpers read them to adapt command lines, file names and
 * character sets. run puts a command together with program_with and hands it to run_command, which
 * forks, feeds the input and gathers the output into an outcome. The fixture gives each test a
 * folder of its own; make_input records the input file's state there, which expect_failure
 * compares, so make_input has to come first.
 */
#include "end_to_end.h"

#include <fcntl.h>
#include <iconv.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

settings the;

// Only a CR directly before an LF goes: "a\r\r\nb" becomes "a\r\nb", and a lone CR or one at the
// end of the text stays.
std::string without_crs_before_lfs(const std::string& text) {
  std::string plain;
  for (std::size_t i = 0; i < text.size(); ++i)
    if (!(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n'))
      plain += text[i];
  return plain;
}

namespace {

// The size of file that a command run may write at most: more than any
// case writes, the DOS prefix's disk images among them.
const rlim_t file_size_cap = rlim_t{64} << 20;

// True when a user with no rights of owner or group can read `file`.
bool others_can_read(const fs::path& file) {
  using fs::perms;
  // Made absolute so that the loop below climbs to the root; a relative path would leave the
  // folders above the working one unchecked.
  fs::path at = fs::absolute(file);
  if ((fs::status(at).permissions() & perms::others_read) == perms::none)
    return false;
  // Passing through a folder takes its execute bit, not its read bit, so one closed folder on the
  // way hides a readable file.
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
  // The copy keeps only the file's own name, so two files of one name from different folders would
  // share one copy; a later call overwrites it.
  fs::path copy = folder / fs::path(file).filename();
  fs::copy_file(file, copy, fs::copy_options::overwrite_existing);
  return copy;
}

// Writes all of `bytes` to `fd`; false when a write fails.
bool write_all(int fd, const std::string& bytes) {
  // write may take fewer bytes than it is given, as on a pipe, so the loop goes on from the first
  // byte not yet taken.
  for (std::size_t done = 0; done < bytes.size();) {
    ssize_t put = write(fd, bytes.data() + done, bytes.size() - done);
    if (put <= 0)
      return false;
    done += static_cast<std::size_t>(put);
  }
  return true;
}

}  // namespace

// Writes from a process of its own, because a pipe holds only so much: a caller that wrote
// everything before reading could block while its command blocks on output. A `path` is opened in
// the child too, so an open that waits for a reader, as a FIFO's does, holds up only the child.
// The caller has to wait for the returned process.
pid_t feed(const std::string& bytes, int fd, const fs::path& path) {
  pid_t writer = fork();
  if (writer == 0) {
    if (!path.empty())
      fd = open(path.c_str(), O_WRONLY);
    // _exit skips the exit handlers and the stdio buffers copied from the parent, which exit would
    // flush a second time.
    _exit(fd >= 0 && write_all(fd, bytes) && close(fd) == 0 ? 0 : 1);
  }
  return writer;
}

// Past the cap a write fails, and the signal it raises ends the command.
outcome run_command(std::vector<std::string> words,
                    const std::optional<std::string>& piped_in) {
  // The pointers lead into the strings of `words`, which must stay unchanged until execvp has used
  // them.
  std::vector<char*> argv;
  for (std::string& word : words)
    argv.push_back(word.data());
  argv.push_back(nullptr);

  int pipe_ends[2], in_ends[2] = {-1, -1};
  if (pipe(pipe_ends) != 0 || (piped_in && pipe(in_ends) != 0))
    ADD_FAILURE() << "pipe: " << std::strerror(errno);
  pid_t child = fork();
  if (child == 0) {
    // Without piped input the command reads an immediate end of file, and so can't wait for a
    // terminal.
    dup2(piped_in ? in_ends[0] : open("/dev/null", O_RDONLY), 0);
    // Only standard output goes to the pipe; standard error stays the test program's own and isn't
    // part of the outcome.
    dup2(pipe_ends[1], 1);
    close(pipe_ends[0]);
    close(pipe_ends[1]);
    // The command must not keep the writing end of its own input, or it would never see that input
    // end.
    if (piped_in) {
      close(in_ends[0]);
      close(in_ends[1]);
    }
    // The limit outlasts execvp, so it holds for the command and for the processes it starts. A
    // status of 126 means that it could not be set, 127 that the command could not be started.
    struct rlimit cap = {file_size_cap, file_size_cap};
    if (setrlimit(RLIMIT_FSIZE, &cap) != 0)
      _exit(126);
    execvp(argv[0], argv.data());
    _exit(127);
  }
  // The parent's writing end has to be closed before the reading loop, which ends only when no
  // process holds one.
  close(pipe_ends[1]);
  pid_t writer = -1;
  if (piped_in) {
    // With the reading end closed here and in the writer, a command that exits early makes the
    // writer's write fail instead of blocking it for good.
    close(in_ends[0]);
    writer = feed(*piped_in, in_ends[1]);
    // The writer has its own copy of this end; were the parent's left open, the command would wait
    // for more input after the last byte.
    close(in_ends[1]);
  }
  outcome result;
  char block[4096];
  ssize_t got;
  // The output is read to its end before waitpid, since a command that fills the pipe can't exit
  // until someone empties it.
  while ((got = read(pipe_ends[0], block, sizeof block)) > 0)
    result.console.append(block, static_cast<std::size_t>(got));
  close(pipe_ends[0]);
  int status = 0;
  waitpid(child, &status, 0);
  // A command ended by a signal, such as the one for passing the file size cap, gives -1, which no
  // exit status can equal.
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  // The writer is waited for only to reap it. Its status is ignored, as a command may rightly stop
  // before reading all its input.
  if (writer > 0)
    waitpid(writer, nullptr, 0);
  if (the.console_crlf)
    result.console = without_crs_before_lfs(result.console);
  return result;
}

std::vector<std::string> program_with(const std::vector<std::string>& args,
                                      const std::string& program) {
  std::vector<std::string> words = the.prefix;
  words.push_back(program);
  words.insert(words.end(), args.begin(), args.end());
  return words;
}

// The words of `before` go ahead of the prefix too: {"env", "A=1"} gives env A=1, the prefix, the
// program, then `args`.
outcome run(const std::vector<std::string>& args,
            const std::vector<std::string>& before) {
  std::vector<std::string> words = before;
  std::vector<std::string> program = program_with(args);
  words.insert(words.end(), program.begin(), program.end());
  return run_command(words);
}

// The program and the prefix's scripts, with the files they source (*.bash
// beside them), and the library that the DOS prefix preloads, are copied
// into `dir` where that user cannot reach them, as in a checkout in root's
// home.
outcome run_unprivileged(const std::vector<std::string>& args,
                         const fs::path& dir) {
  // A user who isn't root already lacks root's rights, so the plain run serves and `dir` stays
  // unused.
  if (geteuid() != 0)
    return run(args);
  // Supplementary groups are cleared as well, since they could still grant access after the user
  // and group have changed.
  std::vector<std::string> words = {"setpriv", "--reuid=65534",
                                    "--regid=65534", "--clear-groups"};
  fs::path copies = dir / "unprivileged";
  fs::create_directory(copies);
  const char* preload = std::getenv("TORVEX_DOSBOX_PRELOAD");
  // env follows setpriv in the command and replaces the inherited variable with a path that the
  // new user can read.
  if (preload != nullptr && fs::is_regular_file(preload))
    words.insert(words.end(),
                 {"env", "TORVEX_DOSBOX_PRELOAD=" + readable_by_others(preload, copies)});
  // Words of the prefix that name no regular file, such as options or commands found through PATH,
  // are passed on unchanged.
  for (const std::string& word : the.prefix) {
    if (!fs::is_regular_file(word)) {
      words.push_back(word);
      continue;
    }
    words.push_back(readable_by_others(word, copies));
    // A changed word means that the script was copied, and then its *.bash neighbours must be
    // beside the copy as well.
    if (words.back() != word)
      for (const fs::directory_entry& beside :
           fs::directory_iterator(fs::path(word).parent_path()))
        if (beside.path().extension() == ".bash")
          readable_by_others(beside.path(), copies);
  }
  words.push_back(readable_by_others(the.program, copies));
  words.insert(words.end(), args.begin(), args.end());
  return run_command(words);
}

// The cast to unsigned char matters for bytes above 127: toupper is undefined for negative values
// other than EOF.
std::string name(std::string file) {
  if (the.dos_drive)
    for (char& c : file)
      c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return file;
}

// A file that can't be opened reads as no bytes, just like an empty one.
std::string read_file(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << file.rdbuf();
  return bytes.str();
}

// A failed ASSERT returns from this function only; the calling test goes on unless it checks for
// the failure itself.
void write_file(const fs::path& path, const std::string& bytes) {
  std::ofstream file(path, std::ios::binary);
  file << bytes;
  ASSERT_TRUE(file.good()) << path;
}

// Converts from UTF-8, putting one '?' for each character that `charset` lacks and counting them
// in `lacked`. With a charset that has no euro sign, "a€b" becomes "a?b" and the count is 1,
// though the sign takes three bytes.
std::string in_charset(const std::string& text, const std::string& charset,
                       int* lacked) {
  if (lacked != nullptr)
    *lacked = 0;
  if (charset.empty())
    return text;
  iconv_t convert = iconv_open(charset.c_str(), "UTF-8");
  if (convert == reinterpret_cast<iconv_t>(-1)) {
    ADD_FAILURE() << "iconv knows no " << charset;
    return text;
  }
  std::string result;
  char* in = const_cast<char*>(text.data());
  std::size_t in_left = text.size();
  while (in_left > 0) {
    char block[256];
    char* out = block;
    std::size_t out_left = sizeof block;
    // iconv moves `in` and `out` past what it converted even when it stops, so the part before a
    // lacking character is appended first and the '?' lands in its place. A full block (E2BIG)
    // only means another round.
    bool stopped = iconv(convert, &in, &in_left, &out, &out_left) ==
                   static_cast<std::size_t>(-1);
    result.append(block, static_cast<std::size_t>(out - block));
    if (stopped && errno == EILSEQ) {
      result += '?';
      if (lacked != nullptr)
        ++*lacked;
      do {  // past the character's first byte and those that continue it
        ++in;
        --in_left;
      } while (in_left > 0 &&
               (static_cast<unsigned char>(*in) & 0xC0) == 0x80);
    } else if (stopped && errno != E2BIG) {
      // An incomplete character at the text's end comes here; without the break, `in_left` would
      // stay above 0 and the loop would not end.
      ADD_FAILURE() << "iconv: " << std::strerror(errno);
      break;
    }
  }
  iconv_close(convert);
  return result;
}

std::string piped(const std::string& typed) {
  return in_charset(typed, the.oem);
}

int success_status() { return the.dos_rules ? 10 : 0; }

std::string why_no_preload() {
  if (!the.prefix.empty())
    return "LD_PRELOAD would reach " + the.prefix.front() + ", not the program";
#ifdef TORVEX_SANITIZED_PROGRAMS
  return "AddressSanitizer's runtime must be the first library loaded";
#else
  return "";
#endif
}

// The result is meant to precede a command. Each of `settings` must have the form NAME=value, as
// env takes the first word without an equals sign for the command to run.
std::vector<std::string> with_stdio_shim(const std::vector<std::string>& settings) {
  std::vector<std::string> words = {"env", "LD_PRELOAD=" TORVEX_STDIO_SHIM};
  words.insert(words.end(), settings.begin(), settings.end());
  return words;
}

// Returns the list's text and its lines: a count of 2 gives "AREA0\r\nAREA1\r\n" with AREA0 and
// AREA1, and 0 gives both empty.
std::pair<std::string, std::vector<std::string>> numbered_list(int count) {
  std::pair<std::string, std::vector<std::string>> list;
  for (int i = 0; i < count; ++i) {
    list.second.push_back("AREA" + std::to_string(i));
    list.first += list.second.back() + "\r\n";
  }
  return list;
}

// A user who is not root is root inside a user namespace of the run's own.
std::vector<std::string> in_own_mounts(const std::string& script,
                                       const std::vector<std::string>& args) {
  // sh -c takes the first word after the script as $0 and the next as $1, so `args` begins at $0.
  std::vector<std::string> words = {"unshare", "--mount", "--propagation=private", "sh", "-c",
                                    script};
  if (geteuid() != 0)
    words.insert(words.begin() + 1, "--map-root-user");
  words.insert(words.end(), args.begin(), args.end());
  return words;
}

// With --free-room-env, the drive is the one the prefix makes; otherwise a
// tmpfs of 64 KiB mounted in a mount namespace of the run's own, that holds
// what the folder held, filled up but for `free` bytes, or not at all; what
// the run leaves there is put back in the folder.
std::vector<std::string> on_small_drive(const fs::path& small, int free) {
  if (!the.free_room_env.empty())
    return {"env", the.free_room_env + "=" + std::to_string(free)};
  // $0 is the folder and $1 the free bytes; after the shift, "$@" is the command appended to these
  // words. The bind mount keeps the folder's files reachable while the tmpfs covers them. The
  // filler takes all the room and is then cut by $1 bytes; from 65536 up there is none. Status 125
  // marks a failure of the mounting or copying, apart from the command's own status.
  return in_own_mounts(
      "folder=$(mktemp -d) && mount --bind \"$0\" \"$folder\" &&\n"
      "  mount -t tmpfs -o size=64k tmpfs \"$0\" && cp -a \"$folder/.\" \"$0\" || exit 125\n"
      "[ \"$1\" -lt 65536 ] && { cat /dev/zero >\"$0/FILLER\" 2>/dev/null;\n"
      "  truncate -s -\"$1\" \"$0/FILLER\"; }\n"
      "shift; \"$@\"; status=$?\n"
      "rm -f \"$0/FILLER\" && find \"$folder\" -mindepth 1 -delete && cp -a \"$0/.\" \"$folder\" &&\n"
      "  umount \"$folder\" && rmdir \"$folder\" || exit 125\n"
      "exit $status",
      {small, std::to_string(free)});
}

// DOS loads the image that the header's page count and last page's bytes
// give, past the header's paragraphs, and gives it the least paragraphs
// past it that the header asks for.
unsigned long dos_memory_needed(const fs::path& exe) {
  std::string header = read_file(exe).substr(0, 12);
  if (header.size() < 12 || header.compare(0, 2, "MZ") != 0) {
    ADD_FAILURE() << exe << " is no MZ program";
    return 0;
  }
  // The header's words are little-endian: bytes 0x34 0x12 give 0x1234.
  auto word = [&](int at) {
    return static_cast<unsigned long>(static_cast<unsigned char>(header[at])) |
           static_cast<unsigned long>(static_cast<unsigned char>(header[at + 1])) << 8;
  };
  unsigned long last_page = word(2), pages = word(4), header_paragraphs = word(8),
                least = word(10);
  // A last page of 0 bytes stands for a full one. With 3 pages, 100 bytes in the last and 32
  // header paragraphs, the image is 1536 - 412 - 512 = 612 bytes.
  unsigned long image = pages * 512 - (last_page == 0 ? 0 : 512 - last_page) -
                        header_paragraphs * 16;
  // The 256 bytes are the program segment prefix that DOS puts before the image. With the 612
  // bytes above and a least of 10 paragraphs, the sum is 1028.
  return 256 + image + least * 16;
}

snapshot take_snapshot(const fs::path& path) {
  struct stat info {};
  EXPECT_EQ(stat(path.c_str(), &info), 0) << path;
  // Seconds and nanoseconds make one number, so that a rewrite with the same bytes still shows in
  // a comparison.
  return {read_file(path),
          info.st_mtim.tv_sec * 1000000000LL + info.st_mtim.tv_nsec};
}

void end_to_end_test::SetUp() {
  std::string pattern = fs::temp_directory_path() / "torvex_e2e_XXXXXX";
  // mkdtemp writes the name it chose over the X's in `pattern`, and makes the folder open to its
  // owner alone, hence the permissions set below.
  ASSERT_NE(mkdtemp(pattern.data()), nullptr);
  dir = pattern;
  // Reachable by the unprivileged user, but not writable by it.
  fs::permissions(dir, fs::perms::owner_all | fs::perms::group_read |
                           fs::perms::group_exec | fs::perms::others_read |
                           fs::perms::others_exec);
}

void end_to_end_test::TearDown() { fs::remove_all(dir); }

void end_to_end_test::make_input(const fs::path& path,
                                 const std::string& bytes) {
  input = path;
  write_file(input, bytes);
  // An old modification time shows any write, even within one second.
  struct timespec old[2] = {{1000000000, 0}, {1000000000, 0}};
  utimensat(AT_FDCWD, input.c_str(), old, 0);
  // Taken after the time is set back; a snapshot from before that would differ from every later
  // one.
  before = take_snapshot(input);
}

std::string end_to_end_test::shown(const std::string& path) const {
  std::string in_dir = dir.string() + "/";
  if (!the.dos_drive || path.compare(0, in_dir.size(), in_dir) != 0)
    return piped(path);
  std::string dos = "D:\\" + path.substr(in_dir.size());
  std::replace(dos.begin(), dos.end(), '/', '\\');
  return dos;
}

// The console must match the banner and message exactly, and the input must keep both its bytes
// and its modification time since make_input.
void end_to_end_test::expect_failure(const outcome& result, int status,
                                     const std::string& message) {
  EXPECT_EQ(result.status, status);
  EXPECT_EQ(result.console, banner_ + message);
  EXPECT_EQ(take_snapshot(input), before) << "the input changed";
}

int main(int argc, char** argv) {
  // Google Test takes its own flags out of argv here, so the loop below would refuse them as
  // unknown if it ran first.
  testing::InitGoogleTest(&argc, argv);
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    // Returns what follows `flag` in the argument, possibly nothing, or null when the argument
    // begins otherwise.
    auto value = [&](const char* flag) -> const char* {
      std::size_t n = std::strlen(flag);
      return arg.compare(0, n, flag) == 0 ? argv[i] + n : nullptr;
    };
    if (const char* v = value("--program=")) {
      the.program = v;
    } else if (const char* v = value("--prefix=")) {
      // The prefix is split at white space with no quoting, so none of its words can contain a
      // space.
      std::istringstream words(v);
      for (std::string word; words >> word;)
        the.prefix.push_back(word);
    } else if (const char* v = value("--rules=")) {
      the.dos_rules = std::string(v) == "dos";
    } else if (arg == "--console-crlf") {
      the.console_crlf = true;
    } else if (arg == "--text-crlf") {
      the.text_crlf = true;
    } else if (arg == "--windows-paths") {
      the.windows_paths = true;
    } else if (arg == "--dos-drive") {
      the.dos_drive = true;
    } else if (const char* v = value("--free-room-env=")) {
      the.free_room_env = v;
    } else if (arg == "--batch-files") {
      the.batch_files = true;
    } else if (const char* v = value("--dos-version=")) {
      the.dos_version = v;
    } else if (const char* v = value("--version-env=")) {
      the.version_env = v;
    } else if (const char* v = value("--memory-env=")) {
      the.memory_env = v;
    } else if (arg == "--dos-386") {
      the.dos_386 = true;
    } else if (const char* v = value("--dos-rules-reference=")) {
      the.dos_rules_reference = v;
    } else if (const char* v = value("--clock-env=")) {
      the.clock_env = v;
    } else if (arg == "--any-script-names") {
      the.any_script_names = true;
    } else if (const char* v = value("--ansi=")) {
      the.ansi = v;
    } else if (const char* v = value("--oem=")) {
      the.oem = v;
    } else if (const char* v = value("--tmux=")) {
      the.tmux = v;
    } else if (arg == "--large-files") {
      the.large_files = true;
    } else if (arg == "--windows-shell") {
      // Has to stay after the named flags, as it would take --program= and others like it.
      // --tool2=/b/T is kept under "tool2"; a name with a hyphen or a capital is refused, so a
      // mistyped --dos-versoin= doesn't pass unnoticed.
      the.windows_shell = true;
    } else if (std::size_t equals = arg.find('='); arg.compare(0, 2, "--") == 0 &&
               equals != std::string::npos &&
               std::all_of(arg.begin() + 2, arg.begin() + equals,
                           [](char c) { return std::islower(c) || std::isdigit(c); })) {
      the.others[arg.substr(2, equals - 2)] = arg.substr(equals + 1);
    } else {
      std::fprintf(stderr, "%s: unknown argument %s\n", argv[0], argv[i]);
      return 2;
    }
  }
  // Listing the tests runs none of them, so it works without a program or before one is built.
  if (the.program.empty() && !GTEST_FLAG_GET(list_tests)) {
    std::fprintf(stderr, "%s: --program=PATH is needed\n", argv[0]);
    return 2;
  }
  // Every case would fail on its own, saying only that the run failed.
  std::vector<std::string> programs = {the.program};
  for (const auto& [name, path] : the.others)
    programs.push_back(path);
  for (const std::string& program : programs)
    if (!program.empty() && !fs::exists(program) && !GTEST_FLAG_GET(list_tests)) {
      std::fprintf(stderr, "%s: there is no %s: build it first\n", argv[0],
                   program.c_str());
      return 2;
    }
  return RUN_ALL_TESTS();
}
