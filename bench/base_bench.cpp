// Measures the position databases on a few million Sprouts-like and Cram-like keys:
// inserts and lookups per second, and the memory one entry costs (resident set growth).
// Usage: base_bench [number of keys, default 4000000]. Every measure runs in a process of
// its own, so that memory freed by one does not hide the growth of the next. Key
// generation is seeded: the counts printed beside the times are the same from run to run.

#include "bases/base_file.h"
#include "bases/base_registry.h"

#include <QTemporaryDir>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <set>
#include <sys/wait.h>
#include <unistd.h>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// A steady clock never goes backwards, so setting the system time during a run cannot spoil an
// interval.
double secondsSince(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Resident set size of the process in bytes, from /proc/self/status.
long long residentBytes()
{
    // This file exists on Linux; where it cannot be opened the loop below reads nothing and the
    // result is 0.
    std::ifstream status("/proc/self/status");
    std::string word;
    while (status >> word)
        if (word == "VmRSS:") {
            // The number follows its label as the next word and counts units of 1024 bytes:
            // "VmRSS: 2048 kB" gives 2097152.
            long long kilobytes = 0;
            status >> kilobytes;
            return kilobytes * 1024;
        }
    return 0;
}

// Lands of regions of boundaries of spots and letters, as Sprouts positions read.
std::string sproutsLikeKey(std::mt19937_64& random)
{
    // Repeated characters are drawn more often: of the 14, '0' fills three places, '1' and '2' two
    // each, and every letter one.
    static const char spots[] = "0001122abcABCD";
    std::string key;
    const int lands = 1 + static_cast<int>(random() % 3);
    for (int land = 0; land < lands; ++land) {
        if (land > 0)
            key += '+';
        const int regions = 1 + static_cast<int>(random() % 2);
        for (int region = 0; region < regions; ++region) {
            if (region > 0)
                key += '|';
            // About one region in three starts with a group such as "0*2." to "0*10.". Its final
            // dot can be written at once, because at least one boundary follows.
            if (random() % 3 == 0)
                key += "0*" + std::to_string(2 + random() % 9) + ".";
            const int boundaries = 1 + static_cast<int>(random() % 4);
            for (int boundary = 0; boundary < boundaries; ++boundary) {
                if (boundary > 0)
                    key += '.';
                const int length = 1 + static_cast<int>(random() % 5);
                // sizeof counts the terminating zero of the array, so 1 is taken off to keep that
                // byte out of the keys.
                for (int i = 0; i < length; ++i)
                    key += spots[random() % (sizeof spots - 1)];
            }
        }
    }
    return key;
}

// A 5 x 6 Cram board: rows of empty "0" and covered "G" cells, each row closed by "E".
std::string cramLikeKey(std::mt19937_64& random)
{
    std::string key;
    // Every key has the same length, 5 rows of 6 cells and a closing letter, so 35 characters.
    // About 3 cells in 10 are covered.
    for (int row = 0; row < 5; ++row) {
        for (int column = 0; column < 6; ++column)
            key += random() % 10 < 7 ? '0' : 'G';
        key += 'E';
    }
    return key;
}

// The same count, seed and generator give the same list again. Repeated keys are kept, so a base
// filled from the list can hold fewer entries than count.
std::vector<std::string> makeKeys(std::size_t count, std::uint64_t seed, std::string (*make)(std::mt19937_64&))
{
    std::mt19937_64 random(seed);
    std::vector<std::string> keys;
    keys.reserve(count);
    for (std::size_t i = 0; i < count; ++i)
        keys.push_back(make(random));
    return keys;
}

double averageLength(const std::vector<std::string>& keys)
{
    // The sum is a double so that the average keeps its fraction: lengths 3 and 4 give 3.5.
    double total = 0;
    for (const std::string& key : keys)
        total += static_cast<double>(key.size());
    return total / static_cast<double>(keys.size());
}

// Times lookups of every key; returns the number found.
std::size_t timeLookups(BaseRegistry& registry, int pair, const std::vector<std::string>& keys, const char* what)
{
    const Clock::time_point start = Clock::now();
    // The results are added up and printed, which also gives a count to compare between runs.
    std::size_t found = 0;
    for (const std::string& key : keys)
        found += registry.findPosition(key, pair, false);
    const double seconds = secondsSince(start);
    std::printf("  lookups %-8s %9zu found of %zu in %.2f s: %.2f M/s\n", what, found, keys.size(), seconds,
                static_cast<double>(keys.size()) / seconds / 1e6);
    return found;
}

// Fills one base and then uses it for every later step: lookups, key order, writing to a file and
// loading back. The memory figures are taken straight after the inserts, before those steps can
// allocate anything.
void benchBase(const char* title, int mapKind, std::size_t count, std::string (*make)(std::mt19937_64&))
{
    // Both lists are made before the first memory reading, so their strings do not count as growth
    // of the base. The second seed gives other keys, though short ones can occur in both lists and
    // be found by the "random" lookups.
    const std::vector<std::string> keys = makeKeys(count, 1, make);
    const std::vector<std::string> others = makeKeys(count, 2, make);
    std::printf("%s: %zu keys, %.1f bytes long on average\n", title, keys.size(), averageLength(keys));

    BaseRegistry& registry = BaseRegistry::instance();
    const int pair = registry.createBasePair(mapKind, title, title, "[Bench]", -1);
    const long long before = residentBytes();
    Clock::time_point start = Clock::now();
    // The counter wraps from 255 to 0. Byte values therefore run 1, 2, up to 255, then 0, while
    // the texts run from "0-17-W" to "39-17-W" and start over early after 255, which gives 15.
    unsigned char value = 0;
    for (const std::string& key : keys) {
        if (mapKind == PositionMap::PositionSet)
            registry.storePosition(key, pair, false, false);
        else if (mapKind == PositionMap::ByteMap)
            registry.storeByteValue(key, ++value, pair, false, false);
        else
            registry.storeStringValue(key, std::to_string(value++ % 40) + "-17-W", pair, false, false);
    }
    double seconds = secondsSince(start);
    const long long grown = residentBytes() - before;
    // Memory is divided by the distinct entries, but the insert rate by all the keys offered,
    // since a repeated key costs a call too.
    const auto entries = static_cast<double>(registry.baseSize(pair));
    std::printf("  inserts          %9.0f distinct in %.2f s: %.2f M/s\n", entries, seconds,
                static_cast<double>(count) / seconds / 1e6);
    std::printf("  memory           %.1f bytes per entry (resident growth %.1f MB; containers %.1f MB)\n",
                static_cast<double>(grown) / entries, static_cast<double>(grown) / 1e6,
                static_cast<double>(registry.base(pair)->entries.memoryBytes()) / 1e6);

    timeLookups(registry, pair, keys, "present");
    timeLookups(registry, pair, others, "random");

    start = Clock::now();
    // Timed before the file is written, so that the cost printed as building the key order has a
    // line of its own.
    registry.gotoEntry(0, pair);
    std::printf("  key order        built in %.2f s\n", secondsSince(start));
    // The folder and the file in it are deleted when this object goes out of scope at the end of
    // the function, which happens before the child process calls _exit.
    QTemporaryDir folder;
    const QString fileName = folder.filePath("bench.spr");
    start = Clock::now();
    // An empty text means success. After a failure the message is printed and the run goes on.
    const std::string failure = writeBaseFile(fileName, pair);
    if (!failure.empty())
        std::printf("  file not written: %s\n", failure.c_str());
    std::printf("  file             written in %.2f s", secondsSince(start));
    // Emptied first, so that the load inserts into an empty base instead of meeting the keys
    // already stored. The pair number stays in use.
    registry.purgeBase(pair);
    start = Clock::now();
    const LoadOutcome outcome = loadBaseFile(fileName, pair, nullptr);
    std::printf(", %lld entries loaded in %.2f s\n", static_cast<long long>(outcome.entriesRead), secondsSince(start));
    registry.purgeBase(pair);
}

// The same keys in an ordered set of strings, for comparison.
void benchOrderedSet(std::size_t count)
{
    // Same seed, count and generator as the "Sprouts-like set" measure, so the bytes per entry of
    // the two can be compared directly.
    const std::vector<std::string> keys = makeKeys(count, 1, sproutsLikeKey);
    const long long before = residentBytes();
    const Clock::time_point start = Clock::now();
    std::set<std::string> set;
    for (const std::string& key : keys)
        set.insert(key);
    const double seconds = secondsSince(start);
    // Read before the lookup keys are made: their strings would otherwise be counted as memory of
    // the set.
    const long long grown = residentBytes() - before;
    const std::vector<std::string> others = makeKeys(count, 2, sproutsLikeKey);
    const Clock::time_point lookupStart = Clock::now();
    std::size_t found = 0;
    for (const std::string& key : others)
        found += set.contains(key);
    const double lookupSeconds = secondsSince(lookupStart);
    std::printf("std::set of the Sprouts-like keys: %zu distinct, %.2f M inserts/s, %.1f bytes per entry, "
                "%zu found by %.2f M random lookups/s\n",
                set.size(), static_cast<double>(count) / seconds / 1e6,
                static_cast<double>(grown) / static_cast<double>(set.size()), found,
                static_cast<double>(count) / lookupSeconds / 1e6);
}

// Runs a measure in a child process and waits for it.
template <typename Measure>
void inOwnProcess(const Measure& measure)
{
    // Text still in the buffer would be copied into the child by fork and printed twice.
    std::fflush(stdout);
    const pid_t child = fork();
    if (child == 0) {
        measure();
        std::fflush(stdout);
        // Ends the child here, so it does not return into main and run the remaining measures as
        // well. _exit does not flush stdio buffers, hence the flush just before it.
        _exit(0);
    }
    // Waiting keeps the measures one after the other, so they do not compete for processor and
    // memory.
    waitpid(child, nullptr, 0);
}

} // namespace

int main(int argc, char** argv)
{
    const std::size_t count = argc > 1 ? std::strtoull(argv[1], nullptr, 10) : 4000000;
    // The registry is filled in the child only. The parent's copy stays as it was, and the next
    // child starts from that.
    inOwnProcess([&] { benchBase("Sprouts-like set", PositionMap::PositionSet, count, sproutsLikeKey); });
    inOwnProcess([&] { benchBase("Cram-like byte map", PositionMap::ByteMap, count, cramLikeKey); });
    inOwnProcess([&] { benchBase("Sprouts-like text map", PositionMap::TextMap, count, sproutsLikeKey); });
    inOwnProcess([&] { benchOrderedSet(count); });
    return 0;
}
