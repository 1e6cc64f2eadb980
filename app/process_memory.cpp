/*
 * Reads the memory figures that Linux publishes under /proc, and gives 0 when a file cannot be
 * opened or the figure is not found.
 */
#include "app/process_memory.h"

#include <cstdio>
#include <unistd.h>

std::uint64_t residentBytes()
{
    std::FILE* file = std::fopen("/proc/self/statm", "r");
    if (!file)
        return 0;
    unsigned long long totalPages = 0;
    unsigned long long residentPages = 0;
    const int read = std::fscanf(file, "%llu %llu", &totalPages, &residentPages);
    std::fclose(file);
    if (read != 2)
        return 0;
    // statm counts pages, so 1000 resident pages of 4096 bytes give 4096000.
    return residentPages * static_cast<std::uint64_t>(sysconf(_SC_PAGESIZE));
}

std::uint64_t peakResidentBytes()
{
    std::FILE* file = std::fopen("/proc/self/status", "r");
    if (!file)
        return 0;
    char line[256];
    unsigned long long kilobytes = 0;
    while (std::fgets(line, sizeof line, file))
        if (std::sscanf(line, "VmHWM: %llu kB", &kilobytes) == 1)
            break;
    std::fclose(file);
    // Without a VmHWM line kilobytes stays 0, and so does the result.
    return kilobytes * 1024;
}
