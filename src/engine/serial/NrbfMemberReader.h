// Copies the members of a decoded record into typed fields, tolerating null members and odd array lengths.
//
// Contract: it reads a record it does not own, which must outlive it; it only ever writes the
// fields it is given and never throws, so a caller fills its defaults first and then reads over
// them.
#pragma once

#include "engine/serial/NrbfClassRecord.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace mw {

class NrbfMemberReader {
public:
    explicit NrbfMemberReader(const NrbfClassRecord& record) : record_(record) {}

    // Each Read leaves `out` as it is when the member is null. A member that is absent, or there with
    // another type, is an error: the first one is kept in error() and the rest are skipped. Members the
    // caller does not ask for are ignored.
    void Read(std::string_view name, bool& out);
    void Read(std::string_view name, int32_t& out);
    void Read(std::string_view name, float& out);
    void Read(std::string_view name, std::string& out);
    // Arrays are copied over the shorter of the stored and the field's length; the rest keeps its value.
    void Read(std::string_view name, std::span<bool> out);
    void Read(std::string_view name, std::span<int32_t> out);

    bool ok() const { return error_.empty(); }
    const std::string& error() const { return error_; }

private:
    const NrbfMember* Find(std::string_view name, NrbfBinaryType binaryType, NrbfPrimitiveType primitiveType);

    const NrbfClassRecord& record_;
    std::string error_;
};

}  // namespace mw
