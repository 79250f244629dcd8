// Reads one flat class record from a binary object stream, treating the bytes as untrusted.
//
// Contract: pure and bounded by the bytes it is given: every claimed count is checked against the
// bytes left before anything is reserved, and it keeps nothing. The record it returns owns copies
// of everything it read.
#pragma once

#include "engine/serial/DecodeResult.h"
#include "engine/serial/NrbfClassRecord.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace mw {

class NrbfReader {
public:
    // Accepts a header, libraries, one class record whose members are Boolean, Int32 or Single
    // primitives, strings or arrays of those primitives, string and array records, and the message end.
    // Everything else, every count that overruns the bytes and every reference that does not resolve is
    // reported as damaged; this never throws. References are resolved by id, and the root is the class
    // record the header names. Bytes after the message end are ignored.
    static DecodeResult<NrbfClassRecord> Read(std::span<const uint8_t> bytes);
    // Read, and damaged as well when the record is not of the named class.
    static DecodeResult<NrbfClassRecord> ReadClass(std::span<const uint8_t> bytes, std::string_view className);

    // A name read from a file, made safe for a log line: printable ASCII only, at most 40 characters.
    static std::string Printable(std::string_view text);
};

}  // namespace mw
