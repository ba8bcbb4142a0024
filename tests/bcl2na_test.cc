// Runs the built bcl2na on BCL files in a temporary folder and checks what a
// sysop sees: the console text, the exit status and the echolist written.
// The flags are the harness's (end_to_end.h); --torvex names the converter
// of the same platform, for the round trip through both.  The cases that
// every program shares (shared_behaviour_test.cc) run with bcl2na's facts,
// at the end.
//
// Against the DOS program (--dos-drive), the cases that cannot exist there
// are skipped, each saying why, as in the converter's suite.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "bcl_model.h"
#include "lazy_case.h"
#include "shared_behaviour.h"

namespace {

using namespace std::string_literals;

const std::string banner =
    "\nBCL2NA - BCL format to echolist in NA format converter\n\n";
const std::string well_done = "Well done.\n\n";

// The line end of the platform's text files.
std::string eol() { return the.text_crlf ? "\r\n" : "\n"; }

// Returns `lines`, each ended as the platform's text files end them.
std::string echolist(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines)
    text += line + eol();
  return text;
}

std::string le16(unsigned value) {
  return {static_cast<char>(value & 0xFF), static_cast<char>(value >> 8 & 0xFF)};
}

// A header as other writers make it.
struct header_fields {
  std::string generator = "TORVEX";
  std::string origin = "2:5020/1.10";
  long long created = 1700000000;  // 2023-11-14 22:13:20 UTC
  unsigned long flags = 1;
  std::string reserved;
};

std::string header(const header_fields& h) {
  return bcl_header_bytes({h.generator, h.origin,
                           static_cast<unsigned long>(h.created & 0xFFFFFFFF),
                           h.flags, h.reserved});
}

using entry_fields = bcl_entry_fields;
std::string entry(const entry_fields& e) { return bcl_entry_bytes(e); }

const unsigned long read_only = 1, private_area = 2, file_area = 4,
                    mail_area = 8, remove = 16;

std::string entries_of(const std::vector<entry_fields>& list) {
  std::string bytes;
  for (const entry_fields& e : list)
    bytes += entry(e);
  return bytes;
}

// The summary that a run that went well shows after the banner.
std::string summary(const std::string& origin, const std::string& generator,
                    const std::string& created, const std::string& list,
                    unsigned long written, unsigned long left_out) {
  return "Origin:    " + origin + "\nGenerator: " + generator +
         "\nCreated:   " + created + " UTC\nList:      " + list +
         "\nAreas:     " + std::to_string(written) + " written, " +
         std::to_string(left_out) + " to remove left out\n" + well_done;
}

// The created time as the summary shows it, by the host's own calendar.
std::string utc_text(long long seconds) {
  std::time_t t = static_cast<std::time_t>(seconds);
  std::tm parts{};
  gmtime_r(&t, &parts);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &parts);
  return text;
}

class Bcl2na : public program_test {
 protected:
  // Makes the input `bytes`, runs bcl2na on it and checks that it went well
  // with `console` after the banner and `lines` in the output.
  void expect_conversion(const std::string& bytes, const std::string& console,
                         const std::vector<std::string>& lines) {
    make_input(input, bytes);
    write_file(output, std::string(5000, 'x'));  // an old, longer file
    outcome result = run({input, output});
    EXPECT_EQ(result.status, success_status());
    EXPECT_EQ(result.console, banner + console);
    EXPECT_EQ(take_snapshot(input), before) << "the input changed";
    EXPECT_EQ(read_file(output), echolist(lines));
  }
};

// A BCL file of `count` areas AREA0, AREA1, ....
std::string numbered_bcl(int count) {
  std::string bcl = header({});
  for (const std::string& tag : numbered_list(count).second)
    bcl += entry({tag});
  return bcl;
}

// The file fails to read after the program's first block, the header
// included: every area that the block holds whole is written, then the run
// ends with the error, whether an entry ends with the block or runs past it.
TEST_F(Bcl2na, AReadErrorAfterTheFirstBlockKeepsItsAreas) {
  if (std::string why = why_no_preload(); !why.empty())
    GTEST_SKIP() << why;
  const unsigned long block = the.dos_rules ? 12288 : 65536;
  for (unsigned long whole : {block - 350, block - 350 - 5}) {
    SCOPED_TRACE(std::to_string(whole) + " bytes of entries before the error");
    std::string bcl = header({});
    std::vector<std::string> lines;
    for (const entry_fields& e : entries_of_size(whole)) {
      bcl += entry(e);
      lines.push_back(e.tag + " " + e.description);
    }
    make_input(input, bcl + entries_of({{"NEXT"}, {"LAST"}}));
    outcome result = run({input, output},
                         with_stdio_shim({"TORVEX_FREAD_FAILS=" + input.string(),
                                          "TORVEX_FREAD_FAILS_AFTER=" + std::to_string(block)}));
    expect_failure(result, 22, "Can't read file '" + shown(input) + "'.\n");
    EXPECT_EQ(read_file(output), echolist(lines));
  }
}

