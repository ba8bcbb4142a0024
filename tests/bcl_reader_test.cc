// The BCL reader, on files laid out as other writers lay them out, damaged,
// cut short or failing to read, as bcl2na's steps take them.

#include "bcl_reader.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "echolist_conversion.h"
#include "tag_copy.h"

namespace {

using namespace std::string_literals;

// Adds bytes after the third string's zero, which the entry's size then counts. It suits entries
// from area(): bcl_entry_bytes writes `later` only for an entry with a third string.
bcl_entry_fields with_later(bcl_entry_fields e, std::string later) {
  e.later = later;
  return e;
}

TEST_P(ForeignFileTest, WritesTheAreasKeptInFileOrder) {
  const foreign_case& c = GetParam().get();
  ASSERT_STREQ(c.name, GetParam().name());  // made empty, a case would pass
  conversion r = convert(bcl_file(c.entries, c.header, c.destination));
  ASSERT_EQ(r.header_result, bcl_read);
  // The header's size is checked apart from the output, so that a wrong choice between the two
  // layouts shows by itself and not just as odd lines.
  EXPECT_EQ(r.header.size, c.destination.empty() ? 350u : 351u);
  EXPECT_EQ(std::string(r.header.destination), c.destination);
  EXPECT_EQ(r.result, bcl_end);
  // Compared inside EXPECT_TRUE because EXPECT_EQ would print both texts on a failure, and some of
  // them are very long; the first 200 bytes are enough to recognise the trouble.
  EXPECT_TRUE(r.output == echolist(c.areas)) << r.output.substr(0, 200);
  EXPECT_EQ(r.counts.written, c.areas.size());
  EXPECT_EQ(r.counts.left_out, c.left_out);
}

// Each of these is larger than the 12288-byte DOS block by itself. Together with the tag BIG they
// make an entry of 13 + 3 + 20000 + 13000 + 30000 = 63016 bytes, still within what the two-byte
// size can hold.
const std::string big_description(20000, 'D');
const std::string big_administrator(13000, 'A');
// The later bytes start with zeros and go on with letters, so a reader that looked for more
// strings or entries there, instead of skipping by the size, would be caught.
const std::string big_later = std::string(15000, '\0') + std::string(15000, 'L');

// Mixes entries with and without a description and an address: a description is absent at each
// multiple of 3, an address present at each multiple of 5. Entry 5 has both, entry 3 has neither.
// many_areas must follow the same rule for descriptions.
std::vector<bcl_entry_fields> many_entries() {
  std::vector<bcl_entry_fields> entries;
  for (int i = 0; i < 12000; ++i)
    entries.push_back(area("AREA" + std::to_string(i),
                           i % 3 ? "Area number " + std::to_string(i) : "",
                           i % 5 ? "" : "2:5020/" + std::to_string(i)));
  return entries;
}

// The lines expected from many_entries: "AREA3" alone, but "AREA4 Area number 4". The
// administrators' addresses have no place in them.
lines many_areas() {
  lines areas;
  for (int i = 0; i < 12000; ++i)
    areas.push_back("AREA" + std::to_string(i) +
                    (i % 3 ? " Area number " + std::to_string(i) : ""));
  return areas;
}

// Tags of every length to past the longest scan's span, each usual entry,
// of three strings and of two, between an area marked remove and an empty
// tag, and entries with a description.
std::vector<bcl_entry_fields> every_tag_length() {
  // Each length adds seven entries: four that give a line, two marked remove, one with an empty
  // tag. Over 70 lengths that makes 280 lines and 140 entries left out, the number its case
  // expects.
  std::vector<bcl_entry_fields> entries;
  for (std::size_t length = 1; length <= 70; ++length) {
    // The letter changes with the length (B for 1, C for 2, A for 26), so a line taken from a
    // neighbouring length differs in its bytes and not just in its size.
    std::string tag(length, static_cast<char>('A' + length % 26));
    entries.push_back(area(tag));
    entries.push_back(area(tag + ".OLD", "", "", 8 | 16));
    entries.push_back(two_strings(tag));
    entries.push_back(area(""));
    entries.push_back(area(tag, "d"));
    entries.push_back(two_strings(tag, "d"));
    entries.push_back(two_strings(tag + ".GONE", "", 8 | 16));
  }
  return entries;
}

lines every_tag_length_areas() {
  lines areas;
  for (std::size_t length = 1; length <= 70; ++length) {
    std::string tag(length, static_cast<char>('A' + length % 26));
    // Four lines a length, in the order of the entries kept: three strings, two strings, then the
    // same two forms with the description "d". The tags with .OLD and .GONE must not appear.
    areas.insert(areas.end(), {tag, tag, tag + " d", tag + " d"});
  }
  return areas;
}

INSTANTIATE_TEST_SUITE_P(
    Files, ForeignFileTest,
    testing::Values(
        foreign_case{"Administrators", header_with(1),
                     {area("R50.SYSOP", "Sysops of region 50", "2:50/0"),
                      area("NOADMIN", "", "2:5020/1.1")},
                     {"R50.SYSOP Sysops of region 50", "NOADMIN"}, 0},
        foreign_case{"ReadOnlyPrivateAndFileAreas", header_with(1),
                     {area("RO.ECHO", "read-only", "", 1 | 8), area("PRIV", "", "", 2 | 8),
                      area("FILEAREA", "files", "", 4), area("NOFLAGS", "", "", 0)},
                     {"RO.ECHO read-only", "PRIV", "FILEAREA files", "NOFLAGS"}, 0},
        foreign_case{"LaterFieldsAfterTheThirdString", header_with(1),
                     {with_later(area("ECHO1", "one", "2:1/1"), "\x01\x02\0later\0"s),
                      with_later(area("ECHO2"), std::string(300, '\xFF')), area("ECHO3")},
                     {"ECHO1 one", "ECHO2", "ECHO3"}, 0},
        foreign_case{"EntriesLargerThanADosBlock", header_with(1),
                     {area("FIRST"),
                      with_later(area("BIG", big_description, big_administrator), big_later),
                      area("AFTER", "small"),
                      area(std::string(12000, 'T'), std::string(12000, 'U')),
                      area("LAST")},
                     {"FIRST", "BIG " + big_description, "AFTER small",
                      std::string(12000, 'T') + " " + std::string(12000, 'U'), "LAST"},
                     0},
        foreign_case{"AnEntryOfTheLargestSize", header_with(1),
                     {with_later(area("MAX"), std::string(65535 - 16, 'X')), area("NEXT")},
                     {"MAX", "NEXT"}, 0},
        foreign_case{"AnEntryOneByteLargerThanADosBlock", header_with(1),
                     {area("BIG", std::string(12273, 'D')), area("NEXT")},
                     {"BIG " + std::string(12273, 'D'), "NEXT"}, 0},
        foreign_case{"ReservedBytesIgnored", header_with(1, "2:5020/9" + std::string(43, '\0') + "junk"),
                     {area("ECHO")}, {"ECHO"}, 0},
        foreign_case{"HeaderOnly", header_with(0), {}, {}, 0},
        lazy_case<foreign_case>("ManyEntriesAcrossBlocks",
                                [](const char* name) {
                                  return foreign_case{name, header_with(1), many_entries(),
                                                      many_areas(), 0};
                                }),
        lazy_case<foreign_case>("EveryTagLengthBesideRemovalsAndEmptyTags",
                                [](const char* name) {
                                  return foreign_case{name, header_with(2), every_tag_length(),
                                                      every_tag_length_areas(), 140};
                                })),
    [](const testing::TestParamInfo<lazy_case<foreign_case>>& info) { return info.param.name(); });

// With generator and origin filled to their last byte, the file holds no zero to end them, so the
// reader's copies need room for one more byte. The largest time and the nonzero reserved bytes
// show that neither is cut nor mixed into other fields.
TEST(HeaderTest, ReadsEveryFieldEvenWhenItFillsItsRoom) {
  bcl_header_fields h;
  h.generator = "ABCDEFGHIJKLMNOPQRSTUVWXYZ01234";  // 31 bytes, no zero
  h.origin = std::string(51, '9');
  h.created = 0xFFFFFFFFUL;
  h.flags = 3;
  h.reserved = std::string(256, '\xAA');
  conversion r = convert(bcl_header_bytes(h));
  ASSERT_EQ(r.header_result, bcl_read);
  EXPECT_EQ(std::string(r.header.generator), h.generator);
  EXPECT_EQ(std::string(r.header.origin), h.origin);
  EXPECT_EQ(r.header.created, 0xFFFFFFFFUL);
  EXPECT_EQ(r.header.flags, 3u);
  // A header with no entries after it is a complete file: the run ends with bcl_end and no output.
  EXPECT_EQ(r.result, bcl_end);
  EXPECT_EQ(r.output, "");
}

// The field's full bytes are kept, not just the text before the first zero. "HPT" ends at index 3,
// so the rest is found from index 4.
TEST(HeaderTest, KeepsTheFieldsBytesAfterTheirFirstZero) {
  bcl_header_fields h;
  h.generator = "HPT\0junk"s;
  h.created = 1766412000UL;
  conversion r = convert(bcl_header_bytes(h));
  ASSERT_EQ(r.header_result, bcl_read);
  EXPECT_EQ(std::string(r.header.generator), "HPT");  // what is shown
  EXPECT_EQ(std::string(r.header.generator + 4), "junk");
  EXPECT_EQ(r.header.created, 1766412000UL);
  EXPECT_EQ(r.header.flags, 1u);
}

// The first three inputs are too short, the third by a single byte. The others are longer than 350
// bytes and differ in the four signature bytes, so they can be refused for the signature alone;
// the plain text list, for one, has 20 + 400 bytes.
TEST(HeaderTest, AFileShorterThanTheHeaderOrWithAnotherSignatureIsNotBcl) {
  std::string header = bcl_header_bytes({});
  for (const std::string& bytes :
       {""s, "BCL\0"s, header.substr(0, 349), "BCL "s + header.substr(4),
        "bcl\0"s + header.substr(4), "BCLX"s + header.substr(4) + bcl_entry_bytes(area("E")),
        "FIDONEWS\r\nFIDOTEST\r\n"s + std::string(400, ' ')})
    EXPECT_EQ(convert(bytes).header_result, bcl_not_bcl) << bytes.size() << " bytes";
  // The same header, whole and unchanged, is accepted, so the refusals above come from what was
  // altered in it.
  EXPECT_EQ(convert(header).header_result, bcl_read);
}

// `damaged` may hold sound entries after the damaged one; the run must stop before them. The
// entries in `before` need a tag and no remove flag, because the test expects one line for each.
struct damaged_case {
  const char* name;
  std::vector<bcl_entry_fields> before;  // sound entries
  std::string damaged;                   // the damaged entry's bytes, to the end
};

class DamagedEntryTest : public testing::TestWithParam<lazy_case<damaged_case>> {};

// The areas before the damaged entry are written; the entry's offset is
// the place of its first byte.
TEST_P(DamagedEntryTest, StopsWithTheEntrysOffsetAndTheAreasBefore) {
  const damaged_case& c = GetParam().get();
  std::string bytes = bcl_file(c.before);
  // The damaged entry starts where the sound bytes end. For two_areas that is 350 + 21 + 16 = 387,
  // so the expected offset is "387".
  unsigned long offset = bytes.size();
  lines areas;
  for (const bcl_entry_fields& e : c.before)
    areas.push_back(e.tag + (e.description.empty() ? "" : " " + e.description));
  conversion r = convert(bytes + c.damaged);
  ASSERT_EQ(r.header_result, bcl_read);
  EXPECT_EQ(r.result, bcl_damaged);
  EXPECT_EQ(r.offset, std::to_string(offset));
  EXPECT_EQ(r.counts.written, areas.size());
  EXPECT_TRUE(r.output == echolist(areas)) << r.output.size() << " bytes";
}

// Puts two raw size bytes before eight flag bytes and `rest`. The size is the caller's word and
// need not match: the entry really has 10 bytes and those of `rest`, so "\x0D\0" fits a `rest` of
// three bytes and "\x0E\0" fits four.
std::string entry_of(std::string size, std::string rest) {
  return size + "\x08\0\0\0\0\0\0\0"s + rest;
}

// Drops the last `less` bytes. `less` must not exceed the length: the subtraction would wrap
// around and the whole string would come back uncut.
std::string cut(std::string bytes, std::size_t less) {
  return bytes.substr(0, bytes.size() - less);
}

// Two sound entries of 13 + 3 + 5 = 21 and 13 + 3 = 16 bytes, one with a description and one
// without.
std::vector<bcl_entry_fields> two_areas() { return {area("ONE", "first"), area("TWO")}; }

// The damaged entry `bytes` with sound ones after it, which the usual
// entries' loop looks past it at.
std::string amid_entries(std::string bytes) {
  // The four entries after the damaged one keep it away from the end of the file, so it must be
  // caught by its own bytes and not by the file running out.
  return bytes + entries({"AFTER.ONE", "AFTER.TWO", "AFTER.THREE", "AFTER.FOUR"});
}

// The size of 5 is below the smallest entry, 13. Its offset, 226740, is reached only after many
// blocks and must still be exact.
damaged_case after_many_blocks(const char* name) {
  return {name, areas_over_blocks(), entry_of("\x05\0"s, "")};
}

// Where the offset's low part carries into its units of 64 KiB.
template <unsigned long offset>
damaged_case at_byte(const char* name) {
  // The header takes 350 bytes, so the sound entries fill the rest up to `offset`. The damaged
  // entry is just a size of 5. Offset 65535 is the last with no full unit, 65536 is one unit and
  // nothing over, 655360 is ten units.
  damaged_case c{name, entries_of_size(offset - 350), "\x05\0"s};
  EXPECT_EQ(bcl_file(c.before).size(), offset);  // made as its test runs
  return c;
}

// The sizes are worked out to break one rule at a time. "ABC" under size 13 fills the entry
// without a zero for the tag; "A\0B" leaves the description open; "A\0B\0C" under 15 leaves the
// address open. "ABCD" under 14 has zeros after it, but outside the entry, where they must not
// count. Size 12 is refused although two empty strings would fit. In the large cases "\x40\x9C" is
// 40000, that is 10 + 39990, and "\xC8\x32" is 13000, that is 10 + 12990; both exceed the DOS
// block of 12288.
INSTANTIATE_TEST_SUITE_P(
    Entries, DamagedEntryTest,
    testing::Values(
        damaged_case{"OneByteLeftForTheSize", two_areas(), "\x11"},
        damaged_case{"SizeZero", two_areas(), entry_of("\0\0"s, "ECHO\0\0\0"s)},
        damaged_case{"SizeBelowThirteen", two_areas(), entry_of("\x0C\0"s, "\0\0"s)},
        damaged_case{"SizePastTheEnd", two_areas(), cut(bcl_entry_bytes(area("CUT", "short")), 1)},
        damaged_case{"SizeFarPastTheEnd", {}, entry_of("\xFF\xFF"s, "ECHO\0\0\0"s)},
        damaged_case{"TagNotEnded", two_areas(), entry_of("\x0D\0"s, "ABC"s)},
        damaged_case{"DescriptionNotEnded", two_areas(), entry_of("\x0D\0"s, "A\0B"s)},
        damaged_case{"AdministratorNotEnded", two_areas(), entry_of("\x0F\0"s, "A\0B\0C"s)},
        damaged_case{"StringsEndingPastTheSize", two_areas(),
                     entry_of("\x0E\0"s, "ABCD\0\0\0"s) + bcl_entry_bytes(area("X"))},
        damaged_case{"SizeBelowThirteenAmidEntries", two_areas(),
                     amid_entries(entry_of("\x0C\0"s, "\0\0"s))},
        damaged_case{"TagEndingPastItsSizeAmidEntries", two_areas(),
                     amid_entries(entry_of("\x0E\0"s, "ABCD"s))},
        damaged_case{"DescriptionNotEndedAmidEntries", two_areas(),
                     amid_entries(entry_of("\x0F\0"s, "AB\0\0X"s))},
        damaged_case{"AdministratorNotEndedAmidEntries", two_areas(),
                     amid_entries(entry_of("\x10\0"s, "AB\0X\0Y"s))},
        lazy_case<damaged_case>("AfterManyBlocks", after_many_blocks),
        damaged_case{"LargerThanADosBlockAndPastTheEnd", two_areas(),
                     cut(bcl_entry_bytes(area("BIG", std::string(40000, 'D'))), 10000)},
        damaged_case{"LargerThanADosBlockWithItsTagNotEnded", two_areas(),
                     entry_of("\x40\x9C"s, std::string(39990, 'T'))},
        damaged_case{"LargerThanADosBlockWithItsStringsEndedButPastTheEnd", two_areas(),
                     entry_of("\x40\x9C"s, "TAG\0DESCRIPTION\0\0"s + std::string(20000, 'x'))},
        damaged_case{"LargerThanADosBlockWithItsAddressNotEnded", two_areas(),
                     entry_of("\x40\x9C"s, "TAG\0DESCRIPTION\0"s + std::string(39974, 'A'))},
        damaged_case{"LargerThanADosBlockWithItsTagEndingPastItsSize", two_areas(),
                     entry_of("\xC8\x32"s, std::string(12990, 'T')) + bcl_entry_bytes(area("X"))},
        lazy_case<damaged_case>("AtByte65535", at_byte<65535>),
        lazy_case<damaged_case>("AtByte65536", at_byte<65536>),
        lazy_case<damaged_case>("AtByte655360", at_byte<655360>)),
    [](const testing::TestParamInfo<lazy_case<damaged_case>>& info) {
      return info.param.name();
    });

// SpaceToss's files: the 351-byte header with the address the list is
// for, and entries of two strings, the tag and the description.
bcl_header_fields spacetoss_header(unsigned long flags = 1) {
  bcl_header_fields h;
  h.generator = "SpaceToss";
  h.origin = "2:5020/52";
  h.flags = flags;
  return h;
}

// The reserved bytes are zero-padded, so the last header byte, at 350, is zero. That is the mark
// by which the longer header can be told, and the tests of the header's size rely on it.
std::string spacetoss_file(const std::vector<bcl_entry_fields>& entries) {
  return bcl_file(entries, spacetoss_header(), "2:5020/1.10");
}

// Numbers the entries from 1 after a first one of the caller's choice, which has no description.
// Here the multiples of 3 have the description, the reverse of many_entries. The first entry is
// made even for a count of 0, so the count should be at least 1.
std::vector<bcl_entry_fields> numbered_two_strings(int count, std::string first = "AREA0") {
  std::vector<bcl_entry_fields> entries{two_strings(first)};
  for (int i = 1; i < count; ++i)
    entries.push_back(two_strings("AREA" + std::to_string(i),
                                  i % 3 ? "" : "Area number " + std::to_string(i)));
  return entries;
}

// The lines for numbered_two_strings with the same arguments: the first tag, then "AREA1",
// "AREA2", "AREA3 Area number 3". The two functions must be changed together.
lines numbered_lines(int count, std::string first = "AREA0") {
  lines areas{first};
  for (int i = 1; i < count; ++i)
    areas.push_back("AREA" + std::to_string(i) +
                    (i % 3 ? "" : " Area number " + std::to_string(i)));
  return areas;
}

// These cases run through the same test as the others; the destination given last chooses the
// 351-byte header. AlsoThreeStrings shows that the longer header does not forbid a third string,
// and the last case fills the 51 bytes of the address so that no zero ends it in the file.
INSTANTIATE_TEST_SUITE_P(
    SpaceToss, ForeignFileTest,
    testing::Values(
        foreign_case{"Complete", spacetoss_header(),
                     {two_strings("R50.SYSOP"), two_strings("FIDONEWS", "FidoNet news"),
                      two_strings("RO.ECHO", "", 1 | 8), two_strings("PRIV", "Private", 2 | 8)},
                     {"R50.SYSOP", "FIDONEWS FidoNet news", "RO.ECHO", "PRIV Private"}, 0,
                     "2:5020/1.10"},
        foreign_case{"Update", spacetoss_header(2),
                     {two_strings("NEW.AREA", "Just made"), two_strings("OLD.AREA", "", 8 | 16),
                      two_strings("CHANGED", "New description")},
                     {"NEW.AREA Just made", "CHANGED New description"}, 1, "2:5020/1.10"},
        foreign_case{"NoEntries", spacetoss_header(), {}, {}, 0, "2:5020/1.10"},
        foreign_case{"OneEntry", spacetoss_header(), {two_strings("ECHO")}, {"ECHO"}, 0,
                     "2:5020/1.10"},
        foreign_case{"AlsoThreeStrings", spacetoss_header(),
                     {two_strings("ONE"), area("TWO", "", "2:5020/52"), two_strings("THREE")},
                     {"ONE", "TWO", "THREE"}, 0, "2:5020/1.10"},
        // From 350, the first entry's size is 256 times 12 + 51: past the
        // DOS rules' block.
        lazy_case<foreign_case>("FiveThousandEntries",
                                [](const char* name) {
                                  // The first entry has 12 + 51 = 63 bytes. Read one byte too
                                  // early, its size would be 0 + 256 * 63 = 16128, more than
                                  // 12288.
                                  return foreign_case{
                                      name, spacetoss_header(),
                                      numbered_two_strings(5000, std::string(51, 'T')),
                                      numbered_lines(5000, std::string(51, 'T')), 0,
                                      "2:5020/1.10"};
                                }),
        foreign_case{"AnEntryLargerThanADosBlockAfterTheFirst", spacetoss_header(),
                     {two_strings("FIRST"), two_strings("SECOND"),
                      two_strings("BIG", big_description), two_strings("AFTER")},
                     {"FIRST", "SECOND", "BIG " + big_description, "AFTER"}, 0,
                     "2:5020/1.10"},
        foreign_case{"ADestinationThatFillsItsField", spacetoss_header(), {two_strings("ECHO")},
                     {"ECHO"}, 0, std::string(51, '9')}),
    [](const testing::TestParamInfo<lazy_case<foreign_case>>& info) { return info.param.name(); });

// Every size of the first entry, 13 to 700 bytes (its low byte, which is
// the size of the first entry read from 350, takes every value), before no
// other entry, one and many.
TEST(HeaderSizeTest, TheLongHeaderIsToldWhateverItsFirstEntrysSize) {
  // Sizes 256 to 511 alone give the low byte each value from 0 to 255. Read from 350, that byte
  // becomes the high one: size 13 looks like 3328, size 256 like 0.
  for (std::size_t size = 13; size <= 700; ++size) {
    // Twelve bytes go to the size, the flags and the two zeros. The tag takes up to 51 of the rest
    // and the description what is left: size 63 has a full tag and no description, size 64 a
    // description of one letter.
    std::size_t tag = std::min<std::size_t>(51, size - 12);
    bcl_entry_fields first = two_strings(std::string(tag, 'F'), std::string(size - 12 - tag, 'd'));
    std::string first_line = first.tag + (first.description.empty() ? "" : " " + first.description);
    // With one entry no second entry can confirm where the first one starts, with two there is
    // just one, and with 2000 the entries run past the first 12 KiB.
    for (int count : {1, 2, 2000}) {
      std::vector<bcl_entry_fields> entries = numbered_two_strings(count);
      // The first entry and the first line are replaced together; the others keep their numbers
      // and so still match.
      entries[0] = first;
      lines areas = numbered_lines(count);
      areas[0] = first_line;
      conversion r = convert(spacetoss_file(entries));
      // The assertions stop at the first failure, since the loops make over two thousand files and
      // one cause could fail many of them.
      ASSERT_EQ(r.header.size, 351u) << size << " bytes, " << count << " entries";
      ASSERT_EQ(r.result, bcl_end) << size << " bytes, " << count << " entries";
      ASSERT_TRUE(r.output == echolist(areas)) << size << " bytes, " << count << " entries";
    }
  }
}

// A file of the 350-byte header whose byte 350 is zero, its first entry's
// size a multiple of 256 (of three strings or two, its description or its
// later bytes filling it), before no other entry, one and many, is read
// with its own header.
TEST(HeaderSizeTest, TheUsualHeaderStaysWhenByte350IsZero) {
  // A multiple of 256 has a zero low byte, so byte 350 looks like the longer header's last byte.
  // Read from 351, such an entry would have its high size byte as the low one and the flag byte 8
  // as the high one: 1 + 256 * 8 = 2049 for a real size of 256.
  for (std::size_t size = 256; size <= 65280; size += 256) {
    bcl_entry_fields with_address = area("FIRST", "The first", "2:5020/52");
    bcl_entry_fields firsts[] = {with_address, two_strings("FIRST", "The first"),
                                 with_address, with_address};
    // The entry with the address has 13 + 5 + 9 + 9 = 36 bytes before filling, so a size of 256
    // needs 220 more.
    std::size_t fill = size - bcl_entry_bytes(with_address).size();
    firsts[0].description += std::string(fill, 'D');
    // The entry of two strings is ten bytes shorter, by the nine of the address and its zero, so
    // its description takes ten more to reach the same size.
    firsts[1].description += std::string(fill + 10, 'D');
    firsts[2].later = std::string(fill, 'X');
    // Zeros as later bytes are the hardest filling to tell from empty strings and sizes of zero,
    // so they are tried beside the letters.
    firsts[3].later = std::string(fill, '\0');
    for (const bcl_entry_fields& first : firsts) {
      // Guards the arithmetic above: with another size, byte 350 would not be zero and the test
      // would prove nothing.
      ASSERT_EQ(bcl_entry_bytes(first).size(), size);
      for (int count : {0, 1, 2000}) {
        std::vector<bcl_entry_fields> entries{first};
        lines areas{first.tag + " " + first.description};
        for (int i = 0; i < count; ++i) {
          entries.push_back(area("AREA" + std::to_string(i)));
          areas.push_back("AREA" + std::to_string(i));
        }
        conversion r = convert(bcl_file(entries, header_with(1)));
        SCOPED_TRACE(std::to_string(size) + " bytes, " + std::to_string(count) + " after");
        ASSERT_EQ(r.header.size, 350u);
        ASSERT_EQ(r.result, bcl_end);
        ASSERT_TRUE(r.output == echolist(areas));
      }
    }
  }
}

// A SpaceToss file cut short, or damaged, gives the areas before the entry
// cut or damaged, and its offset; cut inside its first entry, it is read
// with the usual header, whose first entry is then damaged.
TEST(HeaderSizeTest, ACutOrDamagedLongHeaderFileStopsAtTheEntry) {
  // Three entries lie within the first 12 KiB; five thousand run far past it, so the damaged end
  // is met long after the header's size has been settled.
  for (int count : {3, 5000}) {
    std::string whole = spacetoss_file(numbered_two_strings(count));
    lines areas = numbered_lines(count);
    std::string last = bcl_entry_bytes(numbered_two_strings(count).back());
    // One byte less loses the last zero, five reach into the tag, and the last choice leaves a
    // single byte, half of the size field. The offset must be the same each time, where the last
    // entry starts.
    for (std::size_t less : {std::size_t{1}, std::size_t{5}, last.size() - 1}) {
      conversion r = convert(cut(whole, less));
      SCOPED_TRACE(std::to_string(count) + " entries, less " + std::to_string(less));
      EXPECT_EQ(r.header.size, 351u);
      EXPECT_EQ(r.result, bcl_damaged);
      EXPECT_EQ(r.offset, std::to_string(whole.size() - last.size()));
      EXPECT_TRUE(r.output == echolist(lines(areas.begin(), areas.end() - 1)));
    }
    // Here the damage is a size of 5 put after two sound entries of 15 bytes each, so the offset
    // is 351 + 30 = 381. The sound entries that follow must not be written.
    std::string two = bcl_entry_bytes(two_strings("ONE")) + bcl_entry_bytes(two_strings("TWO"));
    conversion r = convert(whole.substr(0, 351) + two + "\x05\0"s + whole.substr(351));
    EXPECT_EQ(r.header.size, 351u);
    EXPECT_EQ(r.result, bcl_damaged);
    EXPECT_EQ(r.offset, std::to_string(351 + two.size()));
    EXPECT_TRUE(r.output == echolist({"ONE", "TWO"}));
  }
  // The only entry has lost its last zero, so nothing sound starts at 351 and the usual header
  // stays. From 350 the size then reads 0 + 256 * 16 = 4096, far more than the 366-byte file
  // holds, hence the damage at 350.
  conversion r = convert(cut(spacetoss_file({two_strings("ECHO")}), 1));
  EXPECT_EQ(r.header.size, 350u);
  EXPECT_EQ(r.result, bcl_damaged);
  EXPECT_EQ(r.offset, "350");
  EXPECT_EQ(r.output, "");
}

// Only byte 350 zero, and only the first 12 KiB, tell the longer header,
// on every platform whatever its block: a byte 1 there, or a first entry
// that leaves room for no other in those bytes, keeps the usual header,
// whose first entry is then damaged.
TEST(HeaderSizeTest, TheLongHeaderIsToldByByte350AndTheFirst12KiBAlone) {
  std::string entries = bcl_entry_bytes(two_strings("ONE")) + bcl_entry_bytes(two_strings("TWO"));
  // With no entries this is the bare 351-byte header, ready to have its last byte replaced or
  // entries added.
  std::string header = spacetoss_file({});
  // The entry has 15 + 11907 = 11922 bytes, so from 351 it ends at 12273 and leaves 15 bytes of
  // the 12288. The entry of ONE has exactly 15 and fits; that of AREA0 has 17 and does not.
  std::string big = bcl_entry_bytes(two_strings("BIG", std::string(12288 - 351 - 30, 'D')));
  for (const std::string& bytes :
       {header.substr(0, 350) + "\x01" + entries,
        header + big + bcl_entry_bytes(numbered_two_strings(1).front()) + entries}) {
    // Both files must fall back to 350, where the size makes no sense: 1 + 256 * 15 = 3841 in the
    // first, 256 * 146 = 37376 in the second, each past the end of its file.
    conversion r = convert(bytes);
    EXPECT_EQ(r.header.size, 350u);
    EXPECT_EQ(r.result, bcl_damaged);
    EXPECT_EQ(r.offset, "350");
  }
  // Without AREA0 between them, ONE follows the big entry and ends on the last byte of the window,
  // which is enough to tell the longer header. Then BIG, ONE and TWO are written.
  conversion r = convert(header + big + entries);  // two entries in the window
  EXPECT_EQ(r.header.size, 351u);
  EXPECT_EQ(r.result, bcl_end);
  EXPECT_EQ(r.counts.written, 3u);
}

// In any file, an entry may end with its description's zero, the
// administrator's address left out.
TEST(ReaderTest, AnEntryMayEndWithItsDescription) {
  // Both forms are mixed under the usual header, with a description of 20000 bytes and a tag of
  // 13000 among them to pass the DOS block. The entry with the empty tag adds to neither count;
  // FOUR, marked remove, is the one left out.
  conversion r = convert(bcl_file({two_strings("ONE"), two_strings("TWO", "second"),
                                   area("THREE", "", "2:5020/52"), two_strings("FOUR", "", 8 | 16),
                                   two_strings("BIG", big_description), two_strings("", "none"),
                                   two_strings(std::string(13000, 'T')), two_strings("LAST")},
                                  header_with(1)));
  EXPECT_EQ(r.header.size, 350u);
  EXPECT_EQ(r.result, bcl_end);
  EXPECT_TRUE(r.output == echolist({"ONE", "TWO second", "THREE", "BIG " + big_description,
                                    std::string(13000, 'T'), "LAST"}));
  EXPECT_EQ(r.counts.written, 6u);
  EXPECT_EQ(r.counts.left_out, 1u);
}

// Nothing is opened after the descriptor is closed: a new stream would take
// its number, and be read in its place.
TEST(ReaderTest, AReadErrorIsToldFromTheFilesEnd) {
  std::FILE* out_file = temporary_stream();
  std::FILE* file = stream_with(bcl_file({area("ECHO")}));
  ASSERT_TRUE(close_descriptor_under(file));
  // Nothing could be read, which must not be taken for a file too short to be BCL: bcl_not_bcl
  // would blame the file for the stream's failure.
  EXPECT_EQ(convert_file(file, out_file).header_result, bcl_read_failed);
  std::fclose(file);
  std::fclose(out_file);
}

TEST(ReaderTest, AReadErrorAfterTheFirstBlockStopsTheEntries) {
  std::string bytes = bcl_file(areas_over_blocks());
  // With more than two blocks in the file, bytes remain to be read after the header's block; a
  // smaller file could be held whole and the error would go unseen.
  ASSERT_GT(bytes.size(), 2 * io_block_size);
  std::FILE* out_file = temporary_stream();
  std::FILE* file = stream_with(bytes);
  // The descriptor is closed between the header and the entries. A failed ASSERT_TRUE leaves only
  // the lambda, not the test, so the checks below run in either case.
  conversion r = convert_file(file, out_file, [&] { ASSERT_TRUE(close_descriptor_under(file)); });
  EXPECT_EQ(r.result, bcl_read_failed);
  // Some areas were in the bytes already read and must have been written, but not all 5000.
  EXPECT_GT(r.counts.written, 0u);
  EXPECT_LT(r.counts.written, 5000u);
  std::fclose(file);
  std::fclose(out_file);
}

// `before` together with the header decides where in the first block the next entry starts, so the
// cases are set by io_block_size and hold for any block size in use.
struct read_error_case {
  const char* name;
  unsigned long before;  // bytes of the sound entries wholly in the first block
  std::string next;      // the entry that starts there, and what follows
};

// GoogleTest would otherwise print the bytes of the struct; the name says which case failed.
void PrintTo(const read_error_case& c, std::ostream* os) { *os << c.name; }

class ReadErrorTest : public testing::TestWithParam<read_error_case> {};

// The file fails to read after its first block, the header included: every
// area that the block holds whole is written, then the run stops for the
// error, whether an entry ends with the block or runs past it.
TEST_P(ReadErrorTest, StopsAfterTheAreasOfTheFirstBlock) {
  const read_error_case& c = GetParam();
  std::vector<bcl_entry_fields> whole = entries_of_size(c.before);
  std::string bytes = bcl_file(whole) + c.next;
  // Without bytes beyond the first block there would be no second read to fail.
  ASSERT_GT(bytes.size(), io_block_size);
  lines areas;
  // The entries of entries_of_size each have a description here, so the space after the tag is
  // written without a check.
  for (const bcl_entry_fields& e : whole)
    areas.push_back(e.tag + " " + e.description);
  std::FILE* out_file = temporary_stream();
  std::FILE* file = stream_with(bytes);
  conversion r = convert_file(file, out_file, [&] { ASSERT_TRUE(close_descriptor_under(file)); });
  EXPECT_EQ(r.result, bcl_read_failed);
  // The count is exact: fewer would mean that sound areas already in memory were dropped because
  // of the error, more that part of the next entry was taken for a whole one.
  EXPECT_EQ(r.counts.written, areas.size());
  EXPECT_TRUE(r.output == echolist(areas)) << r.output.size() << " bytes";
  std::fclose(file);
  std::fclose(out_file);
}

// Two entries of 17 bytes each. The first is the one at the block's edge; the second keeps it from
// being the file's last.
const std::string two_after = bcl_entry_bytes(area("NEXT")) + bcl_entry_bytes(area("LAST"));

// In the first case the sound entries end with the block, and NEXT would start with the first byte
// that cannot be read. In the second they end five bytes earlier, so the block holds NEXT's size
// and three of its flag bytes but not its strings.
INSTANTIATE_TEST_SUITE_P(
    Blocks, ReadErrorTest,
    testing::Values(
        read_error_case{"AnEntryEndsWithTheBlock", io_block_size - bcl_header_size, two_after},
        read_error_case{"AnEntryRunsPastTheBlock", io_block_size - bcl_header_size - 5,
                        two_after}),
    [](const testing::TestParamInfo<read_error_case>& info) { return info.param.name; });

// Takes the tags that take_usual_entries hands it.
struct tag_collector {
  unsigned char room_for_tag[64];
  lines tags;

