// The echolist writer: the lines it makes of the areas kept, the areas it
// leaves out, and a failed write.

#include "echolist_writer.h"

#include <cstdio>
#include <string>

#include "echolist_conversion.h"

namespace {

// Each area's line, the tag alone or the tag, a space and the description,
// their bytes unchanged; an area marked remove is left out and counted, an
// empty tag holds none.
INSTANTIATE_TEST_SUITE_P(
    Lines, ForeignFileTest,
    testing::Values(
        foreign_case{"Descriptions", header_with(1),
                     {area("ECHO1", "The first echo"), area("ECHO2"),
                      area("ECHO3", "Third, with  two spaces ")},
                     {"ECHO1 The first echo", "ECHO2", "ECHO3 Third, with  two spaces "},
                     0},
        foreign_case{"UpdateWithRemovals", header_with(2),
                     {area("NEW.ECHO", "added"), area("OLD.ECHO", "gone", "", 8 | 16),
                      area("ANOTHER.OLD", "", "", 16), area("KEPT")},
                     {"NEW.ECHO added", "KEPT"}, 2},
        foreign_case{"EmptyTagsHoldNoArea", header_with(2),
                     {area("", "a description alone"), area("", "", "", 16), area("REAL")},
                     {"REAL"}, 0},
        foreign_case{"ALargerEntryWithAnEmptyTagHoldsNoArea", header_with(1),
                     {area("", std::string(13000, 'D')), area("ECHO")}, {"ECHO"}, 0},
        foreign_case{"LongTagsAndHighBytesUnchanged", header_with(1),
                     {area(std::string(52, 'L')), area(std::string(300, 'M'), "\x80\xC4\xFF"),
                      area("\xE0\xF5\xE8.\xEC\xEE\xE9", "\x8F\xE0\xA8\xA2\xA5\xE2 \t\r mixed")},
                     {std::string(52, 'L'), std::string(300, 'M') + " \x80\xC4\xFF",
                      "\xE0\xF5\xE8.\xEC\xEE\xE9 \x8F\xE0\xA8\xA2\xA5\xE2 \t\r mixed"},
                     0}),
    [](const testing::TestParamInfo<lazy_case<foreign_case>>& info) { return info.param.name(); });

TEST(EcholistWriterTest, AFailedWriteStopsTheRun) {
  std::string path = testing::TempDir() + "bcl2na_read_only_stream";
  std::FILE* created = std::fopen(path.c_str(), "wb");
  ASSERT_NE(created, nullptr);
  std::fclose(created);
  std::FILE* out_file = std::fopen(path.c_str(), "rb");  // refuses every write
  ASSERT_NE(out_file, nullptr);
  std::FILE* file = stream_with(bcl_file(areas_over_blocks()));
  conversion r = convert_file(file, out_file);
  EXPECT_TRUE(r.output_failed);
  EXPECT_EQ(r.result, bcl_read);  // stopped for the write, not the file
  EXPECT_LT(r.counts.written, 5000u);
  std::fclose(file);
  std::fclose(out_file);
  std::remove(path.c_str());
}

}  // namespace
