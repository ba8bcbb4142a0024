#ifndef TORVEX_FIDO_ADDRESS_H
#define TORVEX_FIDO_ADDRESS_H

/// Returns true when `address` is a FidoNet address as tossers write one,
/// zone:net/node[.point][@domain], that fits the header's origin field: each
/// number of 1 to 5 digits up to 32767, the zone from 1, the domain of
/// letters, digits, '-' and '_'.
bool is_fido_address(const char* address);

#endif
