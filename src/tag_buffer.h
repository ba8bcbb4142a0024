#ifndef TORVEX_TAG_BUFFER_H
#define TORVEX_TAG_BUFFER_H

/// Bytes of the tag buffer that carries one word from the reader to the
/// writer: 51 characters and a terminating zero byte.
const unsigned tag_buffer_size = 52;

#endif
