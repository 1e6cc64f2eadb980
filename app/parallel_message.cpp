/*
 * Packs each number as 8 bytes, low byte first, so the format does not depend on the machine's
 * byte order; a short read empties rest, so the fields after it read as zero or empty too.
 */
#include "app/parallel_message.h"

#include <cstring>

void MessageWriter::number(std::uint64_t value)
{
    char bytes[8];
    for (int i = 0; i < 8; ++i)
        bytes[i] = static_cast<char>(value >> (8 * i));
    payload.append(bytes, sizeof bytes);
}

void MessageWriter::text(std::string_view value)
{
    number(value.size());
    payload.append(value);
}

std::uint64_t MessageReader::number()
{
    if (rest.size() < 8) {
        intact = false;
        rest = {};
        return 0;
    }
    std::uint64_t value = 0;
    // The cast to unsigned char keeps a byte such as 0x80 from being sign-extended over the higher
    // bytes.
    for (int i = 0; i < 8; ++i)
        value |= static_cast<std::uint64_t>(static_cast<unsigned char>(rest[i])) << (8 * i);
    rest.remove_prefix(8);
    return value;
}

std::string_view MessageReader::text()
{
    const std::uint64_t size = number();
    if (size > rest.size()) {
        intact = false;
        rest = {};
        return {};
    }
    const std::string_view value = rest.substr(0, size);
    rest.remove_prefix(size);
    return value;
}
