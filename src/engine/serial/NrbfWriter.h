// Writes one class record as a complete binary object stream, byte for byte as the standard writer does.
//
// Contract: pure; the bytes returned belong to the caller. What it writes, NrbfReader reads back to
// an equal record (the save files' round trip).
#pragma once

#include "engine/serial/NrbfClassRecord.h"

#include <cstdint>
#include <vector>

namespace mw {

class NrbfWriter {
public:
    // Ids: root 1, library 2, then each string and non-null array from 3 in member order. Strings are
    // written inline; arrays are referenced and follow the class record in member order.
    static std::vector<uint8_t> Write(const NrbfClassRecord& record);
};

}  // namespace mw
