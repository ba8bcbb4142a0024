// Temporary streams for the reader's and the writer's tests.
#ifndef TORVEX_TESTS_STREAM_FIXTURE_H
#define TORVEX_TESTS_STREAM_FIXTURE_H

#include <cstdio>
#include <string>

#include <gtest/gtest.h>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <process.h>
#include <sys/stat.h>

#include <filesystem>
#else
#include <unistd.h>
#endif

/// Returns an empty temporary stream, or null when none can be made.
inline std::FILE* temporary_stream() {
#ifdef _WIN32
  // Wine's tmpfile can hand two processes that ask at the same moment one
  // file, as the tests run side by side: a name of this process's own,
  // opened only if it is new, and gone when it is closed.
  static int made = 0;
  std::string name = (std::filesystem::temp_directory_path() /
                      ("torvex-" + std::to_string(_getpid()) + "-" +
                       std::to_string(++made) + ".tmp"))
                         .string();
  int fd = _open(name.c_str(), _O_CREAT | _O_EXCL | _O_RDWR | _O_BINARY | _O_TEMPORARY,
                 _S_IREAD | _S_IWRITE);
  std::FILE* file = fd < 0 ? nullptr : _fdopen(fd, "w+b");
#else
  std::FILE* file = std::tmpfile();
#endif
  EXPECT_NE(file, nullptr);
  return file;
}

/// Returns a temporary stream holding `bytes`, positioned at its start.
inline std::FILE* stream_with(const std::string& bytes) {
  std::FILE* file = temporary_stream();
  EXPECT_EQ(std::fwrite(bytes.data(), 1, bytes.size(), file), bytes.size());
  std::rewind(file);
  return file;
}

/// Returns every byte of `file`, from its start.
inline std::string contents_of(std::FILE* file) {
  std::rewind(file);
  std::string bytes;
  char block[4096];
  std::size_t got;
  while ((got = std::fread(block, 1, sizeof block, file)) > 0)
    bytes.append(block, got);
  EXPECT_FALSE(std::ferror(file));
  return bytes;
}

/// Closes the descriptor under `file`, so that every read of it fails.
inline bool close_descriptor_under(std::FILE* file) {
#ifdef _WIN32
  return _close(_fileno(file)) == 0;
#else
  return close(fileno(file)) == 0;
#endif
}

#endif
