#ifndef TORVEX_BYTE_SCAN_X86_H
#define TORVEX_BYTE_SCAN_X86_H

// A 32-bit x86 program is built for processors without SSE2, yet runs on
// ones that have it nearly everywhere: it takes SSE2 where CPUID shows it
// and the portable scan elsewhere, chosen once before main runs.  Both
// choices look at the SSE2 scan's 32 bytes.

const unsigned x86_scan_span = 32;

/// Returns what CPUID's leaf 1 gives in EDX, the processor's features; 0 on
/// a processor without that leaf.
unsigned processor_features();

/// Returns true when `features`, as processor_features gives them, show SSE2.
bool shows_sse2(unsigned features);

/// Returns true when the program took the SSE2 scans, and the loops that lay
/// them inline; false when it took the portable ones.
bool sse2_chosen();

/// Returns what the portable scan finds in the x86_scan_span bytes at `at`.
unsigned portable_wide_bytes_before_below(const void* at, unsigned limit);

/// Copies x86_scan_span bytes and returns what the portable scan finds in them.
unsigned portable_wide_copy_before_below(void* to, const void* from,
                                         unsigned limit);

/// The SSE2 scans when the processor has SSE2, the portable ones if not.
extern unsigned (*const chosen_bytes_before_below)(const void* at,
                                                   unsigned limit);
extern unsigned (*const chosen_copy_before_below)(void* to, const void* from,
                                                  unsigned limit);

#endif
