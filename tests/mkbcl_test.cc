// Runs the built mkbcl on echolists in a temporary folder and checks what a
// sysop sees: the console text, the exit status, the BCL file written and
// the output's folder afterwards, where no new list may be left beside it.
// The flags are the harness's (end_to_end.h); --bcl2na names the reader of
// the same platform, for the round trip through both.  The cases that every
// program shares (shared_behaviour_test.cc) run with mkbcl's facts, at the
// end.
//
// Against the DOS program (--dos-drive), the cases that cannot exist there
// are skipped, each saying why, as in the converter's suite.

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "bcl_model.h"
#include "shared_behaviour.h"

namespace {

using namespace std::string_literals;

const std::string banner =
    "\nMKBCL - NA echolist with descriptions to BCL format converter\n\n";
const std::string usage = "Usage: MKBCL.EXE <infile> <outfile> <your address>\n\n";
const std::string well_done = "Well done.\n\n";
const std::string address = "2:5020/1.10";

using areas = std::vector<std::pair<std::string, std::string>>;  // tag, description

// The header with `created` zero: the tests read the real one separately.
std::string header_without_time(const std::string& origin) {
  return bcl_header_bytes({"TORVEX", origin, 0, 1, ""});
}

std::string bcl_of(const areas& list, const std::string& origin = address) {
  std::string bcl = header_without_time(origin);
  for (const auto& [tag, description] : list)
    bcl += bcl_entry_bytes({tag, description});
  return bcl;
}

// `bcl` with the header's creation time zeroed, as bcl_of has it.
std::string without_time(std::string bcl) {
  if (bcl.size() >= 90)
    bcl.replace(86, 4, le32(0));
  return bcl;
}

// The line end of the platform's text files.
std::string eol() { return the.text_crlf ? "\r\n" : "\n"; }

// The list of `count` areas AREA0, AREA1, ..., each with a description.
std::string described_list(int count) {
  std::string list;
  for (int i = 0; i < count; ++i)
    list += "AREA" + std::to_string(i) + " Area number " + std::to_string(i) + "\r\n";
  return list;
}

// The names in `folder`, as the program's platform spells them.
std::set<std::string> names_in(const fs::path& folder) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder))
    names.insert(entry.path().filename().string());
  return names;
}

class Mkbcl : public program_test {
 protected:
  // Runs mkbcl from `list` to the output, which holds `old` beforehand
  // unless it is nullopt.
  outcome convert(const std::string& list, const std::optional<std::string>& old = {},
                  const std::string& origin = address) {
    make_input(input, list);
    if (old)
      write_file(output, *old);
    return run({input, output, origin});
  }

  // Checks a failure: its status and message, the output as it was (or
  // still absent), and nothing else left in the folder.
  void expect_refused(const outcome& result, int status, const std::string& message,
                      const std::optional<std::string>& old) {
    expect_failure(result, status, message);
    if (old)
      EXPECT_EQ(read_file(output), *old) << "the old list changed";
    else
      EXPECT_FALSE(fs::exists(output));
    expect_only_input_and_output(old.has_value());
  }

  void expect_only_input_and_output(bool with_output) {
    std::set<std::string> wanted = {input.filename().string()};
    if (with_output)
      wanted.insert(output.filename().string());
    EXPECT_EQ(names_in(dir), wanted) << "a file was left beside the output";
  }

  void expect_made(const outcome& result, const areas& list) {
    EXPECT_EQ(result.status, success_status());
    EXPECT_EQ(result.console, banner + well_done);
    EXPECT_EQ(take_snapshot(input), before) << "the input changed";
    EXPECT_EQ(without_time(read_file(output)), bcl_of(list));
    expect_only_input_and_output(true);
  }
};

// What a list's lines become: one area a line, its first word the tag and
// the rest, white space around it aside, the description.
struct reading_case {
  const char* name;
  std::string list;
  areas made;
};

void PrintTo(const reading_case& c, std::ostream* os) { *os << c.name; }

class Reading : public Mkbcl, public testing::WithParamInterface<reading_case> {};

TEST_P(Reading, EachLineIsOneArea) {
  for (const std::optional<std::string>& old : {std::optional<std::string>{}, std::optional("old list"s)}) {
    SCOPED_TRACE(old ? "over an old list" : "where there was none");
    fs::remove(output);
    expect_made(convert(GetParam().list, old), GetParam().made);
  }
}

const std::string tag51(51, 'T');
const std::string longest_description(4096 - 52, 'd');

