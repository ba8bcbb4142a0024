// libFuzzer target: arbitrary bytes through the BCL reader and the echolist
// writer, the way bcl2na drives them, checked against a plain model of the
// format.  The reader's reads are wrapped (linked with --wrap=fread): each
// leaves the reader's block poisoned past the bytes read, so that
// AddressSanitizer stops any read of what the file did not give.

#include <sanitizer/asan_interface.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "bcl_reader.h"
#include "block_output.h"
#include "echolist_writer.h"
#include "fuzz_streams.h"
#include "rules.h"

namespace {

const std::string line_end = dos_rules ? "\r\n" : "\n";

struct model {
  bcl_result header_result = bcl_read;
  std::string generator, origin, destination;
  unsigned header_size = 350;
  unsigned long created = 0;  // unsigned, to 2106
  unsigned long flags = 0;
  bcl_result result = bcl_end;
  std::size_t offset = 0;  // of the damaged entry
  std::string output;      // the lines before it
  unsigned long written = 0, left_out = 0;
};

unsigned long u32(const std::string& b, std::size_t at) {
  unsigned long value = 0;
  for (int i = 3; i >= 0; --i)
    value = value << 8 | static_cast<unsigned char>(b[at + i]);
  return value;
}

// The string that starts at `at` and ends before `stop` or at a zero byte;
// `at` moves past its zero, or to `stop` when there is none.
std::string string_at(const std::string& b, std::size_t& at, std::size_t stop, bool& ended) {
  at = std::min(at, stop);
  std::size_t zero = b.find('\0', at);
  ended = zero != std::string::npos && zero < stop;
  std::string s = b.substr(at, (ended ? zero : stop) - at);
  at = ended ? zero + 1 : stop;
  return s;
}

// Whether the entry of `size` bytes at `at`, all of them in `b`, has its
// tag and description ended inside it, and its administrator's address too
// unless the description ends it; sets them.
bool entry_sound(const std::string& b, std::size_t at, std::size_t size, std::string& tag,
                 std::string& description) {
  std::size_t stop = at + size, next = at + 10;
  bool ended;
  tag = string_at(b, next, stop, ended);
  if (!ended)
    return false;
  description = string_at(b, next, stop, ended);
  if (!ended)
    return false;
  if (next < stop)
    string_at(b, next, stop, ended);  // the administrator's address
  return ended;
}

std::size_t size_at(const std::string& b, std::size_t at) {
  return static_cast<unsigned char>(b[at]) | static_cast<unsigned char>(b[at + 1]) << 8;
}

// The entries from `at` that lie whole and sound back to back in the first
// 12288 bytes, and one more for the file's end right after the last.
int chained(const std::string& b, std::size_t at) {
  std::size_t window = std::min<std::size_t>(b.size(), 12288);
  int count = 0;
  std::string tag, description;
  while (window - at >= 2) {
    std::size_t size = size_at(b, at);
    if (size < 13 || size > window - at || !entry_sound(b, at, size, tag, description))
      return count;
    ++count;
    at += size;
  }
  return count + (at == b.size() && b.size() < 12288 ? 1 : 0);
}

// The header is SpaceToss's 351 bytes, as its first entries tell.
bool long_header(const std::string& b) {
  if (b.size() <= 350 || b[350] != '\0')
    return false;
  int from_long = chained(b, 351);
  return from_long > chained(b, 350) && (from_long >= 2 || b.size() < 12288);
}

model read_model(const std::string& b) {
  model m;
  if (b.size() < 350 || b.compare(0, 4, "BCL\0", 4) != 0) {
    m.header_result = bcl_not_bcl;
    return m;
  }
  m.generator = b.substr(4, 31).c_str();
  m.origin = b.substr(35, 51).c_str();
  m.created = u32(b, 86);
  m.flags = u32(b, 90);
  if (long_header(b)) {
    m.header_size = 351;
    m.destination = b.substr(94, 51).c_str();
  }
  std::size_t at = m.header_size;
  while (at < b.size()) {
    m.offset = at;
    m.result = bcl_damaged;
    if (b.size() - at < 2)
      return m;
    std::size_t size = size_at(b, at);
    if (size < 13 || size > b.size() - at)
      return m;
    // Damaged too unless its strings end inside it; none is written.
    std::string tag, description;
    if (!entry_sound(b, at, size, tag, description))
      return m;
    if (!tag.empty()) {
      if ((u32(b, at + 2) & 16) != 0) {
        ++m.left_out;
      } else {
        ++m.written;
        m.output += tag + (description.empty() ? "" : " " + description) + line_end;
      }
    }
    at += size;
  }
  m.result = bcl_end;
  return m;
}

bcl_input in;
block_output out;

}  // namespace

extern "C" std::size_t __real_fread(void* into, std::size_t size, std::size_t count,
                                    std::FILE* file);

extern "C" std::size_t __wrap_fread(void* into, std::size_t size, std::size_t count,
                                    std::FILE* file) {
  unsigned char* block_end = in.block + sizeof in.block;
  unsigned char* start = static_cast<unsigned char*>(into);
  check(start >= in.block && start + size * count <= block_end, "reads go into the block");
  ASAN_UNPOISON_MEMORY_REGION(start, size * count);
  std::size_t got = __real_fread(into, size, count, file);
  ASAN_POISON_MEMORY_REGION(start + got * size, block_end - (start + got * size));
  return got;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string input(reinterpret_cast<const char*>(data), size);
  fuzz_streams streams(input);
  std::setvbuf(streams.in, nullptr, _IONBF, 0);  // as bcl2na reads
  ASAN_POISON_MEMORY_REGION(in.block, sizeof in.block);
  bcl_input_start(in, streams.in);
  block_output_start(out, streams.out);

  bcl_header header;
  bcl_result header_result = read_bcl_header(in, header);
  bcl_entry entry;
  echolist_counts counts = {0, 0};
  bcl_result result = bcl_end;
  if (header_result == bcl_read)
    result = write_echolist(in, out, entry, counts);
  check(block_output_flush(out), "the output is written");
  ASAN_UNPOISON_MEMORY_REGION(in.block, sizeof in.block);
  std::string output = streams.close();

  model m = read_model(input);
  check(header_result == m.header_result, "the header is read or refused");
  if (header_result != bcl_read)
    return 0;
  check(header.generator == m.generator && header.origin == m.origin,
        "the generator and origin are the fields' bytes to their first zero");
  check(header.created == m.created && header.flags == m.flags,
        "the time and flags are the header's numbers");
  check(header.size == m.header_size && header.destination == m.destination,
        "the header's size is told from its first entries, the destination read with it");
  check(result == m.result, "the entries end, or one is damaged, where they do");
  check(counts.written == m.written && counts.left_out == m.left_out,
        "the areas written and left out are counted");
  if (result == bcl_damaged) {
    char text[bcl_offset_text_size];
    format_bcl_offset(entry.offset, text);
    check(std::to_string(m.offset) == text, "the damaged entry's offset is its first byte's");
  }
  check(output == m.output, "the output is the lines of the areas before any damage");
  return 0;
}
