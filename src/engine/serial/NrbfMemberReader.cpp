// Copies the members of a decoded record into typed fields.
#include "engine/serial/NrbfMemberReader.h"

#include <algorithm>

namespace mw {

namespace {

template <typename Stored, typename Field>
void CopyShorter(const Stored& stored, std::span<Field> out) {
    const size_t n = std::min(stored.size(), out.size());
    for (size_t i = 0; i < n; ++i) out[i] = stored[i];
}

}  // namespace

const NrbfMember* NrbfMemberReader::Find(std::string_view name, NrbfBinaryType binaryType,
                                         NrbfPrimitiveType primitiveType) {
    if (!ok()) return nullptr;
    const NrbfMember* m = record_.Find(name);
    if (!m) {
        // The standard serializer refuses a record without one of its members, and so do we: a flipped
        // bit in a name must not load as a default and be saved over the player's value.
        error_ = std::string(record_.className) + " lacks member '" + std::string(name) + "'";
        return nullptr;
    }
    const bool typed =
        m->binaryType() == binaryType && (binaryType == NrbfBinaryType::String || m->primitiveType() == primitiveType);
    if (!typed) {
        error_ = "member '" + std::string(name) + "' of " + record_.className + " has an unexpected type";
        return nullptr;
    }
    return m->isNull() ? nullptr : m;
}

void NrbfMemberReader::Read(std::string_view name, bool& out) {
    if (const auto* m = Find(name, NrbfBinaryType::Primitive, NrbfPrimitiveType::Boolean)) out = *m->AsBoolean();
}

void NrbfMemberReader::Read(std::string_view name, int32_t& out) {
    if (const auto* m = Find(name, NrbfBinaryType::Primitive, NrbfPrimitiveType::Int32)) out = *m->AsInt32();
}

void NrbfMemberReader::Read(std::string_view name, float& out) {
    if (const auto* m = Find(name, NrbfBinaryType::Primitive, NrbfPrimitiveType::Single)) out = *m->AsSingle();
}

void NrbfMemberReader::Read(std::string_view name, std::string& out) {
    if (const auto* m = Find(name, NrbfBinaryType::String, NrbfPrimitiveType::Int32)) out = *m->AsString();
}

void NrbfMemberReader::Read(std::string_view name, std::span<bool> out) {
    if (const auto* m = Find(name, NrbfBinaryType::PrimitiveArray, NrbfPrimitiveType::Boolean))
        CopyShorter(*m->AsBooleanArray(), out);
}

void NrbfMemberReader::Read(std::string_view name, std::span<int32_t> out) {
    if (const auto* m = Find(name, NrbfBinaryType::PrimitiveArray, NrbfPrimitiveType::Int32))
        CopyShorter(*m->AsInt32Array(), out);
}

}  // namespace mw
