/*
 * Returns the caller's own pointer, with no conversion or copy made.
 */
#include "header_address.h"

const char* header_address(const char* address) { return address; }
