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
                     "Tag too long in line 3 of '%s': " + std::string(51, 'L') + "...\n"},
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
TEST_F(Mkbcl, AnOutputThatIsNoFileIsWrittenDirectly) {
  make_input(input, "ECHO Area\r\n");
  if (the.dos_drive || the.windows_paths) {
    outcome result = run({input, "NUL", address});
    EXPECT_EQ(result.status, success_status());
    EXPECT_EQ(result.console, banner + well_done);
    expect_only_input_and_output(false);
    return;
  }
  fs::path fifo = dir / "fifo";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  std::string got;
  std::thread reader([&] { got = read_file(fifo); });
  outcome result = run({input, fifo, address});
  reader.join();
  EXPECT_EQ(result.status, success_status());
  EXPECT_EQ(without_time(got), bcl_of({{"ECHO", "Area"}}));
  EXPECT_EQ(names_in(dir), (std::set<std::string>{"echoes.na", "fifo"}));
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