TEST_F(Bcl2na, AFileThatIsNotBclIsRefusedAndEmptiesTheOutput) {
  const std::string good = header({});
  struct not_bcl {
    const char* why;
    std::string bytes;
  };
  for (const not_bcl& c :
       {not_bcl{"empty", ""}, {"a byte short", good.substr(0, 349)},
        {"the signature alone", "BCL\0"s},
        {"another signature", "BCM" + good.substr(3)},
        {"no zero after BCL", "BCL " + good.substr(4)},
        {"lower case", "bcl" + good.substr(3)},
        {"an echolist", read_file(TORVEX_SOURCE_DIR "/examples/sample.na")}}) {
    SCOPED_TRACE(c.why);
    make_input(input, c.bytes);
    write_file(output, "old contents");
    expect_failure(run({input, output}), 24,
                   "Not a BCL file: '" + shown(input) + "'.\n");
    EXPECT_EQ(fs::file_size(output), 0u);
  }
}

struct damage_case {
  const char* name;
  std::string before;  // the sound entries before the damaged one
  std::vector<std::string> lines;  // their areas
  std::string damaged;  // from the damaged entry's first byte to the end
};

class Damage : public Bcl2na,
               public testing::WithParamInterface<lazy_case<damage_case>> {};

TEST_P(Damage, EndsTheRunAtTheEntryWithTheAreasBeforeIt) {
  const damage_case& c = GetParam().get();
  make_input(input, header({}) + c.before + c.damaged);
  outcome result = run({input, output});
  expect_failure(result, 25,
                 "Damaged entry at byte " + std::to_string(350 + c.before.size()) +
                     " of '" + shown(input) + "'.\n");
  EXPECT_EQ(read_file(output), echolist(c.lines));
}

// Two sound entries, of which the second is marked remove.
const std::string two = entries_of({{"FIRST", "The first"},
                                    {"GONE", "", "", mail_area | remove}});

// So many entries before it that its offset needs more than 16 bits.
damage_case far_in_the_file(const char* name) {
  damage_case c{name, numbered_bcl(5000).substr(350), {}, "\x0C\x00"s};
  c.lines = numbered_list(5000).second;
  return c;
}

// Damage at byte `offset`, after sound entries, where the offset's low
// part carries into its units of 64 KiB.
template <unsigned long offset>
damage_case at_byte(const char* name) {
  damage_case c{name, "", {}, "\x05\x00"s};
  for (const entry_fields& e : entries_of_size(offset - 350)) {
    c.before += entry(e);
    c.lines.push_back(e.tag + " " + e.description);
  }
  EXPECT_EQ(350 + c.before.size(), offset);  // made as its test runs
  return c;
}

// An entry of 40000 bytes, larger than the DOS program's block, whose
// strings do not end inside it or which runs past the end of the file.
damage_case large(const char* name, std::string damaged) {
  return {name, two, {"FIRST The first"}, damaged};
}
const std::string long_tag(39986, 'L');

INSTANTIATE_TEST_SUITE_P(
    Entries, Damage,
    testing::Values(
        damage_case{"OneByteLeft", two, {"FIRST The first"}, "\x20"},
        damage_case{"SizeZero", two, {"FIRST The first"},
                    entry({"NEXT"}).replace(0, 2, "\0\0"s)},
        damage_case{"SizeTwelve", two, {"FIRST The first"},
                    "\x0C\x00"s + std::string(20, '\0')},
        damage_case{"SizeTwelveAtTheEnd", two, {"FIRST The first"},
                    "\x0C\x00"s + std::string(10, '\0')},
        damage_case{"PastTheEndByOne", two, {"FIRST The first"},
                    entry({"NEXT"}).substr(0, 16)},
        damage_case{"FixedPartCutShort", two, {"FIRST The first"},
                    entry({"NEXT"}).substr(0, 7)},
        damage_case{"TagNotEnded", two, {"FIRST The first"},
                    le16(17) + le32(8) + le32(0) + "NEXTTAG"},
        damage_case{"DescriptionNotEnded", two, {"FIRST The first"},
                    le16(17) + le32(8) + le32(0) + "NEXT\0ABC"s},
        damage_case{"AdministratorNotEnded", two, {"FIRST The first"},
                    le16(17) + le32(8) + le32(0) + "NEXT\0\0AB"s},
        damage_case{"FirstEntry", "", {}, "\x05\x00"s + entry({"NEXT"})},
        lazy_case<damage_case>("PastTheFirst64KiB", far_in_the_file),
        lazy_case<damage_case>("AtByte65536", at_byte<65536>),
        lazy_case<damage_case>("AtByte655360", at_byte<655360>),
        large("LargeTagNotEnded", le16(40000) + le32(8) + le32(0) + long_tag +
                                      "TAIL" + entry({"NEXT"})),
        large("LargeAddressNotEnded", le16(40000) + le32(8) + le32(0) +
                                          "TAG\0DESCRIPTION\0"s + std::string(39974, 'A')),
        large("LargePastTheEnd", le16(40000) + le32(8) + le32(0) +
                                     long_tag.substr(0, 30000) + "\0\0\0"s)),
    [](const testing::TestParamInfo<lazy_case<damage_case>>& info) {
      return std::string(info.param.name());
    });