INSTANTIATE_TEST_SUITE_P(
    Mkbcl, Reading,
    testing::Values(
        reading_case{"CrLfLines", "ECHO1 First\r\nECHO2 Second\r\n", {{"ECHO1", "First"}, {"ECHO2", "Second"}}},
        reading_case{"LfLines", "ECHO1 First\nECHO2 Second\n", {{"ECHO1", "First"}, {"ECHO2", "Second"}}},
        reading_case{"TagAlone", "ECHO1\r\nECHO2 \t\r\n", {{"ECHO1", ""}, {"ECHO2", ""}}},
        reading_case{"InnerWhiteSpaceStands", "  ECHO \t Two  spaces\tand a tab \t \r\n",
                     {{"ECHO", "Two  spaces\tand a tab"}}},
        reading_case{"CommentsAndBlankLinesAreSkipped",
                     "; the backbone's list\r\n\r\n   \t\r\n  ; indented\r\nECHO ;not a comment\r\n;\r\n",
                     {{"ECHO", ";not a comment"}}},
        reading_case{"HighBytesAsTheyStand", "\x8E\x95\xA8 \xD0\xAD\xD1\x85\xD0\xBE \xFF\r\n",
                     {{"\x8E\x95\xA8", "\xD0\xAD\xD1\x85\xD0\xBE \xFF"}}},
        reading_case{"Utf8MarkSkipped", "\xEF\xBB\xBF" "ECHO Ok\r\n", {{"ECHO", "Ok"}}},
        reading_case{"Utf8MarkOnlyAtTheStart", "ECHO \xEF\xBB\xBF\r\n", {{"ECHO", "\xEF\xBB\xBF"}}},
        reading_case{"CtrlZEndsTheList", "ECHO1 One\r\nECHO2 Two\x1A" "ECHO3 Three\r\n",
                     {{"ECHO1", "One"}, {"ECHO2", "Two"}}},
        reading_case{"CtrlZBeforeBlocksMore", "ECHO1 One\r\n\x1A" + described_list(20000), {{"ECHO1", "One"}}},
        reading_case{"LastLineWithoutLineEnd", "ECHO1 One\r\nECHO2 Two", {{"ECHO1", "One"}, {"ECHO2", "Two"}}},
        reading_case{"ACrInsideALineStands", "ECHO a\rb\r\r\n", {{"ECHO", "a\rb"}}},
        reading_case{"ATagTwiceIsWrittenTwice", "ECHO One\r\nECHO Again\r\n",
                     {{"ECHO", "One"}, {"ECHO", "Again"}}},
        reading_case{"LongestTag", tag51 + " d\r\n", {{tag51, "d"}}},
        reading_case{"LongestLine", tag51 + " " + longest_description + "\r\n",
                     {{tag51, longest_description}}},
        reading_case{"ControlBytesInWords", "E\x01\x1B \x7F\x1F\r\n", {{"E\x01\x1B", "\x7F\x1F"}}}),
    [](const testing::TestParamInfo<reading_case>& info) { return std::string(info.param.name); });

// Lines across the blocks' ends, the DOS program's and the others', the
// longest among them.
TEST_F(Mkbcl, AListOfManyBlocksIsReadWhole) {
  std::string list;
  areas made;
  std::mt19937 random(36);
  while (list.size() < 300000) {
    std::string tag = "AREA" + std::to_string(made.size());
    std::string description(random() % 4000, 'x');
    for (char& c : description)
      c = static_cast<char>('!' + random() % 90);
    if (random() % 7 == 0)
      description[description.size() / 2] = ' ';
    list += tag + " " + description + (random() % 2 ? "\r\n" : "\n");
    made.push_back({tag, description});
  }
  expect_made(convert(list), made);
}

// What ends a run without a new list: yesterday's stays as it was.
struct refusal_case {
  const char* name;
  std::string list;
  int status;
  std::string message;  // after the banner; "%s" stands for the input's name
};

void PrintTo(const refusal_case& c, std::ostream* os) { *os << c.name; }

class Refusal : public Mkbcl, public testing::WithParamInterface<refusal_case> {};

