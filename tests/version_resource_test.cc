// Reads the version resource of a Windows program as Explorer's properties
// page does, through version.dll, and checks what it shows.
//
//   version_resource_tests --program=PATH

#include <windows.h>

#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using namespace std::string_literals;

std::string program;

// The program's whole version resource; empty when it has none.
std::vector<char> version_info() {
  DWORD ignored;
  DWORD size = GetFileVersionInfoSizeA(program.c_str(), &ignored);
  std::vector<char> info(size);
  if (size == 0 || !GetFileVersionInfoA(program.c_str(), 0, size, info.data()))
    info.clear();
  return info;
}

struct field {
  const char* name;
  const char* value;
};

class version_string : public testing::TestWithParam<field> {};

TEST_P(version_string, is_shown_for_us_english) {
  std::vector<char> info = version_info();
  ASSERT_FALSE(info.empty()) << program << " has no version resource";
  std::string path = "\\StringFileInfo\\040904B0\\"s + GetParam().name;
  void* value;
  UINT length;
  ASSERT_TRUE(VerQueryValueA(info.data(), path.c_str(), &value, &length))
      << "no " << GetParam().name;
  EXPECT_STREQ(static_cast<const char*>(value), GetParam().value);
}

INSTANTIATE_TEST_SUITE_P(
    fields, version_string,
    testing::Values(
        field{"FileDescription", "Echolist in NA format to BCL format converter"},
        field{"FileVersion", TORVEX_VERSION},
        field{"ProductName", "TORVEX"},
        field{"ProductVersion", TORVEX_VERSION},
        field{"LegalCopyright", "Copyright (c) 2026 The TORVEX developers"},
        field{"OriginalFilename", "TORVEX.EXE"}),
    [](const testing::TestParamInfo<field>& info) { return std::string(info.param.name); });

// The numbers that Windows compares when it replaces one version with another.
TEST(version_numbers, are_the_projects) {
  std::vector<char> info = version_info();
  ASSERT_FALSE(info.empty()) << program << " has no version resource";
  void* value;
  UINT length;
  ASSERT_TRUE(VerQueryValueA(info.data(), "\\", &value, &length));
  ASSERT_EQ(length, sizeof(VS_FIXEDFILEINFO));
  VS_FIXEDFILEINFO fixed;
  std::memcpy(&fixed, value, sizeof fixed);
  EXPECT_EQ(fixed.dwSignature, 0xFEEF04BDu);
  const DWORD high = TORVEX_VERSION_MAJOR << 16 | TORVEX_VERSION_MINOR;
  const DWORD low = TORVEX_VERSION_PATCH << 16;
  EXPECT_EQ(fixed.dwFileVersionMS, high);
  EXPECT_EQ(fixed.dwFileVersionLS, low);
  EXPECT_EQ(fixed.dwProductVersionMS, high);
  EXPECT_EQ(fixed.dwProductVersionLS, low);
  EXPECT_EQ(fixed.dwFileType, static_cast<DWORD>(VFT_APP));
  // No date: the same sources give the same program.
  EXPECT_EQ(fixed.dwFileDateMS, 0u);
  EXPECT_EQ(fixed.dwFileDateLS, 0u);
}

// Explorer looks for the strings in the languages that this list names.
TEST(version_translation, names_us_english_in_utf16) {
  std::vector<char> info = version_info();
  ASSERT_FALSE(info.empty()) << program << " has no version resource";
  void* value;
  UINT length;
  ASSERT_TRUE(VerQueryValueA(info.data(), "\\VarFileInfo\\Translation", &value, &length));
  ASSERT_EQ(length, 4u);
  WORD language_and_code_page[2];
  std::memcpy(language_and_code_page, value, sizeof language_and_code_page);
  EXPECT_EQ(language_and_code_page[0], 0x0409);
  EXPECT_EQ(language_and_code_page[1], 1200);
}

}  // namespace

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  for (int i = 1; i < argc; ++i)
    if (std::strncmp(argv[i], "--program=", 10) == 0)
      program = argv[i] + 10;
  return RUN_ALL_TESTS();
}