  unsigned char* room() { return room_for_tag; }
  void add(unsigned length) {
    tags.emplace_back(reinterpret_cast<const char*>(room_for_tag), length);
  }
};

// With each copy of the tag, the run takes the usual entries before an
// entry of another kind and leaves the reader there, which read_bcl_entry
// then reads; the next run takes the usual ones after it, but for those
// too near the file's end for the copy's reads, which read_bcl_entry takes.
template <class copier>
void expect_runs_around(const bcl_entry_fields& other) {
  std::string bytes = bcl_file({area("A"), two_strings("BB"), area("CCCCCCCCCCC"), other,
                                area("AFTER"), two_strings("MORE"), area("X1"), area("X2"),
                                area("X3")});
  std::FILE* file = stream_with(bytes);
  auto in = std::make_unique<bcl_input>();
  bcl_input_start(*in, file);
  bcl_header header;
  ASSERT_EQ(read_bcl_header(*in, header), bcl_read);
  tag_collector before;
  take_usual_entries<copier>(*in, before);
  EXPECT_TRUE(before.tags == lines({"A", "BB", "CCCCCCCCCCC"}));
  bcl_entry entry;
  ASSERT_EQ(read_bcl_entry(*in, entry), bcl_read);
  ASSERT_TRUE(entry.whole);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(entry.tag), entry.tag_length), other.tag);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(entry.description),
                        entry.description_length),
            other.description);
  EXPECT_EQ(entry.remove, (other.flags1 & 16) != 0);
  tag_collector after;
  take_usual_entries<copier>(*in, after);
  ASSERT_GE(after.tags.size(), 3u);
  EXPECT_TRUE(lines(after.tags.begin(), after.tags.begin() + 3) ==
              lines({"AFTER", "MORE", "X1"}));
  while (read_bcl_entry(*in, entry) == bcl_read)
    after.tags.emplace_back(reinterpret_cast<const char*>(entry.tag), entry.tag_length);
  EXPECT_TRUE(after.tags == lines({"AFTER", "MORE", "X1", "X2", "X3"}));
  EXPECT_EQ(read_bcl_entry(*in, entry), bcl_end);
  std::fclose(file);
}

