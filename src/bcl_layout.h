#ifndef TORVEX_BCL_LAYOUT_H
#define TORVEX_BCL_LAYOUT_H

// The BCL file as the tossers that exchange area lists write it: a header,
// then entries back to back up to the end of the file.  All numbers are
// little-endian.

/// Bytes of the header: signature, generator, origin, creation time, list
/// flags and reserved bytes, in that order.
const unsigned bcl_header_size = 350;

/// The signature, "BCL" and a zero byte, as a 32-bit number, and its size.
const unsigned long bcl_signature = 0x004C4342UL;
const unsigned bcl_signature_size = 4;

/// Bytes of the generator field, the name of the program that wrote the file,
/// zero-padded; a name that fills it has no zero byte.
const unsigned bcl_generator_size = 31;

/// Characters of the header's origin field, the longest address it holds.
const unsigned bcl_origin_size = 51;

/// Where the creation time (unsigned 32-bit seconds since 1970-01-01 UTC,
/// which runs to 2106-02-07) and the list flags lie in the header.
const unsigned bcl_created_offset =
    bcl_signature_size + bcl_generator_size + bcl_origin_size;
const unsigned bcl_list_flags_offset = bcl_created_offset + 4;

/// Reserved bytes at the header's end (some writers put a destination
/// address in them).
const unsigned bcl_reserved_size = 256;

/// Bytes of the longer header that SpaceToss writes: the same fields to the
/// list flags, then the address the list is for (a field of
/// bcl_origin_size bytes) and 206 reserved bytes.
const unsigned bcl_long_header_size = 351;
const unsigned bcl_destination_offset = bcl_list_flags_offset + 4;

/// The bytes at the file's start from which the header's size is told, no
/// more than any platform's first block holds, so that all tell it alike.
const unsigned bcl_layout_window = 12288;

/// The list flags' bits.
const unsigned long bcl_list_complete = 1;
const unsigned long bcl_list_update = 2;

/// Bytes of an entry without its strings' bytes: its size (16 bits), flags1
/// and flags2 (32 bits each), and the zero bytes that end its three strings,
/// the tag, the description and the administrator's address.  Some writers
/// leave the third string out: the entry then ends with the description's
/// zero.  Below this size an entry is damaged all the same.
const unsigned bcl_entry_fixed_size = 13;

/// Where an entry's strings start.
const unsigned bcl_entry_strings_offset = 10;

/// An entry's flags1 bits.
const unsigned long bcl_area_read_only = 1;
const unsigned long bcl_area_private = 2;
const unsigned long bcl_area_file = 4;
const unsigned long bcl_area_mail = 8;
const unsigned long bcl_area_remove = 16;  // in an update: drop this area

#endif
