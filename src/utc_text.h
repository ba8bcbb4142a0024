#ifndef TORVEX_UTC_TEXT_H
#define TORVEX_UTC_TEXT_H

/// Characters of the text that format_utc writes, its zero byte included.
const unsigned utc_text_size = 20;

/// Writes `seconds` since 1970-01-01 00:00:00 UTC, an unsigned 32-bit
/// count, as "YYYY-MM-DD HH:MM:SS", zero-terminated, into `text`.
void format_utc(unsigned long seconds, char* text);

#endif