TEST(UsualEntriesTest, ARunStopsAtAnotherEntryForTheReaderToTake) {
  for (const bcl_entry_fields& other :
       {area("DESCRIBED", "text"), two_strings("DESCRIBED", "text"),
        area("ADMINISTERED", "", "2:5020/1"), with_later(area("LATER"), "x"),
        area("GONE", "", "", 8 | 16), two_strings("GONE", "", 16), area(""), two_strings("", "none")}) {
    SCOPED_TRACE(bcl_entry_bytes(other).size());
    SCOPED_TRACE(other.tag + " " + other.description + " " + other.administrator);
    expect_runs_around<dos_tag_copy>(other);
    expect_runs_around<portable_tag_copy>(other);
#ifndef TORVEX_CHOSEN_SCAN
    expect_runs_around<tag_copy>(other);
#endif
  }
}

}  // namespace

#ifdef __GLIBC__
namespace {

// A file of `entries` entries of the largest size after the header, then
// `tail`, a damaged one, made as it is read through a stream that cannot
// seek, as a pipe: none of it is stored.
struct made_file {
  std::string header = bcl_header_bytes({});
  std::string entry = bcl_entry_bytes(with_later(area("A"), std::string(65535 - 16, 'x')));
  unsigned long long entries;
  std::string tail = "\x05\0"s;
  // The place in the made file, kept between calls: the stream asks for one piece after another,
  // and each call goes on where the last one stopped. A made_file therefore serves one conversion.
  unsigned long long at = 0;