TEST_P(Refusal, LeavesTheOldListAsItWas) {
  std::string message = GetParam().message;
  for (const std::optional<std::string>& old :
       {std::optional<std::string>{}, std::optional(bcl_of({{"OLD", "Yesterday's"}}))}) {
    SCOPED_TRACE(old ? "over an old list" : "where there was none");
    fs::remove(output);
    make_input(input, GetParam().list);
    std::string told = message;
    if (std::size_t at = told.find("%s"); at != std::string::npos)
      told.replace(at, 2, shown(input));
    if (old)
      write_file(output, *old);
    expect_refused(run({input, output, address}), GetParam().status, told, old);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Mkbcl, Refusal,
    testing::Values(
        refusal_case{"TagTooLong", "ECHO1 One\r\n; c\r\n" + std::string(52, 'L') + " Long\r\nECHO2\r\n", 20,
                     "Tag too long in line 3 of '%s'.\n"},
        refusal_case{"LineTooLong", "ECHO1\r\nECHO2 " + std::string(4096 - 6 + 1, 'd') + "\r\n", 28,
                     "Line 2 of '%s' is too long.\n"},
        refusal_case{"LineOfCrsAlone", "ECHO1 One\rECHO2 Two\r" + described_list(0) + std::string(5000, '\r'), 28,
                     "Line 1 of '%s' is too long.\n"},
        refusal_case{"NulByte", "ECHO1 One\r\nECHO2 T\0wo\r\n"s, 27, "NUL byte in line 2 of '%s'.\n"},
        refusal_case{"NulInAComment", "ECHO1 One\r\n;\0\r\n"s, 27, "NUL byte in line 2 of '%s'.\n"},
        refusal_case{"NulsOfATransferCutShort", "ECHO1 One\r\n" + std::string(100, '\0'), 27,
                     "NUL byte in line 2 of '%s'.\n"},
        refusal_case{"Utf16LittleEndian", "\xFF\xFE" "E\0C\0H\0O\0\r\0\n\0"s, 27, "Can't read UTF-16 file '%s'.\n"},
        refusal_case{"Utf16BigEndian", "\xFE\xFF\0E\0C\0H\0O\0\r\0\n"s, 27, "Can't read UTF-16 file '%s'.\n"},
        refusal_case{"Empty", "", 26, "No areas in file '%s'.\n"},
        refusal_case{"Blank", "\r\n  \t\r\n\n", 26, "No areas in file '%s'.\n"},
        refusal_case{"CommentsAlone", "; FIDONET.NA\r\n;\r\n  ; none today\r\n", 26, "No areas in file '%s'.\n"},
        refusal_case{"Utf8MarkAlone", "\xEF\xBB\xBF", 26, "No areas in file '%s'.\n"},
        refusal_case{"CtrlZFirst", "\x1A" "ECHO One\r\n", 26, "No areas in file '%s'.\n"}),
    [](const testing::TestParamInfo<refusal_case>& info) { return std::string(info.param.name); });

// The address is checked as FidoNet writes one before anything is opened.
TEST_F(Mkbcl, AnAddressIsTakenAsFidoNetWritesOne) {
  for (const std::string& good : std::vector<std::string>{
       "2:5020/1", "2:5020/1.10", "2:5020/1.10@fidonet", "1:2/3", "2:5020/0", "32767:32767/32767.32767",
        "2:5020/1@fido_net-2", "2:5020/1.10@" + std::string(51 - 12, 'd')}) {
    SCOPED_TRACE(good);
    fs::remove(output);
    outcome result = convert("ECHO Area\r\n", {}, good);
    EXPECT_EQ(result.status, success_status());
    EXPECT_EQ(without_time(read_file(output)), bcl_of({{"ECHO", "Area"}}, good));
  }
  const std::string old = bcl_of({{"OLD", ""}});
  for (const std::string& bad : std::vector<std::string>{
       "hello world", "2:5020", "2:5020/", "2:5020/1.", "0:5020/1", "2:5020/1@", "2:5020/1.10@fido net",
        "32768:1/1", "2:32768/1", "2:5020/123456", "2:5020/1.10 ", " 2:5020/1", "2:-5/1", "2/5020:1",
        "2:5020/1.10@" + std::string(51 - 11, 'd'), "2:5020/1%s"}) {
    if (the.dos_drive && bad.find(' ') != std::string::npos)
      continue;  // DOS splits its command line at each blank
    SCOPED_TRACE(bad);
    expect_refused(convert("ECHO Area\r\n", old, bad), 19, "Bad address: " + piped(bad) + ".\n", old);
  }
}

// The new list goes to a name beside the output, the output's with the
// extension $$$ (~$$ for an output whose own starts with $): one that a
// run cut short left is replaced, and none is left.
TEST_F(Mkbcl, ALeftNewListIsReplacedAndNoneIsLeft) {
  std::vector<std::string> outputs = {"echoes.bcl", "echoes", "list.$$$", "list.$b"};
  if (!the.dos_drive)
    outputs.push_back("a.b.bcl");  // no DOS name
  for (const std::string& out : outputs) {
    SCOPED_TRACE(out);
    std::string beside = out.substr(0, out.find('.', 1) == std::string::npos ? out.size() : out.rfind('.'));
    beside += out.find(".$") != std::string::npos ? ".~$$" : ".$$$";
    output = dir / name(out);
    write_file(output, "old list");
    write_file(dir / name(beside), "a run cut short");
    expect_made(convert("ECHO Area\r\n"), {{"ECHO", "Area"}});
    fs::remove(output);
  }
}

// A list named as the new one beside the output would be emptied by its
// opening: it is refused as the output itself would be, and stays.
TEST_F(Mkbcl, AListOfTheNameBesideTheOutputIsNotWrittenOver) {
  const std::string old = bcl_of({{"OLD", "Yesterday's"}});
  input = dir / name("echoes.$$$");
  make_input(input, "ECHO Area\r\n");
  write_file(output, old);
  expect_failure(run({input, output, address}), 18,
                 "Can't open files '" + shown(output) + "' for writing.\n");
  EXPECT_EQ(take_snapshot(input), before) << "the list changed";
  EXPECT_EQ(read_file(output), old);
}

// The new list takes the old one's place in one step: a reader that has
// it open reads yesterday's list to its end.
TEST_F(Mkbcl, AnOpenOldListIsReadToItsEnd) {
  if (the.dos_drive || the.windows_paths)
    GTEST_SKIP() << "DOS and Windows replace no file that is open";
  const std::string old = bcl_of({{"OLD", "Yesterday's"}});
  write_file(output, old);
  std::ifstream reader(output, std::ios::binary);
  expect_made(convert("ECHO Area\r\n"), {{"ECHO", "Area"}});
  std::string read((std::istreambuf_iterator<char>(reader)), std::istreambuf_iterator<char>());
  EXPECT_EQ(read, old);
}

// A read-only output, one that its user may not write, is refused and left
// as it is, even for root, who could.
TEST_F(Mkbcl, AReadOnlyOutputIsRefusedAndLeftAsItIs) {
  if (the.dos_drive)
    GTEST_SKIP() << "DOSBox keeps no attribute: see doc/developing.md";
  const std::string old = bcl_of({{"OLD", ""}});
  write_file(output, old);
  fs::permissions(output, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  snapshot was = take_snapshot(output);
  make_input(input, "ECHO Area\r\n");
  expect_refused(run({input, output, address}), 18,
                 "Can't open files '" + shown(output) + "' for writing.\n", old);
  EXPECT_EQ(take_snapshot(output), was);
}

// A device takes the list as it is written: no name beside it is made.
// (A FIFO, Program.AFifoWhoseReaderComesLateTakesTheWholeOutput.)
TEST_F(Mkbcl, AnOutputThatIsNoFileIsWrittenDirectly) {
  make_input(input, "ECHO Area\r\n");
  bool dos_names = the.dos_drive || the.windows_paths;
  outcome result = run({input, dos_names ? "NUL" : "/dev/null", address});
  EXPECT_EQ(result.status, success_status());
  EXPECT_EQ(result.console, banner + well_done);
  expect_only_input_and_output(false);
  if (!dos_names)
    EXPECT_FALSE(fs::exists("/dev/null.$$$"));
}

// A full drive with yesterday's list on it: the new list does not fit, and
// the old one stays, with nothing beside it.
TEST_F(Mkbcl, AFullDriveKeepsTheOldList) {
  if (the.windows_paths)
    GTEST_SKIP() << "Wine opens files in its server, outside the test's mount namespace";
  fs::path small = dir / name("small");
  fs::create_directory(small);
  output = small / name("echoes.bcl");
  const std::string old = bcl_of({{"OLD", "Yesterday's"}});
  write_file(output, old);
  make_input(input, described_list(3000));
  expect_failure(run({input, output, address}, on_small_drive(small, small_room)), 21,
                 "Can't write file '" + shown(output) + "'.\n");
  EXPECT_EQ(read_file(output), old);
  EXPECT_EQ(names_in(small), (std::set<std::string>{output.filename().string()}));
}

// A rename that the system refuses, as onto a file that is a mount point:
// the whole new list is removed, and yesterday's stays.
TEST_F(Mkbcl, AnOldListThatCannotBeReplacedStays) {
  if (the.dos_drive || the.windows_paths)
    GTEST_SKIP() << "a file is made a mount point on Linux alone";
  const std::string old = bcl_of({{"OLD", "Yesterday's"}});
  std::vector<std::string> bound =
      in_own_mounts("mount --bind \"$0\" \"$0\" || exit 125\nexec \"$@\"", {output});
  make_input(input, described_list(3000));
  write_file(output, old);
  expect_refused(run({input, output, address}, bound), 21,
                 "Can't write file '" + shown(output) + "'.\n", old);
}

// The new list's bytes do not reach the disk: it never takes the old one's
// place, and is removed.
TEST_F(Mkbcl, ANewListThatDoesNotReachTheDiskIsNoList) {
  if (std::string why = why_no_preload(); !why.empty())
    GTEST_SKIP() << why;
  const std::string old = bcl_of({{"OLD", "Yesterday's"}});
  make_input(input, described_list(30));
  write_file(output, old);
  expect_refused(run({input, output, address},
                     with_stdio_shim({"TORVEX_FSYNC_FAILS=" + (dir / "echoes.$$$").string()})),
                 21, "Can't write file '" + shown(output) + "'.\n", old);
}

// Killed while it reads, the run leaves yesterday's list as it was; the new
// list that it leaves, the next run replaces.
TEST_F(Mkbcl, AKilledRunLeavesTheOldList) {
  if (!the.prefix.empty())
    GTEST_SKIP() << "the run is killed through its own process id";
  const std::string old = bcl_of({{"OLD", ""}});
  write_file(output, old);
  fs::path fifo = dir / "list.fifo";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  pid_t program = fork();
  if (program == 0) {
    int null = open("/dev/null", O_WRONLY);
    dup2(null, 1);
    execl(the.program.c_str(), the.program.c_str(), fifo.c_str(), output.c_str(), address.c_str(),
          static_cast<char*>(nullptr));
    _exit(127);
  }
  // The list comes in part, and then no more until the kill.
  int writer = open(fifo.c_str(), O_WRONLY);
  std::string part = described_list(20000);
  ASSERT_EQ(write(writer, part.data(), part.size()), static_cast<ssize_t>(part.size()));
  while (!fs::exists(dir / "echoes.$$$"))
    usleep(1000);
  usleep(100000);
  kill(program, SIGKILL);
  int status;
  waitpid(program, &status, 0);
  close(writer);
  EXPECT_TRUE(WIFSIGNALED(status));
  EXPECT_EQ(read_file(output), old);
  make_input(input, "ECHO Area\r\n");
  fs::remove(fifo);
  expect_made(run({input, output, address}), {{"ECHO", "Area"}});
}

// On DOS the old list is renamed aside while the new one takes its name:
// one left so by a run cut short is removed by the next.
TEST_F(Mkbcl, DosRemovesAnOldListLeftAside) {
  if (!the.dos_drive)
    GTEST_SKIP() << "only DOS renames the old list aside";
  write_file(output, "old list");
  write_file(dir / "ECHOES.$$~", "older list");
  expect_made(convert("ECHO Area\r\n"), {{"ECHO", "Area"}});
}

// bcl2na of mkbcl's file gives a canonical list back byte for byte, and
// mkbcl of bcl2na's echolist the BCL file's areas, in their order.
TEST_F(Mkbcl, TheRoundTripWithBcl2naHoldsBothWays) {
  if (the.other("bcl2na").empty())
    GTEST_SKIP() << "--bcl2na not given";
  std::mt19937 random(3636);
  for (int round = 0; round < 4; ++round) {
    areas list;
    std::string canonical;
    for (int i = 0; i < 500; ++i) {
      std::string tag(1 + random() % 51, 'a');
      for (char& c : tag)
        c = static_cast<char>(0x21 + random() % (256 - 0x21));
      std::string description;
      if (random() % 3 != 0) {
        description.resize(3 + random() % 200);
        for (char& c : description)
          c = static_cast<char>(0x20 + random() % (256 - 0x20));
        description.front() = description.back() = 'd';
        if (random() % 5 == 0)
          description[description.size() / 2] = '\t';
      }
      if (tag[0] == ';' || static_cast<unsigned char>(tag[0]) == 0xEF)
        tag[0] = 'T';  // no comment, and no byte-order mark at the start
      list.push_back({tag, description});
      canonical += tag + (description.empty() ? "" : " " + description) + eol();
    }
    SCOPED_TRACE("round " + std::to_string(round));
    expect_made(convert(canonical), list);
    fs::path back = dir / name("back.na");
    outcome read_back = run_command(program_with({output, back}, the.other("bcl2na")));
    EXPECT_EQ(read_back.status, success_status());
    EXPECT_TRUE(read_file(back) == canonical) << "bcl2na gave another list back";
    fs::remove(back);
    // And from a BCL file of any writer: two strings, an administrator.
    fs::path theirs = dir / name("theirs.bcl");
    std::string bcl = bcl_header_bytes({"FMail", "2:5020/52"});
    for (std::size_t i = 0; i < list.size(); ++i) {
      bcl_entry_fields e{list[i].first, list[i].second, i % 2 ? "2:5020/52" : ""};
      e.third_string = i % 3 != 0;
      bcl += bcl_entry_bytes(e);
    }
    write_file(theirs, bcl);
    EXPECT_EQ(run_command(program_with({theirs, back}, the.other("bcl2na"))).status, success_status());
    fs::remove(theirs);
    fs::remove(input);
    make_input(back, read_file(back));
    expect_made(run({back, output, address}), list);
    fs::remove(back);
    input = dir / name("echoes.na");
  }
}

// The nightly recipes of the user texts, run as the texts show them, in the
// shell they run in: each must put a new list in place after a good night,
// and after each way a night fails leave yesterday's list, byte for byte,
// and say so.

// Returns the recipe in source text `doc` that holds a line with `mark`:
// the lines around it indented at least as far, up to a blank line or a
// roff request, without the mark's indentation; none if no line holds
// `mark`.  A man page's escapes for a minus and a backslash are undone.
std::vector<std::string> recipe_in(const std::string& doc,
                                   const std::string& mark) {
  std::vector<std::string> lines;
  std::istringstream text(read_file(TORVEX_SOURCE_DIR "/" + doc));
  for (std::string line; std::getline(text, line);) {
    if (doc.ends_with(".1"))
      for (const auto& [escape, plain] : {std::pair{"\\-", "-"}, {"\\e", "\\"}})
        for (std::size_t at = 0; (at = line.find(escape, at)) != std::string::npos; ++at)
          line.replace(at, 2, plain);
    lines.push_back(line);
  }
  auto at = std::find_if(lines.begin(), lines.end(), [&](const std::string& l) {
    return l.find(mark) != std::string::npos;
  });
  if (at == lines.end())
    return {};
  std::size_t indent = at->find_first_not_of(' ');
  auto in_recipe = [&](const std::string& line) {
    return line.size() > indent && line.find_first_not_of(' ') >= indent &&
           line[0] != '.';
  };
  auto first = at, last = at + 1;
  while (first != lines.begin() && in_recipe(first[-1]))
    --first;
  while (last != lines.end() && in_recipe(*last))
    ++last;
  std::vector<std::string> recipe;
  for (auto line = first; line != last; ++line)
    recipe.push_back(line->substr(indent));
  return recipe;
}

// Returns the recipe with `mark` that each of the texts `docs` shows alike.
std::vector<std::string> recipe(const std::vector<std::string>& docs,
                                const std::string& mark) {
  std::vector<std::string> shown;
  for (const std::string& doc : docs) {
    std::vector<std::string> lines = recipe_in(doc, mark);
    EXPECT_FALSE(lines.empty()) << doc << " shows no recipe with " << mark;
    if (shown.empty())
      shown = lines;
    EXPECT_EQ(lines, shown) << doc << " shows another recipe";
  }
  return shown;
}

// Returns `lines` as a text file, with CR LF line ends for DOS and Windows.
std::string text_file(const std::vector<std::string>& lines,
                      const std::string& line_end) {
  std::string bytes;
  for (const std::string& line : lines)
    bytes += line + line_end;
  return bytes;
}

const std::string yesterdays_list = bcl_of({{"OLD", "Yesterday's"}});
const std::string too_long = std::string(52, 'L');
// The recipes' address as a sysop may mistype it, a letter O for a zero.
const std::string mistyped = "2:5O20/1.10";

// A real NA list, with CR LF lines, and its areas.
const std::string real_list =
    ";  FidoNet echolist\r\nFIDONEWS   FidoNews, weekly\r\n\r\n"
    "NETMAIL\tNetmail\r\n;RU.OLD    gone\r\nRU.FIDOTECH Technical talk\r\n";
const areas real_areas = {
    {"FIDONEWS", "FidoNews, weekly"}, {"NETMAIL", "Netmail"}, {"RU.FIDOTECH", "Technical talk"}};
// Lists that hold no area: as a failed download leaves one, and as a real
// list of comments alone.
const std::string empty_list;
const std::string comments_alone = ";  FidoNet echolist\r\n\r\n; none yet\r\n";

// `list`, ASCII, as an editor saves it in UTF-16, its mark first.
std::string in_utf16(const std::string& list) {
  std::string saved = "\xFF\xFE";
  for (char c : list)
    saved += {c, '\0'};
  return saved;
}

// `list` as an editor saves it with a CR alone ending each line: one line.
std::string with_crs_alone(std::string list) {
  list.erase(std::remove(list.begin(), list.end(), '\n'), list.end());
  return list;
}

// The ways a night goes: yesterday's list read-only (read_only), the
// recipe's address mistyped (bad_address), a folder in the list's place
// (read_error).
enum class night {
  good, word_too_long, full_disk, list_missing, no_areas, read_only, bad_address,
  read_error, utf16, line_too_long
};

// A night: how it goes, and the list as it arrives (none: it is missing);
// on a small drive, the room that is left.
struct night_case {
  night kind;
  std::optional<std::string> list;
  const char* what;
  std::optional<int> room;
};

// What a recipe prints after a night, and its status where it has one.
struct telling {
  std::string console;
  std::optional<int> status;
};

// What a recipe shows after each night on the list named `list` of the
// bytes `good` on a good night: mkbcl's own message and the line that
// yesterday's `bcl` is kept after a failure, `well_told` after a good night;
// the status `failed` after a failure where the shell gives one, else none.
telling told_by_mkbcl(night kind, const std::string& list, const std::string& good,
                      const std::string& bcl, const std::string& well_told,
                      std::optional<int> failed) {
  if (kind == night::good)
    return {well_told, failed ? std::optional(0) : std::nullopt};
  const std::string in_list = " of '" + list + "'";
  std::string said;
  switch (kind) {
    case night::full_disk: said = "Can't write file '" + bcl + "'."; break;
    case night::word_too_long:
      said = "Tag too long in line " +
             std::to_string(std::count(good.begin(), good.end(), '\n') + 1) + in_list + ".";
      break;
    case night::list_missing: said = "Can't open files '" + list + "' for reading."; break;
    case night::read_only: said = "Can't open files '" + bcl + "' for writing."; break;
    case night::bad_address: said = "Bad address: " + mistyped + "."; break;
    case night::read_error: said = "Can't read file '" + list + "'."; break;
    case night::utf16: said = "Can't read UTF-16 file '" + list + "'."; break;
    case night::line_too_long: said = "Line 1" + in_list + " is too long."; break;
    default: said = "No areas in file '" + list + "'."; break;
  }
  return {banner + said + "\n" + "The area list was not made: yesterday's " + bcl + " is kept.\n",
          failed};
}

class Recipe : public Mkbcl {
 protected:
  void SetUp() override {
    Mkbcl::SetUp();
    fido = dir / name("fido");
    fs::create_directory(fido);
  }

  // The nights for a recipe whose good list is `good` and whose lists of no
  // areas are `empties`; a full disk with each room of `full_disks`, on a
  // list whose BCL file is past small_room, so that a disk with room fills
  // partway through the write.
  static std::vector<night_case> nights(const std::string& good,
                                        const std::vector<std::string>& empties,
                                        const std::vector<int>& full_disks) {
    // The full disk comes first, while no file of an earlier night is there
    // to be written over and give its room.
    std::vector<night_case> all;
    for (int room : full_disks)
      all.push_back({night::full_disk, good + described_list(300),
                     room == 0 ? "a full disk" : "a disk that fills as the list is written", room});
    // With room for it, the same small drive takes the list: the run sees
    // the drive that the test made.
    if (!full_disks.empty())
      all.push_back({night::good, good, "a good night on a small drive", 65536});
    all.push_back({night::good, good, "a good night"});
    all.push_back({night::word_too_long, good + too_long + " words\r\n", "a word too long"});
    all.push_back({night::list_missing, std::nullopt, "the list missing"});
    for (const std::string& empty : empties)
      all.push_back({night::no_areas, empty,
                     empty.empty() ? "an empty list" : "a list of no areas"});
    all.push_back({night::read_only, good, "yesterday's list read-only"});
    all.push_back({night::bad_address, good, "the address mistyped in the recipe"});
    all.push_back({night::utf16, in_utf16(good), "a list saved in UTF-16"});
    all.push_back({night::line_too_long, with_crs_alone(good + described_list(300)),
                   "a list saved with a CR alone ending each line"});
    return all;
  }

  // Runs the recipe `recipe_text`, written each night as `recipe_name` in
  // folder `fido` with the night's address, with `run_it` (given the words
  // to run it after, on a small drive), on each of `nights`, with the list
  // `list` in `fido` and yesterday's list `bcl` there; checks that a good
  // night puts the BCL file of `made` in place, that every other night
  // leaves yesterday's as it was, that no other file is left, and that the
  // recipe prints what `told` says for each.
  void expect_nights(const std::function<outcome(const std::vector<std::string>&)>& run_it,
                     const std::string& list, const std::vector<night_case>& nights,
                     const areas& made_areas, const std::string& bcl,
                     const std::function<telling(night)>& told) {
    std::size_t typed = recipe_text.find(address);
    ASSERT_NE(typed, std::string::npos) << "the recipe gives no address";
    ASSERT_EQ(recipe_text.find(address, typed + 1), std::string::npos) << "the recipe gives two";
    write_file(fido / recipe_name, recipe_text);
    const std::set<std::string> before_night = names_in(fido);
    for (const night_case& n : nights) {
      SCOPED_TRACE(n.what);
      std::string text = recipe_text;
      if (n.kind == night::bad_address)
        text.replace(typed, address.size(), mistyped);
      write_file(fido / recipe_name, text);
      fs::remove(fido / list);
      if (n.kind == night::read_error)
        fs::create_directory(fido / list);
      else if (n.list)
        write_file(fido / list, *n.list);
      fs::remove(fido / bcl);
      write_file(fido / bcl, yesterdays_list);
      if (n.kind == night::read_only)
        fs::permissions(fido / bcl, fs::perms::owner_read | fs::perms::group_read |
                                        fs::perms::others_read);
      outcome result = run_it(n.room ? on_small_drive(fido, *n.room) : std::vector<std::string>{});
      telling expected = told(n.kind);
      EXPECT_EQ(result.console, expected.console);
      if (expected.status)
        EXPECT_EQ(result.status, *expected.status) << result.console;
      std::set<std::string> left = before_night;
      left.insert(bcl);
      if (n.list)
        left.insert(list);
      EXPECT_EQ(names_in(fido), left) << "a file was left beside the list";
      std::string made = read_file(fido / bcl);
      if (n.kind != night::good)
        EXPECT_EQ(made, yesterdays_list) << "yesterday's list is lost";
      else
        EXPECT_EQ(without_time(made), bcl_of(made_areas)) << result.console;
    }
  }

  // Runs `command` as cron runs a job, after the command words `before`:
  // under sh in `dir`, the home folder, with HOME and cron's PATH alone and
  // no terminal, its output and errors the console, as cron mails them.
  // The programs are installed by `cmake --install` with `prefix`,
  // /usr/local or /usr (where the .deb puts them), in a mount namespace of
  // the run's own: a tmpfs over /usr/local, and for /usr an overlay on
  // /usr/bin that adds them.
  outcome run_as_cron(const std::string& command, const std::string& prefix,
                      const std::vector<std::string>& before) {
    std::vector<std::string> words = in_own_mounts(
        "mount -t tmpfs tmpfs /usr/local || exit 125\n"
        "if [ \"$1\" = /usr/local ]; then\n"
        "  \"$0\" --install \"$2\" --prefix /usr/local >/dev/null || exit 125\n"
        "else\n"
        "  cd /usr/local && mkdir stage upper work &&\n"
        "  DESTDIR=/usr/local/stage \"$0\" --install \"$2\" --prefix /usr >/dev/null &&\n"
        "  cp stage/usr/bin/* upper/ &&\n"
        "  mount -t overlay overlay -o lowerdir=/usr/bin,upperdir=upper,workdir=work /usr/bin ||\n"
        "    exit 125\n"
        "fi\n"
        "cd \"$3\" && exec env -i HOME=\"$3\" PATH=/usr/bin:/bin sh -c \"$4\" 2>&1",
        {TORVEX_CMAKE_COMMAND, prefix, fs::absolute(the.program).parent_path(), dir, command});
    words.insert(words.begin(), before.begin(), before.end());
    return run_command(words);
  }

  // Copies the program into `fido` as MKBCL.EXE, and takes `lines` as the
  // recipe NIGHTLY.BAT.
  void make_batch_file(const std::vector<std::string>& lines) {
    fs::copy_file(the.program, fido / "MKBCL.EXE", fs::copy_options::overwrite_existing);
    recipe_name = "NIGHTLY.BAT";
    recipe_text = text_file(lines, "\r\n");
  }

  // Runs NIGHTLY.BAT in `fido` with Windows' cmd, after the command words
  // `before`.  On a small drive (`before` given), the usual Wine server,
  // which opens the files, would see the folder outside the run's mount
  // namespace: the run starts a server of its own inside it, in a prefix of
  // its own, and ends it.  Inside, every user is root: each user outside
  // has a prefix of its own, which root's copies from its usual one.
  outcome run_in_cmd(const std::vector<std::string>& before) {
    std::vector<std::string> words = before;
    if (!before.empty())
      words.insert(words.end(),
                   {"sh", "-c",
                    "usual=${TORVEX_WINE_DIR:-${TMPDIR:-/tmp}/torvex-wine}\n"
                    "export TORVEX_WINE_DIR=\"$usual-small-drive-$1\"\n"
                    "if [ \"$1\" = 0 ]; then export TORVEX_WINE_SEED=\"$usual\"; fi\n"
                    "shift; \"$0\" --stop; \"$@\"; status=$?; \"$0\" --stop; exit $status",
                    the.prefix.front(), std::to_string(geteuid())});
    words.insert(words.end(), {"env", "-C", fido});
    words.insert(words.end(), the.prefix.begin(), the.prefix.end());
    for (const char* word : {"cmd", "/c", "NIGHTLY.BAT"})
      words.push_back(word);
    return run_command(words);
  }

  fs::path fido;
  std::string recipe_name, recipe_text;  // as the texts show the recipe
};

bool runs_shell_recipes() {
  return !the.dos_drive && !the.windows_paths && !the.dos_rules && the.prefix.empty();
}

// cron mails what the script prints: mkbcl's own message, held in memory,
// so that it comes on a full disk too, and nothing after a good night.
TEST_F(Recipe, TheNightlyScriptUnderCronKeepsYesterdaysListAndSaysWhy) {
  if (!runs_shell_recipes())
    GTEST_SKIP() << "the shell recipes are for the Linux program, as cmake --install puts it";
  std::vector<std::string> line =
      recipe({"README.md", "doc/mkbcl.1"}, "* * * sh \"$HOME/fido/nightly\"");
  ASSERT_EQ(line.size(), 1u);
  const std::string script =
      text_file(recipe({"README.md", "doc/mkbcl.1"}, "told=$(mkbcl"), "\n");
  // cron gives sh what follows the five fields of the time.
  std::size_t command = 0;
  for (int field = 0; field < 5; ++field)
    command = line[0].find_first_not_of(' ', line[0].find(' ', command));
  for (const char* prefix : {"/usr/local", "/usr"}) {
    SCOPED_TRACE("installed under "s + prefix);
    fs::remove_all(fido);
    fs::create_directory(fido);
    recipe_name = "nightly";
    recipe_text = script;
    std::vector<night_case> all = nights(real_list, {empty_list, comments_alone}, {0, small_room});
    all.push_back({night::read_error, "", "a folder in the list's place"});
    expect_nights(
        [&](const std::vector<std::string>& before) {
          return run_as_cron(line[0].substr(command), prefix, before);
        },
        "fidonet.na", all, real_areas, "echoes.bcl", [&](night kind) {
          return told_by_mkbcl(kind, "fidonet.na", real_list, "echoes.bcl", "", 1);
        });
  }
}

// The console shows mkbcl's own words, and the line that yesterday's list
// is kept after a failure.
TEST_F(Recipe, TheWindowsBatchFileKeepsYesterdaysListAndSaysWhy) {
  if (!the.windows_shell)
    GTEST_SKIP() << "--windows-shell not given";
  make_batch_file(recipe({"README.md", "doc/torvex-win32.txt"}, "CD /D \"%~dp0\""));
  expect_nights(
      [&](const std::vector<std::string>& before) { return run_in_cmd(before); }, "FIDONET.NA",
      nights(real_list, {empty_list, comments_alone}, {0, small_room}), real_areas, "ECHOES.BCL",
      [&](night kind) {
        return told_by_mkbcl(kind, "FIDONET.NA", real_list, "ECHOES.BCL", banner + well_done, 1);
      });
}

// A batch file has no status on DOS: the console says how the night went.
TEST_F(Recipe, TheDosBatchFileKeepsYesterdaysListAndSaysWhy) {
  if (!the.batch_files)
    GTEST_SKIP() << "--batch-files not given";
  make_batch_file(recipe({"README.md", "doc/torvex-dos.txt"}, "GOTO END"));
  expect_nights(
      [&](const std::vector<std::string>& before) {
        // Every night on a disk image, as on a DOS machine's own disk, where
        // a file keeps its read-only attribute; DOSBox's folder drive keeps
        // none.
        std::vector<std::string> words = before.empty() ? on_small_drive(fido, 65536) : before;
        words.insert(words.end(), the.prefix.begin(), the.prefix.end());
        // A path in `fido` maps it as drive D:, the current one.
        for (const fs::path& path : {fido / "NIGHTLY.BAT", fido / "ECHOES.BCL"})
          words.push_back(path);
        return run_command(words);
      },
      // DOSBox writes a new file over a full disk's root folder: see
      // doc/developing.md.  On small_room, the one write of the list fills it.
      "FIDONET.NA", nights(real_list, {empty_list, comments_alone}, {small_room}), real_areas,
      "ECHOES.BCL", [&](night kind) {
        return told_by_mkbcl(kind, "FIDONET.NA", real_list, "ECHOES.BCL", banner + well_done,
                             std::nullopt);
      });
}

}  // namespace

const program_facts& tested_program() {
  static const program_facts facts = {
      .banner = banner,
      .usage = usage,
      .input_type = "na",
      .output_type = "bcl",
      .more_args = {address},
      .input_for_update = false,
      .answers_options = true,
      .good_input = "ECHO1\r\nECHO2 Description words\r\n",
      .good_told = well_done,
      .good_output = bcl_of({{"ECHO1", ""}, {"ECHO2", "Description words"}}),
      .comparable = without_time,
      .input_of = [](int areas) { return numbered_list(areas).first; },
      .flush_areas = 400,
      .drive_filling_areas = 5000,
      .many_block_areas = 200000,
      .beside_extension = "$$$",
      .fault = std::string(52, 'L') + "\r\n",  // a tag too long
      .unread_output_size = std::nullopt,  // no list is left
  };
  return facts;
}
