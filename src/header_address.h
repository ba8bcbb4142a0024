#ifndef TORVEX_HEADER_ADDRESS_H
#define TORVEX_HEADER_ADDRESS_H

#include "system.h"

/// Returns the bytes that go into the header's origin field for `address`,
/// their length still to be checked, or 0 when the field's code page lacks
/// one of its characters or, where they are converted, the field is too
/// short for them.
const char* header_address(const arg_char* address);

#endif