TEST_F(Bcl2na, TheConvertersOwnFileIsReadBack) {
  ASSERT_FALSE(the.other("torvex").empty()) << "--torvex=PATH is needed";
  fs::path sample = dir / name("sample.na");
  write_file(sample, read_file(TORVEX_SOURCE_DIR "/examples/sample.na"));
  fs::path bcl = dir / name("sample.bcl");
  outcome made = run_command(program_with({sample, bcl, "2:5020/1.10"}, the.other("torvex")));
  ASSERT_EQ(made.status, success_status()) << made.console;
  std::string bytes = read_file(bcl);
  ASSERT_GE(bytes.size(), 350u);
  long long created = static_cast<unsigned char>(bytes[86]) |
                      static_cast<unsigned char>(bytes[87]) << 8 |
                      static_cast<unsigned char>(bytes[88]) << 16 |
                      static_cast<long long>(static_cast<unsigned char>(bytes[89])) << 24;
  input = bcl;
  before = take_snapshot(input);
  outcome result = run({bcl, output});
  EXPECT_EQ(result.status, success_status());
  EXPECT_EQ(result.console,
            banner + summary("2:5020/1.10", "TORVEX", utc_text(created),
                             "complete", 12, 0));
  EXPECT_EQ(take_snapshot(input), before);
  EXPECT_EQ(read_file(output),
            echolist({"FIDONEWS", "FIDOTEST", "NETMAIL", "RU.FIDOTECH",
                      "SU.GENERAL", "MUFFIN", "PUBLIC_KEYS", "BBS_ADS",
                      "DOS_INTEREST", "LINUX", "WIN95", "FN_SYSOP"}));
}

// A list of other writers' files: what its summary shows and the lines
// written.
struct foreign_case {
  const char* name;
  std::string bytes;
  std::string summary;
  std::vector<std::string> lines;
};

class Foreign : public Bcl2na,
                public testing::WithParamInterface<lazy_case<foreign_case>> {};

TEST_P(Foreign, ShowsTheHeaderAndWritesTheAreas) {
  const foreign_case& c = GetParam().get();
  expect_conversion(c.bytes, c.summary, c.lines);
}

const std::string hpt_origin = "2:5020/52";
header_fields tosser(unsigned long flags = 1, long long created = 1700000000) {
  header_fields h;
  h.generator = "hpt/lnx 1.9.0";
  h.origin = hpt_origin;
  h.created = created;
  h.flags = flags;
  return h;
}
const std::string hpt_created = "2023-11-14 22:13:20";

std::string sum(const std::string& list, unsigned long written,
                unsigned long left_out, const std::string& generator = "hpt/lnx 1.9.0",
                const std::string& origin = hpt_origin,
                const std::string& created = hpt_created) {
  return summary(origin, generator, created, list, written, left_out);
}

// Every byte from 0x80 to 0xFF, in a tag and a description, and a tag and
// description in Cyrillic (CP866): they pass as they are.
foreign_case all_high_bytes() {
  foreign_case c{"HighBytes", header(tosser()), "", {}};
  std::string bytes;
  for (int byte = 0x80; byte <= 0xFF; ++byte)
    bytes += static_cast<char>(byte);
  c.bytes += entry({bytes.substr(0, 64), bytes.substr(64)}) +
             entry({"RU.\xCF\xD0\xC8\xC2\xC5\xD2", "\xEF\xF0\xE8\xE2\xE5\xF2 \x80\xFF"});
  c.lines = {bytes.substr(0, 64) + " " + bytes.substr(64),
             "RU.\xCF\xD0\xC8\xC2\xC5\xD2 \xEF\xF0\xE8\xE2\xE5\xF2 \x80\xFF"};
  c.summary = sum("complete", 2, 0);
  return c;
}

