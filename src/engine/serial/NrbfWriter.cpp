// Writes one class record as a binary object stream.
#include "engine/serial/NrbfWriter.h"

#include "engine/serial/ByteWriter.h"

#include <type_traits>

namespace mw {

namespace {

// The header names this id as the root and the class record carries it, so the two uses must stay
// equal.
constexpr int32_t kRootId = 1;
constexpr int32_t kLibraryId = 2;

void WriteRecordType(ByteWriter& w, NrbfRecordType type) { w.WriteByte(static_cast<uint8_t>(type)); }

void WriteElement(ByteWriter& w, bool v) { w.WriteByte(v ? 1 : 0); }
void WriteElement(ByteWriter& w, int32_t v) { w.WriteInt32(v); }
void WriteElement(ByteWriter& w, float v) { w.WriteSingle(v); }

// The variant holds one alternative, so at most one branch writes; a string or array value would
// write no bytes here.
void WritePrimitive(ByteWriter& w, const NrbfMember::Value& value) {
    if (const auto* b = std::get_if<bool>(&value)) WriteElement(w, *b);
    if (const auto* i = std::get_if<int32_t>(&value)) WriteElement(w, *i);
    if (const auto* f = std::get_if<float>(&value)) WriteElement(w, *f);
}

// The element count and the primitive type code come before the packed elements, which carry no
// codes of their own.
void WriteArray(ByteWriter& w, int32_t id, const NrbfMember& member) {
    WriteRecordType(w, NrbfRecordType::ArraySinglePrimitive);
    w.WriteInt32(id);
    std::visit(
        [&](const auto& v) {
            using T = std::decay_t<decltype(v)>;
            // The other alternatives drop this branch at compile time, since size() and value_type
            // do not exist for all of them.
            if constexpr (std::is_same_v<T, std::vector<bool>> || std::is_same_v<T, std::vector<int32_t>> ||
                          std::is_same_v<T, std::vector<float>>) {
                w.WriteInt32(static_cast<int32_t>(v.size()));
                w.WriteByte(static_cast<uint8_t>(member.primitiveType()));
                // Iterating a vector<bool> yields a proxy, so the cast to value_type picks the
                // bool overload of WriteElement.
                for (const auto e : v) WriteElement(w, static_cast<typename T::value_type>(e));
            }
        },
        member.value());
}

}  // namespace

std::vector<uint8_t> NrbfWriter::Write(const NrbfClassRecord& record) {
    ByteWriter w;

    WriteRecordType(w, NrbfRecordType::SerializedStreamHeader);
    w.WriteInt32(kRootId);
    w.WriteInt32(-1);  // header id
    w.WriteInt32(1);   // major version
    w.WriteInt32(0);   // minor version

    // The library record introduces the id that closes the class record's metadata below.
    WriteRecordType(w, NrbfRecordType::BinaryLibrary);
    w.WriteInt32(kLibraryId);
    w.WriteLengthPrefixedString(record.libraryName);

    WriteRecordType(w, NrbfRecordType::ClassWithMembersAndTypes);
    w.WriteInt32(kRootId);
    w.WriteLengthPrefixedString(record.className);
    w.WriteInt32(static_cast<int32_t>(record.members.size()));
    // Names, binary types and primitive types go out as three separate runs, each in member order;
    // a string member adds nothing to the third.
    for (const auto& m : record.members) w.WriteLengthPrefixedString(m.name());
    for (const auto& m : record.members) w.WriteByte(static_cast<uint8_t>(m.binaryType()));
    for (const auto& m : record.members)
        if (m.binaryType() != NrbfBinaryType::String) w.WriteByte(static_cast<uint8_t>(m.primitiveType()));
    w.WriteInt32(kLibraryId);

    // With members int, string, array, string, the string records take ids 3 and 5, and the array
    // takes 4 although its record comes last.
    int32_t nextId = kLibraryId + 1;
    struct Deferred {
        int32_t id;
        // Points into record.members, which stays unchanged for the whole call.
        const NrbfMember* member;
    };
    std::vector<Deferred> arrays;
    for (const auto& m : record.members) {
        if (m.binaryType() == NrbfBinaryType::Primitive) {
            // A primitive is written as its bare value, because its type already stands in the
            // metadata.
            WritePrimitive(w, m.value());
        } else if (m.isNull()) {
            WriteRecordType(w, NrbfRecordType::ObjectNull);
        } else if (const auto* s = m.AsString()) {
            WriteRecordType(w, NrbfRecordType::BinaryObjectString);
            w.WriteInt32(nextId++);
            w.WriteLengthPrefixedString(*s);
        } else {
            WriteRecordType(w, NrbfRecordType::MemberReference);
            w.WriteInt32(nextId);
            arrays.push_back({nextId++, &m});
        }
    }
    for (const auto& a : arrays) WriteArray(w, a.id, *a.member);

    WriteRecordType(w, NrbfRecordType::MessageEnd);
    return w.Take();
}

}  // namespace mw
