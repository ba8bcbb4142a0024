/*
 * Checks, from two tables of cases, that an offset held as 64 KiB units and leftover bytes is
 * written as one decimal number and moves forward in place.
 */
#include "bcl_offset.h"

#include <string>

#include <gtest/gtest.h>

namespace {

struct offset_case {
  bcl_offset at;
  std::string text;
};

TEST(OffsetTest, WritesBothPartsInDecimal) {
  // The value is units * 65536 + bytes: {65536, 350} gives 4294967296 + 350. The last case has the
  // longest text, fifteen digits, which the buffer must hold with its ending zero.
  for (const offset_case& c : {offset_case{{0, 0}, "0"}, offset_case{{0, 9}, "9"},
                               offset_case{{0, 65535}, "65535"}, offset_case{{1, 0}, "65536"},
                               offset_case{{65535, 65535}, "4294967295"},
                               offset_case{{10, 0}, "655360"},
                               offset_case{{1000, 0}, "65536000"},
                               offset_case{{65536, 0}, "4294967296"},
                               offset_case{{65536, 1}, "4294967297"},
                               offset_case{{65536, 350}, "4294967646"},
                               offset_case{{123456789, 4321}, "8090864128225"},
                               offset_case{{0xFFFFFFFFUL, 0xFFFF}, "281474976710655"}}) {
    char text[bcl_offset_text_size];
    format_bcl_offset(c.at, text);
    EXPECT_EQ(text, c.text);
  }
}

// The bytes carry into units of 64 KiB, and a place passes 4 GiB.
TEST(OffsetTest, AdvancesByAnyCountOfBytes) {
  // For {3, 65000} plus 1000, the bytes reach 66000; 65536 of them carry as one unit and 464 stay.
  struct {
    bcl_offset at;
    unsigned long count;
    bcl_offset moved;
  } cases[] = {{{0, 0}, 0, {0, 0}},           {{0, 65535}, 1, {1, 0}},
               {{3, 65000}, 1000, {4, 464}},  {{0, 0}, 0xFFFFFFFFUL, {65535, 65535}},
               {{65535, 65535}, 1, {65536, 0}}, {{7, 1}, 65536UL * 2 + 3, {9, 4}}};
  for (const auto& c : cases) {
    // The call changes its argument, so a copy leaves the start for the failure messages.
    bcl_offset at = c.at;
    advance_bcl_offset(at, c.count);
    EXPECT_EQ(at.units, c.moved.units) << c.at.units << ":" << c.at.bytes << " + " << c.count;
    EXPECT_EQ(at.bytes, c.moved.bytes) << c.at.units << ":" << c.at.bytes << " + " << c.count;
  }
}

}  // namespace