// Tags of 52 bytes and more, and an entry of the largest size, 65535 bytes,
// which is larger than the DOS program's block.
foreign_case long_tags(const char* name) {
  std::string t52(52, 'A'), t300(300, 'B'), t_max(40000, 'C'), d_max(25513, 'd');
  foreign_case c{name, header(tosser()), sum("complete", 3, 0), {}};
  c.bytes += entry({t52}) + entry({t300, "Three hundred"}) +
             entry({t_max, d_max, "2:5020/52"});
  EXPECT_EQ(entry({t_max, d_max, "2:5020/52"}).size(), 65535u);
  c.lines = {t52, t300 + " Three hundred", t_max + " " + d_max};
  return c;
}

// More entries than 16 bits count, many of them to remove.
foreign_case many_entries(const char* name) {
  foreign_case c{name, header(tosser()), "", {}};
  unsigned long written = 0, left_out = 0;
  for (int i = 0; i < 70000; ++i) {
    std::string tag = "AREA" + std::to_string(i);
    bool gone = i % 14 == 0;
    c.bytes += entry({tag, "", "", mail_area | (gone ? remove : 0)});
    if (gone) {
      ++left_out;
    } else {
      ++written;
      c.lines.push_back(tag);
    }
  }
  c.summary = sum("complete", written, left_out);
  return c;
}

// An update: the areas marked remove are left out.  The user texts show
// its summary.
foreign_case update_with_removals() {
  return {"UpdateWithRemovals",
          header(tosser(2)) +
              entries_of({{"NEW.AREA", "Just made"},
                          {"OLD.AREA", "Gone", "2:5020/52", mail_area | remove},
                          {"OLD.FILES", "", "", file_area | remove},
                          {"CHANGED", "New description"}}),
          sum("update", 2, 2),
          {"NEW.AREA Just made", "CHANGED New description"}};
}

// A file of one area whose header holds `created`, shown as `shown`.
foreign_case created_at(const char* name, long long created,
                        const std::string& shown) {
  return {name, header(tosser(1, created)) + entry({"ECHO"}),
          sum("complete", 1, 0, "hpt/lnx 1.9.0", hpt_origin, shown), {"ECHO"}};
}

