// The type codes of the binary object stream that our save files use.
//
// Contract: the numbers are the stream format's own and are written to the save files: never
// renumber them. A code not listed here is damage to the reader, never a crash.
#pragma once

#include <cstdint>

namespace mw {

enum class NrbfRecordType : uint8_t {
    SerializedStreamHeader = 0,
    ClassWithMembersAndTypes = 5,
    BinaryObjectString = 6,
    MemberReference = 9,
    ObjectNull = 10,
    MessageEnd = 11,
    BinaryLibrary = 12,
    ArraySinglePrimitive = 15,
};

enum class NrbfBinaryType : uint8_t {
    Primitive = 0,
    String = 1,
    PrimitiveArray = 7,
};

// Only the primitive kinds our records hold; the reader rejects every other code.
enum class NrbfPrimitiveType : uint8_t {
    Boolean = 1,
    Int32 = 8,
    Single = 11,
};

}  // namespace mw