  unsigned long long size() const {
    return header.size() + entries * entry.size() + tail.size();
  }

  // The stream's read function. It fills `into` from the header, the repeated entry or the tail,
  // whichever holds the present place, and goes round again when a piece ends before `count` is
  // reached. At the end of the file it gives 0, which the stream takes as end of file.
  static ssize_t read(void* cookie, char* into, size_t count) {
    made_file& f = *static_cast<made_file*>(cookie);
    size_t given = 0;
    while (given < count && f.at < f.size()) {
      unsigned long long body = f.header.size() + f.entries * f.entry.size();
      const char* from;
      size_t left;
      if (f.at < f.header.size()) {
        from = f.header.data() + f.at;
        left = f.header.size() - f.at;
      } else if (f.at < body) {
        // One stored entry serves for each repetition: the remainder is the place within the
        // present one, and `left` stops the copy at its end, so that the next round starts again
        // at its first byte.
        size_t within = (f.at - f.header.size()) % f.entry.size();
        from = f.entry.data() + within;
        left = f.entry.size() - within;
      } else {
        from = f.tail.data() + (f.at - body);
        left = f.size() - f.at;
      }
      size_t n = std::min(left, count - given);
      std::memcpy(into + given, from, n);
      given += n;
      f.at += n;
    }
    return static_cast<ssize_t>(given);
  }
};

// Converts what `read` gives from `cookie`, through a stream that cannot
// seek, as a pipe.
conversion convert_unseekable(void* cookie, cookie_read_function_t* read) {
  std::FILE* out_file = temporary_stream();
  // With no seek function the stream refuses to seek, and with no close function nothing is done
  // to the cookie, which stays the caller's and must outlive the stream.
  std::FILE* file = fopencookie(cookie, "rb", {read, nullptr, nullptr, nullptr});
  EXPECT_NE(file, nullptr);
  conversion r;
  // The expectation above does not stop the function, so the stream is tested again before use,
  // and the output stream is closed either way.
  if (file != nullptr) {
    r = convert_file(file, out_file);
    std::fclose(file);
  }
  std::fclose(out_file);
  return r;
}

// The checks shared by the made files: each repeated entry gives an area, and the damage is found
// at the tail's first byte, which is the whole size less the tail's.
conversion convert_made(made_file& made) {
  conversion r = convert_unseekable(&made, made_file::read);
  EXPECT_FALSE(r.output_failed);
  EXPECT_EQ(r.result, bcl_damaged);
  EXPECT_EQ(r.offset, std::to_string(made.size() - made.tail.size()));
  EXPECT_EQ(r.counts.written, made.entries);
  return r;
}

TEST(ReaderTest, OffsetsGoPast4GiB) {
  made_file made;
  // The division rounds down, so with the two entries added the damaged one starts beyond 2 to the
  // 32nd, where an offset kept in 32 bits would have wrapped.
  made.entries = (1ULL << 32) / made.entry.size() + 2;
  EXPECT_GT(made.size(), 1ULL << 32);
  conversion r = convert_made(made);
  // Each entry gives the tag A and a line end, and its large later bytes give nothing.
  EXPECT_EQ(r.output.size(), made.entries * (1 + line_end.size()));
}

// What cannot seek is read once: there an entry larger than the DOS rules'
// block is streamed, and when damaged leaves the start of its line.
TEST(ReaderTest, ALargerEntryFromAPipeIsStreamed) {
  made_file made;
  made.entries = 2;
  // The size says 40000 and the bytes are there, 10 + 39990, but no zero ends the tag. Under the
  // DOS rules the tag's letters are already written when this is found, so they stay in the output
  // without a line end; otherwise nothing of the entry appears.
  made.tail = entry_of("\x40\x9C"s, std::string(39990, 'T'));
  conversion r = convert_made(made);
  EXPECT_TRUE(r.output == echolist({"A", "A"}) + (dos_rules ? std::string(39990, 'T') : ""))
      << r.output.size() << " bytes";
}

// The bytes of `bytes` through a stream that cannot seek, as a pipe.
conversion convert_piped(const std::string& bytes) {
  // A local cookie that points to the caller's string and does not copy it; the string outlives
  // the call, and the stream is closed before the conversion returns.
  struct pipe_bytes {
    const std::string* bytes;
    std::size_t at;
    static ssize_t read(void* cookie, char* into, size_t count) {
      pipe_bytes& p = *static_cast<pipe_bytes*>(cookie);
      // Once `at` reaches the string's length, `n` is 0 and the stream sees the end of the file.
      size_t n = std::min(count, p.bytes->size() - p.at);
      std::memcpy(into, p.bytes->data() + p.at, n);
      p.at += n;
      return static_cast<ssize_t>(n);
    }
  } pipe{&bytes, 0};
  return convert_unseekable(&pipe, pipe_bytes::read);
}

// The header is told from the first block, so a pipe is read once; an
// entry larger than the DOS rules' block that ends with its description
// is streamed.
TEST(ReaderTest, ALongHeaderFileStreamsFromAPipe) {
  // BIG has 12 + 3 + 20000 bytes and the long tag's entry 12 + 13000, both above 12288, and LAST
  // shows that the reader finds its place again after them. The long tag has an empty description,
  // so its line must end without a space.
  conversion r = convert_piped(spacetoss_file(
      {two_strings("ONE"), two_strings("TWO", "second"), two_strings("BIG", big_description),
       two_strings(std::string(13000, 'T')), two_strings("LAST")}));
  EXPECT_EQ(r.header.size, 351u);
  EXPECT_EQ(std::string(r.header.destination), "2:5020/1.10");
  EXPECT_EQ(r.result, bcl_end);
  EXPECT_TRUE(r.output == echolist({"ONE", "TWO second", "BIG " + big_description,
                                    std::string(13000, 'T'), "LAST"}))
      << r.output.size() << " bytes";
}

}  // namespace
#endif