INSTANTIATE_TEST_SUITE_P(
    Files, Foreign,
    testing::Values(
        foreign_case{"Descriptions",
                     header(tosser()) +
                         entries_of({{"FIDONEWS", "FidoNet news", "2:2/2"},
                                     {"NETMAIL", "", "2:5020/52", mail_area},
                                     {"RU.LINUX", "Linux, in Russian"}}),
                     sum("complete", 3, 0),
                     {"FIDONEWS FidoNet news", "NETMAIL", "RU.LINUX Linux, in Russian"}},
        foreign_case{"FlagsOfEveryKind",
                     header(tosser()) +
                         entries_of({{"READONLY", "Read only", "", mail_area | read_only},
                                     {"PRIVATE", "", "", mail_area | private_area},
                                     {"FILES", "A file area", "2:5020/1", file_area},
                                     {"NOFLAGS", "", "", 0},
                                     {"FLAGS2", "", "", mail_area, 0xFFFFFFFF},
                                     {"ALLBITS", "", "", 0xFFFFFFEF, 0x12345678}}),
                     sum("complete", 6, 0),
                     {"READONLY Read only", "PRIVATE", "FILES A file area",
                      "NOFLAGS", "FLAGS2", "ALLBITS"}},
        update_with_removals(),
        foreign_case{"AllRemoved",
                     header(tosser(2)) +
                         entries_of({{"A", "", "", remove}, {"B", "", "", remove}}),
                     sum("update", 0, 2), {}},
        foreign_case{"CompleteAndUpdate", header(tosser(3)) + entry({"ECHO"}),
                     sum("complete, update", 1, 0), {"ECHO"}},
        foreign_case{"Unmarked", header(tosser(0)) + entry({"ECHO"}),
                     sum("unmarked", 1, 0), {"ECHO"}},
        foreign_case{"OtherListFlags", header(tosser(0xFFFFFFFC)) + entry({"ECHO"}),
                     sum("unmarked", 1, 0), {"ECHO"}},
        foreign_case{"FullFields",
                     header({std::string(31, 'G'), std::string(51, '7'), 1700000000, 1}) +
                         entry({"ECHO"}),
                     sum("complete", 1, 0, std::string(31, 'G'), std::string(51, '7')),
                     {"ECHO"}},
        foreign_case{"BytesAfterAFieldsZero",
                     header({"Tosser\0junk"s, "2:5020/52\0"s + std::string(41, 'x'),
                             1700000000, 1}) +
                         entry({"ECHO"}),
                     sum("complete", 1, 0, "Tosser"), {"ECHO"}},
        foreign_case{"TheControlBytesBounds",
                     header({"Unit\x1Fsep\x20~\x7F", hpt_origin, 1700000000, 1}) +
                         entry({"ECHO"}),
                     sum("complete", 1, 0, "Unit?sep ~?"), {"ECHO"}},
        foreign_case{"ControlBytesInTheHeader",
                     header({"Tab\there\x7F\x1B[2J\x80\xFF", "2:50\r\n20/52\x01",
                             1700000000, 1}) +
                         entry({"ECHO"}),
                     sum("complete", 1, 0, "Tab?here??[2J\x80\xFF", "2:50??20/52?"),
                     {"ECHO"}},
        foreign_case{"DestinationInReserved",
                     header({"hpt/lnx 1.9.0", hpt_origin, 1700000000, 1,
                             "2:5020/1.10" + std::string(40, '\0') + std::string(205, '\xFF')}) +
                         entry({"ECHO"}),
                     sum("complete", 1, 0), {"ECHO"}},
        foreign_case{"LaterFields",
                     header(tosser()) +
                         entries_of({{"ECHO1", "One", "2:5020/52", mail_area, 0,
                                      "\x01\x02later\0fields\xFF"s},
                                     {"ECHO2", "", "", mail_area, 0, std::string(100, '\0')},
                                     {"ECHO3", "Three", "", mail_area, 0, "X"}}),
                     sum("complete", 3, 0), {"ECHO1 One", "ECHO2", "ECHO3 Three"}},
        foreign_case{"EmptyTagsHoldNoArea",
                     header(tosser()) +
                         entries_of({{"", "A description", "2:5020/52"},
                                     {"ECHO"},
                                     {"", "", "", remove}}),
                     sum("complete", 1, 0), {"ECHO"}},
        foreign_case{"NoEntries", header(tosser()), sum("complete", 0, 0), {}},
        // Larger than the DOS program's block by one byte, and by more with
        // an empty tag.
        foreign_case{"AnEntryOneByteLargerThanADosBlock",
                     header(tosser()) + entries_of({{"BIG", std::string(12273, 'D')}, {"NEXT"}}),
                     sum("complete", 2, 0), {"BIG " + std::string(12273, 'D'), "NEXT"}},
        foreign_case{"ALargerEntryWithAnEmptyTagHoldsNoArea",
                     header(tosser()) + entries_of({{"", std::string(13000, 'D')}, {"ECHO"}}),
                     sum("complete", 1, 0), {"ECHO"}},
        // The time is an unsigned count: it runs past 2038 to 2106.
        created_at("Epoch", 0, "1970-01-01 00:00:00"),
        created_at("LastSigned32BitSecond", INT32_MAX, "2038-01-19 03:14:07"),
        created_at("PastTheSigned32BitEnd", 0x80000000LL, "2038-01-19 03:14:08"),
        created_at("In2040", 2208988800LL, "2040-01-01 00:00:00"),
        created_at("In2106", 4291747200LL, "2106-01-01 00:00:00"),
        created_at("Latest", UINT32_MAX, "2106-02-07 06:28:15"),
        created_at("LeapDay", 951782400, "2000-02-29 00:00:00"),
        created_at("LeapDayPast2038", 3981355200LL, "2096-02-29 12:00:00"),
        created_at("NoLeapDayIn2100", 4107542400LL, "2100-03-01 00:00:00"),
        created_at("LastDayOfALeapYear", 978307199, "2000-12-31 23:59:59"),
        all_high_bytes(), lazy_case<foreign_case>("LongTags", long_tags),
        lazy_case<foreign_case>("ManyEntries", many_entries)),
    [](const testing::TestParamInfo<lazy_case<foreign_case>>& info) {
      return std::string(info.param.name());
    });

