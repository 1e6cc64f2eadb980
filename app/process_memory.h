#ifndef VINX_APP_PROCESS_MEMORY_H
#define VINX_APP_PROCESS_MEMORY_H

#include <cstdint>

// The memory of this process held in RAM now, in bytes; 0 when the system does not say.
std::uint64_t residentBytes();
// The most memory this process has held in RAM so far, in bytes; 0 when the system does not say.
std::uint64_t peakResidentBytes();

#endif
