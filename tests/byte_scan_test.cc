#include "byte_scan.h"

#include <cstdlib>
#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

// Every scan that this build has is tested, not only the one it uses.
#if defined(TORVEX_SSE2_SCAN) || defined(TORVEX_CHOSEN_SCAN)
#include "byte_scan-sse2.h"
#define TORVEX_TEST_SSE2 1
#endif
#ifdef TORVEX_CHOSEN_SCAN
#include <cpuid.h>

#include "byte_scan-x86.h"
// This condition implies the one for TORVEX_TEST_SSE2, so the SSE2 code is compiled here too and
// processor_has_sse2 decides whether it may run.
#define TORVEX_TEST_X86 1
#endif

namespace {

using namespace std::string_literals;

struct scan {
  const char* name;
  // The most bytes that one call counts, and the result when none of them is below the limit.
  unsigned span;
  unsigned (*find)(const void* at, unsigned limit);
  unsigned (*copy)(void* to, const void* from, unsigned limit);
};

// The scans that copy: each variant's own.
std::vector<scan> copying_scans() {
  std::vector<scan> all = {
      {"portable", portable_scan_span, portable_bytes_before_below, portable_copy_before_below}};
#ifdef TORVEX_TEST_SSE2
  all.push_back({"sse2", sse2_scan_span, sse2_bytes_before_below, sse2_copy_before_below});
#endif
#ifdef TORVEX_TEST_X86
  all.push_back({"portable_wide", x86_scan_span, portable_wide_bytes_before_below,
                 portable_wide_copy_before_below});
#endif
  return all;
}

#ifdef TORVEX_TEST_X86
// GCC's own reading of CPUID is the judge of the program's.
bool processor_runs_sse2() { return __builtin_cpu_supports("sse2") != 0; }
#endif

// And the one that the reader uses, which does not copy.
std::vector<scan> scans() {
  std::vector<scan> all = copying_scans();
  all.push_back({"used", scan_span, bytes_before_below, nullptr});
  return all;
}

// The scan on an x86 processor without SSE2 cannot run the SSE2 code.
bool runs_here(const scan& s) {
#ifdef TORVEX_TEST_X86
  if (std::string(s.name) == "sse2")
    return processor_runs_sse2();
#endif
  static_cast<void>(s);
  return true;
}

// Has to be no smaller than the largest span, so that the tests expect the span itself.
const unsigned none = 1000;  // no byte below the limit among the case's bytes

struct scan_case {
  const char* name;
  std::string bytes;  // followed by word bytes far past any scan
  unsigned limit;
  unsigned first_below;
};

// `count` word bytes, then `byte`.
std::string after(unsigned count, char byte) { return std::string(count, 'A') + byte; }

const scan_case scan_cases[] = {
    {"FirstByte", " ABC", 0x21, 0},
    {"SpaceInFirstChunk", "ABCDE FGH", 0x21, 5},
    {"ZeroAt3", after(3, '\0'), 0x21, 3},
    {"TabAt4", after(4, '\t'), 0x21, 4},
    {"LineFeedAt7", after(7, '\n'), 0x21, 7},
    {"SpaceAt8", after(8, ' '), 0x21, 8},
    {"SpaceAt11", after(11, ' '), 0x21, 11},
    {"SpaceAt12", after(12, ' '), 0x21, 12},
    {"SpaceAt15", after(15, ' '), 0x21, 15},
    {"SpaceAt16", after(16, ' '), 0x21, 16},
    {"SpaceAt20", after(20, ' '), 0x21, 20},
    {"SpaceAt23", after(23, ' '), 0x21, 23},
    {"SpaceAt24", after(24, ' '), 0x21, 24},
    {"SpaceAt31", after(31, ' '), 0x21, 31},
    {"SpaceAt32", after(32, ' '), 0x21, 32},
    {"SpaceAt47", after(47, ' '), 0x21, 47},
    {"SpaceAt48", after(48, ' '), 0x21, 48},
    {"SpaceAt63", after(63, ' '), 0x21, 63},
    {"SpaceAt64", after(64, ' '), 0x21, 64},
    {"NoneAtAll", std::string(70, 'W'), 0x21, none},
    {"LineEndsAcrossChunks", "A\r\nBCDEFGHIJKLMN\r\nOPQRSTUVWXYZabcd\r\nefghijklmnopqr\nstu\r\n", 0x21, 1},
    {"TheFirstOfTwo", "AB\tC D", 0x21, 2},
    {"HighBytesAreNotBelow", "\x80\xFF\xA0\xE9\xC4\x81\xFE\x90 ", 0x21, 8},
    {"TheLimitItselfIsNotBelow", "!!!!!!!!!! ", 0x21, 10},
    {"ControlBytesAreBelow", "AB\x1A", 0x21, 2},
    {"LimitOneFindsOnlyZero", "\x01\x1F \t\x80\xFF\0"s, 1, 6},
    {"LimitOneAfterAChunk", std::string(13, '\x01') + '\0', 1, 13},
    {"Limit128FindsSevenBits", "\x80\xFF\x7F", 128, 2},
    {"Limit128PassesHighBytes", std::string(30, '\x80') + '\x7F', 128, 30},
};

void PrintTo(const scan& s, std::ostream* os) { *os << s.name; }
void PrintTo(const scan_case& c, std::ostream* os) { *os << c.name; }

class ScanTest : public testing::TestWithParam<std::tuple<scan, scan_case>> {};
class CopyingScanTest : public ScanTest {};

TEST_P(ScanTest, CountsTheBytesBeforeTheFirstBelowTheLimit) {
  const scan& s = std::get<0>(GetParam());
  const scan_case& c = std::get<1>(GetParam());
  if (!runs_here(s))
    GTEST_SKIP() << "this processor has no SSE2";
  unsigned expected = c.first_below < s.span ? c.first_below : s.span;
  // From every alignment, with word bytes around the case's.
  for (unsigned offset = 0; offset < 16; ++offset) {
    // Sixteen successive starts cover every alignment within 16 bytes, wherever the string's
    // storage begins. 'A' (0x41) is below 128, so the Limit128 cases rely on their own 0x7F coming
    // before the padding.
    std::string buffer = std::string(offset, 'A') + c.bytes + std::string(64, 'A');
    EXPECT_EQ(s.find(buffer.data() + offset, c.limit), expected) << "offset " << offset;
  }
}

TEST_P(CopyingScanTest, CopiesExactlyOneSpanAndCountsTheSame) {
  const scan& s = std::get<0>(GetParam());
  const scan_case& c = std::get<1>(GetParam());
  if (!runs_here(s))
    GTEST_SKIP() << "this processor has no SSE2";
  unsigned expected = c.first_below < s.span ? c.first_below : s.span;
  std::string from = c.bytes + std::string(64, 'A');
  for (unsigned offset = 0; offset < 16; ++offset) {
    std::string to(offset + s.span + 16, '\xEE');
    EXPECT_EQ(s.copy(&to[offset], from.data(), c.limit), expected) << "offset " << offset;
    EXPECT_EQ(to, std::string(offset, '\xEE') + from.substr(0, s.span) + std::string(16, '\xEE'))
        << "offset " << offset;
  }
}

std::string case_name(const testing::TestParamInfo<ScanTest::ParamType>& info) {
  return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
}

INSTANTIATE_TEST_SUITE_P(Scans, ScanTest,
                         testing::Combine(testing::ValuesIn(scans()), testing::ValuesIn(scan_cases)),
                         case_name);
INSTANTIATE_TEST_SUITE_P(Scans, CopyingScanTest,
                         testing::Combine(testing::ValuesIn(copying_scans()),
                                          testing::ValuesIn(scan_cases)),
                         case_name);

// The DOS rules' scan, four compares a round, which goes on to the first
// byte below the limit wherever it lies: where the case has none, to a NUL
// past its bytes.
class FoursScanTest : public testing::TestWithParam<scan_case> {};

TEST_P(FoursScanTest, FindsTheFirstByteBelowTheLimit) {
  const scan_case& c = GetParam();
  unsigned expected = c.first_below == none ? c.bytes.size() + 3 : c.first_below;
  // From each place in a round of four.
  for (unsigned offset = 0; offset < 4; ++offset) {
    std::string buffer = std::string(offset, 'A') + c.bytes + "AAA"s + '\0' + "AAA";
    const unsigned char* at = reinterpret_cast<const unsigned char*>(buffer.data()) + offset;
    EXPECT_EQ(first_below_by_fours(at, c.limit) - at, expected) << "offset " << offset;
  }
}

INSTANTIATE_TEST_SUITE_P(Scans, FoursScanTest, testing::ValuesIn(scan_cases),
                         [](const testing::TestParamInfo<scan_case>& info) {
                           return std::string(info.param.name);
                         });

#ifdef TORVEX_TEST_SSE2
class WindowTest : public testing::TestWithParam<scan_case> {};

// The SSE2 loop's windows: a bit for each byte below the limit, lowest
// first, and none for any other.
TEST_P(WindowTest, HasABitForEachByteBelowTheLimitAndNoOther) {
  const scan_case& c = GetParam();
  if (!runs_here({"sse2", sse2_scan_span, nullptr, nullptr}))
    GTEST_SKIP() << "this processor has no SSE2";
  for (unsigned offset = 0; offset < 16; ++offset) {
    std::string buffer = std::string(offset, 'A') + c.bytes + std::string(sse2_window, 'A');
    unsigned long expected = 0;
    for (unsigned i = 0; i < sse2_window; ++i)
      if (static_cast<unsigned char>(buffer[offset + i]) < c.limit)
        expected |= 1UL << i;
    EXPECT_EQ(sse2_bits_below(buffer.data() + offset, c.limit), expected) << "offset " << offset;
  }
}

INSTANTIATE_TEST_SUITE_P(Scans, WindowTest, testing::ValuesIn(scan_cases),
                         [](const testing::TestParamInfo<scan_case>& info) {
                           return std::string(info.param.name);
                         });
#endif

#ifdef TORVEX_TEST_X86
// TORVEX_PROCESSOR_SSE2, where it is set (0 or 1), says whether the
// processor that a run is meant to be on, such as an emulated one, has SSE2.
TEST(ChosenScanTest, IsSse2WhereTheProcessorHasIt) {
  bool has_sse2 = processor_runs_sse2();
  if (const char* meant = std::getenv("TORVEX_PROCESSOR_SSE2"))
    ASSERT_EQ(has_sse2, std::string(meant) == "1") << "not the processor meant";
  EXPECT_EQ(shows_sse2(processor_features()), has_sse2);
  EXPECT_EQ(sse2_chosen(), has_sse2);
  if (has_sse2) {
    EXPECT_EQ(chosen_bytes_before_below, &sse2_bytes_before_below);
    EXPECT_EQ(chosen_copy_before_below, &sse2_copy_before_below);
  } else {
    EXPECT_EQ(chosen_bytes_before_below, &portable_wide_bytes_before_below);
    EXPECT_EQ(chosen_copy_before_below, &portable_wide_copy_before_below);
  }
}

struct features_case {
  const char* name;
  unsigned features;  // CPUID's leaf 1 EDX
  bool sse2;
};

// The processors' features as QEMU's models of them give them, and the bit
// alone, set and cleared.
const features_case features_cases[] = {
    {"NoCpuidLeaf1", 0, false},
    {"Pentium2", 0x0183FBFD, false},
    {"Pentium3WithSseAlone", 0x0383FBFD, false},
    {"AtomN270", 0x0FC9FBFD, true},
    {"Sse2Alone", bit_SSE2, true},
    {"AllButSse2", ~static_cast<unsigned>(bit_SSE2), false},
};

void PrintTo(const features_case& c, std::ostream* os) { *os << c.name; }

class FeaturesTest : public testing::TestWithParam<features_case> {};

TEST_P(FeaturesTest, ShowSse2ByItsBitAlone) {
  EXPECT_EQ(shows_sse2(GetParam().features), GetParam().sse2);
}

INSTANTIATE_TEST_SUITE_P(Processors, FeaturesTest, testing::ValuesIn(features_cases),
                         [](const testing::TestParamInfo<features_case>& info) {
                           return std::string(info.param.name);
                         });
#endif

}  // namespace