// The man page and the DOS and Windows programs' texts show the summary
// that this update's conversion shows.
TEST_F(Bcl2na, TheTextsShowAnUpdatesSummary) {
  foreign_case update = update_with_removals();
  std::string lines = update.summary.substr(0, update.summary.size() - 1);
  std::string indented = "    " + lines;
  for (std::size_t at = 4; (at = indented.find('\n', at)) + 1 < indented.size(); at += 5)
    indented.insert(at + 1, "    ");
  EXPECT_NE(read_file(TORVEX_SOURCE_DIR "/doc/bcl2na.1").find("\n.nf\n" + lines + ".fi\n"),
            std::string::npos);
  for (const char* text : {"/README.md", "/doc/torvex-win32.txt", "/doc/torvex-dos.txt"})
    EXPECT_NE(read_file(TORVEX_SOURCE_DIR + std::string(text)).find("\n" + indented),
              std::string::npos) << text;
  expect_conversion(update.bytes, update.summary, update.lines);
}

// SpaceToss's files: the 351-byte header, which names the address the list
// is for, and entries of two strings, the tag and the description.
const std::string destination = "2:5020/1.10";

std::string spacetoss_header(unsigned long flags = 1, const std::string& to = destination) {
  return bcl_long_header_bytes({"SpaceToss", hpt_origin, 1700000000, flags, ""}, to);
}

// The summary of a file with that header: one more line after the origin.
std::string spacetoss_sum(const std::string& list, unsigned long written,
                          unsigned long left_out, const std::string& to = destination) {
  std::string text = sum(list, written, left_out, "SpaceToss");
  return text.insert(text.find('\n') + 1, "Header:    351 bytes, for " + to + "\n");
}

// The first tag 51 characters long: read from 350, the first entry's size
// is 256 times 63, past the DOS program's block.
foreign_case spacetoss_many(const char* name) {
  foreign_case c{name, spacetoss_header(), spacetoss_sum("complete", 5000, 0), {}};
  for (int i = 0; i < 5000; ++i) {
    std::string tag = i == 0 ? std::string(51, 'T') : "AREA" + std::to_string(i);
    std::string description = i % 4 ? "" : "Area " + std::to_string(i);
    c.bytes += entry(two_strings(tag, description));
    c.lines.push_back(tag + (description.empty() ? "" : " " + description));
  }
  return c;
}

// An update as SpaceToss writes it.  The user texts show its summary's
// header line.
foreign_case spacetoss_update() {
  return {"SpaceTossUpdate",
          spacetoss_header(2) + entries_of({two_strings("NEW.AREA", "Just made"),
                                            two_strings("OLD.AREA", "", mail_area | remove),
                                            two_strings("CHANGED")}),
          spacetoss_sum("update", 2, 1), {"NEW.AREA Just made", "CHANGED"}};
}

const std::string big_description(20000, 'D');

INSTANTIATE_TEST_SUITE_P(
    LongHeader, Foreign,
    testing::Values(
        foreign_case{"SpaceTossComplete",
                     spacetoss_header() +
                         entries_of({two_strings("R50.SYSOP"),
                                     two_strings("FIDONEWS", "FidoNet news"),
                                     two_strings("RO.ECHO", "Read only", mail_area | read_only),
                                     two_strings("PRIVATE", "", mail_area | private_area)}),
                     spacetoss_sum("complete", 4, 0),
                     {"R50.SYSOP", "FIDONEWS FidoNet news", "RO.ECHO Read only", "PRIVATE"}},
        spacetoss_update(),
        foreign_case{"SpaceTossNoEntries", spacetoss_header(), spacetoss_sum("complete", 0, 0),
                     {}},
        // The header's size, not its destination, tells the longer header.
        foreign_case{"SpaceTossForNoAddress",
                     spacetoss_header(1, "") +
                         entries_of({two_strings("ECHO1"), two_strings("ECHO2", "Two")}),
                     spacetoss_sum("complete", 2, 0, ""), {"ECHO1", "ECHO2 Two"}},
        foreign_case{"SpaceTossOneEntry", spacetoss_header() + entry(two_strings("ECHO")),
                     spacetoss_sum("complete", 1, 0), {"ECHO"}},
        lazy_case<foreign_case>("SpaceTossManyEntries", spacetoss_many),
        foreign_case{"SpaceTossEntryLargerThanADosBlock",
                     spacetoss_header() +
                         entries_of({two_strings("FIRST"), two_strings("SECOND"),
                                     two_strings("BIG", big_description),
                                     two_strings("AFTER")}),
                     spacetoss_sum("complete", 4, 0),
                     {"FIRST", "SECOND", "BIG " + big_description, "AFTER"}},
        // Any file's entry may end with its description.
        foreign_case{"EntriesEndingWithTheirDescription",
                     header(tosser()) +
                         entries_of({two_strings("ONE"), two_strings("TWO", "Second"),
                                     {"THREE", "", "2:5020/52"},
                                     two_strings("BIG", big_description),
                                     two_strings(std::string(13000, 'T')),
                                     two_strings("GONE", "", mail_area | remove),
                                     two_strings("LAST")}),
                     sum("complete", 6, 1),
                     {"ONE", "TWO Second", "THREE", "BIG " + big_description,
                      std::string(13000, 'T'), "LAST"}},
        // Its byte 350 is zero, and the usual header stays.
        foreign_case{"FirstEntryOf256Bytes",
                     header(tosser()) +
                         entries_of({{"FIRST", std::string(256 - 27, 'D'), "2:5020/52"},
                                     {"SECOND"}}),
                     sum("complete", 2, 0), {"FIRST " + std::string(256 - 27, 'D'), "SECOND"}}),
    [](const testing::TestParamInfo<lazy_case<foreign_case>>& info) {
      return std::string(info.param.name());
    });

// Cut short, a SpaceToss file gives the areas before the entry cut and its
// offset; cut inside its first entry, it is read with the usual header and
// stops at that header's first entry.
TEST_F(Bcl2na, ASpaceTossFileCutShortStopsAtTheEntryCut) {
  std::string last = entry(two_strings("LAST", "The last"));
  std::string before = spacetoss_header() + entries_of({two_strings("ONE"), two_strings("TWO")});
  struct cut_case {
    std::string bytes;
    std::size_t offset;
    std::vector<std::string> lines;
  };
  for (const cut_case& c :
       {cut_case{before + last.substr(0, last.size() - 1), before.size(), {"ONE", "TWO"}},
        cut_case{before + last.substr(0, 1), before.size(), {"ONE", "TWO"}},
        cut_case{spacetoss_header() + last.substr(0, 10), 350, {}}}) {
    SCOPED_TRACE(std::to_string(c.bytes.size()) + " bytes");
    make_input(input, c.bytes);
    expect_failure(run({input, output}), 25,
                   "Damaged entry at byte " + std::to_string(c.offset) + " of '" +
                       shown(input) + "'.\n");
    EXPECT_EQ(read_file(output), echolist(c.lines));
  }
}

// The man page and the DOS and Windows programs' texts show the header line
// that a SpaceToss update's conversion shows.
TEST_F(Bcl2na, TheTextsShowALongHeadersLine) {
  foreign_case update = spacetoss_update();
  std::string line = "Header:    351 bytes, for " + destination + "\n";
  ASSERT_NE(update.summary.find("\n" + line), std::string::npos);
  EXPECT_NE(read_file(TORVEX_SOURCE_DIR "/doc/bcl2na.1").find("\n.nf\n" + line + ".fi\n"),
            std::string::npos);
  for (const char* text : {"/README.md", "/doc/torvex-win32.txt", "/doc/torvex-dos.txt"})
    EXPECT_NE(read_file(TORVEX_SOURCE_DIR + std::string(text)).find("\n    " + line),
              std::string::npos) << text;
  expect_conversion(update.bytes, update.summary, update.lines);
}

// Reads the created time from the header of BCL file `bcl`.
long long created_of(const std::string& bcl) {
  unsigned long created = 0;
  for (int i = 3; i >= 0; --i)
    created = created << 8 | static_cast<unsigned char>(bcl.at(86 + i));
  return static_cast<long long>(created);
}

// Seeded lists of tags of every length the converter takes, of every byte it
// takes in a tag: torvex, then bcl2na gives the tags in order, one a line,
// and torvex on that gives the same entries again.
TEST_F(Bcl2na, ARoundTripThroughBothProgramsKeepsTheTags) {
  ASSERT_FALSE(the.other("torvex").empty()) << "--torvex=PATH is needed";
  const std::string address = "2:5020/1.10";
  auto torvex = [&](const fs::path& na, const fs::path& bcl) {
    outcome made = run_command(program_with({na, bcl, address}, the.other("torvex")));
    EXPECT_EQ(made.status, success_status()) << made.console;
    return read_file(bcl);
  };
  std::mt19937 random(22);
  for (int count : {0, 1, 2000}) {
    SCOPED_TRACE(std::to_string(count) + " tags");
    std::vector<std::string> tags;
    std::string na;
    for (int i = 0; i < count; ++i) {
      std::string tag(1 + random() % 51, ' ');
      for (char& c : tag)  // from '!' to 0xFF: no separator, no Ctrl-Z
        c = static_cast<char>(0x21 + random() % (0x100 - 0x21));
      tags.push_back(tag);
      na += tag + "\r\n";
    }
    fs::path list = dir / name("list.na"), first = dir / name("first.bcl"),
             back = dir / name("back.na"), again = dir / name("again.bcl");
    write_file(list, na);
    std::string bcl = torvex(list, first);
    ASSERT_GE(bcl.size(), 350u);
    EXPECT_EQ(bcl.substr(350), entries(tags));

    outcome result = run({first, back});
    EXPECT_EQ(result.status, success_status());
    EXPECT_EQ(result.console,
              banner + summary(address, "TORVEX", utc_text(created_of(bcl)),
                               "complete", tags.size(), 0));
    EXPECT_EQ(read_file(back), echolist(tags));

    std::string bcl_again = torvex(back, again);
    ASSERT_GE(bcl_again.size(), 350u);
    EXPECT_EQ(bcl_again.substr(350), bcl.substr(350));
  }
}

// A file past 4 GiB, where a 32-bit count of its bytes wraps: the areas
// FIRST and LAST, and between them 65540 entries of the largest size, each
// marked remove, whose bytes after the three strings are holes of a sparse
// file.  Asked for by --large-files, since the DOS program's disks hold no
// such file; it is never read whole by the test.
class PastFourGiB : public Bcl2na {
 protected:
  void SetUp() override {
    Bcl2na::SetUp();
    if (!the.large_files)
      GTEST_SKIP() << "--large-files not given";
    int file = open(input.c_str(), O_WRONLY | O_TRUNC);
    ASSERT_GE(file, 0);
    auto put = [&](const std::string& bytes) {
      ASSERT_EQ(pwrite(file, bytes.data(), bytes.size(), end),
                static_cast<ssize_t>(bytes.size()));
    };
    end = 0;
    put(header({}) + entry({"FIRST"}));
    end = 350 + entry({"FIRST"}).size();
    std::string filler = entry({"R", "", "", mail_area | remove});
    filler.replace(0, 2, le16(65535));
    for (int i = 0; i < fillers; ++i, end += 65535)
      put(filler);
    ASSERT_GT(end, 1LL << 32);
    put(entry({"LAST", "The last area"}));
    end += entry({"LAST", "The last area"}).size();
    ASSERT_EQ(close(file), 0);
  }

  // The input's size, and that it is as it was.
  void expect_input_unchanged() {
    EXPECT_EQ(fs::file_size(input), static_cast<std::uintmax_t>(end));
  }

  const int fillers = 65540;
  off_t end = 0;
};

TEST_F(PastFourGiB, AFileIsReadToItsEnd) {
  outcome result = run({input, output});
  EXPECT_EQ(result.status, success_status());
  EXPECT_EQ(result.console,
            banner + summary("2:5020/1.10", "TORVEX", "2023-11-14 22:13:20",
                             "complete", 2, fillers));
  expect_input_unchanged();
  EXPECT_EQ(read_file(output), echolist({"FIRST", "LAST The last area"}));
}

TEST_F(PastFourGiB, ADamagedEntryIsNamedByItsOffset) {
  {
    std::ofstream file(input, std::ios::binary | std::ios::app);
    file << "\x05\x00"s;
    ASSERT_TRUE(file.good());
  }
  off_t damaged = end;
  end += 2;
  outcome result = run({input, output});
  EXPECT_EQ(result.status, 25);
  EXPECT_EQ(result.console, banner + "Damaged entry at byte " +
                                std::to_string(damaged) + " of '" +
                                shown(input) + "'.\n");
  expect_input_unchanged();
  EXPECT_EQ(read_file(output), echolist({"FIRST", "LAST The last area"}));
}

}  // namespace

const program_facts& tested_program() {
  static const program_facts facts = {
      .banner = banner,
      .usage = "Usage: BCL2NA.EXE <infile> <outfile>\n\n",
      .input_type = "bcl",
      .output_type = "na",
      .more_args = {},
      .input_for_update = false,
      .answers_options = true,
      .good_input = header({}) + entries_of({{"ECHO1"}, {"ECHO2", "Two"}}),
      .good_told = summary("2:5020/1.10", "TORVEX", "2023-11-14 22:13:20", "complete", 2, 0),
      .good_output = echolist({"ECHO1", "ECHO2 Two"}),
      .comparable = [](std::string written) { return written; },
      .input_of = numbered_bcl,
      .flush_areas = 600,  // an echolist of 5 KiB
      .drive_filling_areas = 10000,
      .many_block_areas = 100000,
      .beside_extension = "",
      .fault = "\x05\x00"s,  // a damaged entry
      .unread_output_size = 0,
  };
  return facts;
}
