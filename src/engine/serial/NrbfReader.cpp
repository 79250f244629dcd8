// Reads one flat class record from a binary object stream.
#include "engine/serial/NrbfReader.h"

#include "engine/serial/ByteReader.h"

#include <exception>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace mw {

namespace {

// Turns a byte stream into one class record in two stages. StreamParser::Run reads the header,
// then reads records up to the message end, filing libraries, strings and arrays by id and the
// class's members as declarations with matching slots. Finish then resolves the slots into
// members, which has to wait because a slot may refer to an object that comes later in the stream.
// Each step returns false after storing a reason in error_, and Run turns that reason into a
// damaged result. NrbfReader::Read wraps the parser, and NrbfReader::ReadClass adds a check of the
// class name.
bool IsSupportedPrimitive(uint8_t code) {
    return code == static_cast<uint8_t>(NrbfPrimitiveType::Boolean) ||
           code == static_cast<uint8_t>(NrbfPrimitiveType::Int32) ||
           code == static_cast<uint8_t>(NrbfPrimitiveType::Single);
}

// Bytes one element takes in the stream. It is used as a divisor when array lengths are checked,
// so it must not be zero.
size_t PrimitiveSize(NrbfPrimitiveType type) { return type == NrbfPrimitiveType::Boolean ? 1 : 4; }

// Names come from the stream, so they pass through Printable before they enter an error message.
std::string Quote(const std::string& s) { return "'" + NrbfReader::Printable(s) + "'"; }

// Holds the state of a single parse. Ids, declarations and the copy budget build up in the fields
// and are not reset, so each stream needs its own instance.
class StreamParser {
public:
    // A stream of 1000 bytes gets a budget of 2000 + 65536 = 67536 bytes of copies.
    explicit StreamParser(std::span<const uint8_t> bytes)
        : in_(bytes), copyBudget_(2 * bytes.size() + kCopySlack) {}

    DecodeResult<NrbfClassRecord> Run() {
        NrbfClassRecord record;
        // The order matters: && stops at the first failure, so error_ keeps that reason and Finish
        // runs only on a fully read stream.
        if (ReadHeader() && ReadRecords() && Finish(record))
            return DecodeResult<NrbfClassRecord>::Ok(std::move(record));
        return DecodeResult<NrbfClassRecord>::Damaged(error_);
    }

private:
    // The records of this game have a few dozen members at most; a claimed count above this is damage,
    // so memory for member tables never grows far beyond what the file's bytes back.
    static constexpr int32_t kMaxMembers = 1024;
    // Members that refer to an already-referenced string or array get a copy of it; the copies together
    // may not exceed twice the file's size (plus a little for small shared strings), so a file whose
    // members all point at one big array cannot make the record grow with the square of its size.
    static constexpr size_t kCopySlack = 64 * 1024;

    // Filled in stages by ReadClass: the name first, then the binary type, then the primitive
    // type. A string member keeps the default primitive type, which is not consulted for it.
    struct MemberDecl {
        std::string name;
        NrbfBinaryType binaryType = NrbfBinaryType::Primitive;
        NrbfPrimitiveType primitiveType = NrbfPrimitiveType::Int32;
    };
    // What stood in a member's slot: a primitive, null, or the id of a string or array record.
    struct Slot {
        NrbfMember::Value primitive;
        bool isNull = false;
        // Set for a reference and for a string or array written in place, so Finish treats both
        // the same way.
        int32_t ref = 0;
    };

    // The offset is where the cursor stands after the last successful read. A wrong first record
    // type is therefore reported at offset 1, just past the byte itself.
    bool Fail(const std::string& what) {
        error_ = what + " (offset " + std::to_string(in_.offset()) + ")";
        return false;
    }
    bool Truncated(const std::string& what) { return Fail("stream ends inside " + what); }

    bool ReadText(std::string& out, const std::string& what) {
        // A failed string read does not say why it failed. This copy of the cursor, taken before
        // the read, lets the length be read again to tell a bad prefix from a length that is too
        // large.
        ByteReader probe = in_;
        if (in_.ReadLengthPrefixedString(out)) return true;
        uint32_t length = 0;
        if (!probe.Read7BitLength(length)) return Fail("bad or cut length prefix of " + what);
        return Fail(what + " length " + std::to_string(length) + " exceeds the bytes left");
    }

    bool ReadHeader() {
        uint8_t type = 0;
        if (!in_.ReadByte(type)) return Truncated("the header");
        if (type != static_cast<uint8_t>(NrbfRecordType::SerializedStreamHeader))
            return Fail("not a serialised stream: first record type " + std::to_string(type));
        int32_t headerId = 0, major = 0, minor = 0;
        // The root id is kept for Finish to compare with the class id. The header id is read only
        // to step over it.
        if (!in_.ReadInt32(rootId_) || !in_.ReadInt32(headerId) || !in_.ReadInt32(major) || !in_.ReadInt32(minor))
            return Truncated("the header");
        if (major != 1 || minor != 0)
            return Fail("unsupported stream version " + std::to_string(major) + "." + std::to_string(minor));
        return true;
    }

    bool ReadRecords() {
        // Each turn consumes at least the type byte, so the loop ends at the message end, at a
        // failure or when the bytes run out.
        for (;;) {
            uint8_t type = 0;
            if (!in_.ReadByte(type)) return Fail("stream ends before the message end record");
            switch (static_cast<NrbfRecordType>(type)) {
            case NrbfRecordType::MessageEnd:
                return true;
            case NrbfRecordType::BinaryLibrary:
                if (!ReadLibrary()) return false;
                break;
            case NrbfRecordType::ClassWithMembersAndTypes:
                if (!ReadClass()) return false;
                break;
            case NrbfRecordType::BinaryObjectString: {
                // The id is not needed here: the record is already filed in objects_, where a
                // member reference can find it.
                int32_t id = 0;
                if (!ReadStringRecord(id)) return false;
                break;
            }
            case NrbfRecordType::ArraySinglePrimitive: {
                int32_t id = 0;
                if (!ReadArrayRecord(id)) return false;
                break;
            }
            default:
                return Fail("unexpected record type " + std::to_string(type));
            }
        }
    }

    bool ReadLibrary() {
        int32_t id = 0;
        std::string name;
        if (!in_.ReadInt32(id)) return Truncated("a library record");
        if (!ReadText(name, "a library name")) return false;
        // emplace keeps the first entry when the id is taken and reports that through second.
        // Library ids have their own map, so one may equal an object id without a clash.
        if (!libraries_.emplace(id, std::move(name)).second)
            return Fail("library id " + std::to_string(id) + " defined twice");
        return true;
    }

    // The class, strings and arrays share one set of ids. A repeated id would leave it unclear
    // which object a reference means.
    bool ClaimId(int32_t id) {
        if (ids_.insert(id).second) return true;
        return Fail("object id " + std::to_string(id) + " used twice");
    }

    bool ReadClass() {
        if (haveClass_) return Fail("a second class record (only one flat record is supported)");
        // Later fields such as decls_ and slots_ hold a single class, so a second class record
        // must be refused before it adds to them.
        haveClass_ = true;
        int32_t count = 0;
        if (!in_.ReadInt32(classId_)) return Truncated("a class record");
        if (!ClaimId(classId_)) return false;
        if (!ReadText(className_, "a class name")) return false;
        if (!in_.ReadInt32(count)) return Truncated("a class record");
        // Each member takes at least a one-byte name prefix and a binary type byte.
        if (count < 0 || static_cast<size_t>(count) > in_.remaining() / 2)
            return Fail("member count " + std::to_string(count) + " does not fit in the bytes left");
        // This limit is separate from the fit check: with 20000 bytes left, a count of 5000 passes
        // that one and is stopped here.
        if (count > kMaxMembers)
            return Fail("member count " + std::to_string(count) + " is more than a record can have");
        // Grown as the names are read, never reserved for the claimed count up front.
        std::set<std::string> names;
        // The stream holds the names, binary types and primitive types as three separate runs,
        // hence three loops. For a Boolean, a string and an Int32 array that is three names, three
        // binary type bytes and two primitive type bytes.
        for (int32_t i = 0; i < count; ++i) {
            MemberDecl d;
            if (!ReadText(d.name, "a member name")) return false;
            if (!names.insert(d.name).second) return Fail("member " + Quote(d.name) + " declared twice");
            decls_.push_back(std::move(d));
        }
        for (auto& d : decls_) {
            uint8_t bt = 0;
            if (!in_.ReadByte(bt)) return Truncated("the member types");
            if (bt != static_cast<uint8_t>(NrbfBinaryType::Primitive) &&
                bt != static_cast<uint8_t>(NrbfBinaryType::String) &&
                bt != static_cast<uint8_t>(NrbfBinaryType::PrimitiveArray))
                return Fail("member " + Quote(d.name) + " has unsupported binary type " + std::to_string(bt));
            d.binaryType = static_cast<NrbfBinaryType>(bt);
        }
        for (auto& d : decls_) {
            // A string has no byte in this run. Reading one for it would shift everything that
            // follows.
            if (d.binaryType == NrbfBinaryType::String) continue;
            uint8_t pt = 0;
            if (!in_.ReadByte(pt)) return Truncated("the member type information");
            if (!IsSupportedPrimitive(pt))
                return Fail("member " + Quote(d.name) + " has unsupported primitive type " + std::to_string(pt));
            d.primitiveType = static_cast<NrbfPrimitiveType>(pt);
        }
        int32_t libraryId = 0;
        if (!in_.ReadInt32(libraryId)) return Truncated("a class record");
        // The library is looked up at once, so its record must come before the class record.
        const auto lib = libraries_.find(libraryId);
        if (lib == libraries_.end()) return Fail("class record names undefined library " + std::to_string(libraryId));
        libraryName_ = lib->second;

        // slots_ and decls_ share their indexes. The values follow in declared order, and Finish
        // pairs them by position.
        slots_.resize(decls_.size());
        for (size_t i = 0; i < decls_.size(); ++i)
            if (!ReadSlot(decls_[i], slots_[i])) return false;
        return true;
    }

    // Returns false without setting error_ when the bytes run out. The callers add the message,
    // since they know what was being read.
    bool ReadPrimitive(NrbfPrimitiveType type, NrbfMember::Value& out) {
        switch (type) {
        case NrbfPrimitiveType::Boolean: {
            uint8_t b = 0;
            if (!in_.ReadByte(b)) return false;
            // Any byte other than zero counts as true, so 2 reads as true.
            out = b != 0;
            return true;
        }
        case NrbfPrimitiveType::Int32: {
            int32_t v = 0;
            if (!in_.ReadInt32(v)) return false;
            out = v;
            return true;
        }
        case NrbfPrimitiveType::Single: {
            float v = 0;
            if (!in_.ReadSingle(v)) return false;
            out = v;
            return true;
        }
        }
        return false;
    }

    // A primitive's value stands bare in the slot, while strings and arrays start with a record
    // type byte. Whether the record suits the declared type is not checked here: an array in a
    // string member is read in full and then refused by TakeRef.
    bool ReadSlot(const MemberDecl& d, Slot& slot) {
        if (d.binaryType == NrbfBinaryType::Primitive) {
            if (!ReadPrimitive(d.primitiveType, slot.primitive))
                return Truncated("the value of member " + Quote(d.name));
            return true;
        }
        uint8_t type = 0;
        if (!in_.ReadByte(type)) return Truncated("the value of member " + Quote(d.name));
        switch (static_cast<NrbfRecordType>(type)) {
        case NrbfRecordType::ObjectNull:
            slot.isNull = true;
            return true;
        case NrbfRecordType::MemberReference:
            // Only the id is stored, because the object it names may not have been read yet.
            if (!in_.ReadInt32(slot.ref)) return Truncated("a member reference");
            return true;
        case NrbfRecordType::BinaryObjectString:
            // A string written in place is also filed under its id, so other members can refer to
            // it.
            return ReadStringRecord(slot.ref);
        case NrbfRecordType::ArraySinglePrimitive:
            return ReadArrayRecord(slot.ref);
        default:
            return Fail("member " + Quote(d.name) + " holds unexpected record type " + std::to_string(type));
        }
    }

    bool ReadStringRecord(int32_t& id) {
        std::string value;
        if (!in_.ReadInt32(id)) return Truncated("a string record");
        if (!ReadText(value, "a string value")) return false;
        // The id is claimed before the value is stored, because emplace on a used id would
        // silently keep the older object.
        if (!ClaimId(id)) return false;
        objects_.emplace(id, std::move(value));
        return true;
    }

    template <typename T>
    bool ReadElements(int32_t length, NrbfPrimitiveType type, NrbfMember::Value& out) {
        // The length was checked against the bytes left, so this reserves no more than the file holds.
        std::vector<T> elements;
        elements.reserve(static_cast<size_t>(length));
        for (int32_t i = 0; i < length; ++i) {
            NrbfMember::Value e;
            if (!ReadPrimitive(type, e)) return Truncated("an array");
            // std::get needs T to be the type that ReadPrimitive stores for this primitive type.
            // The switch in ReadArrayRecord keeps the two paired.
            elements.push_back(std::get<T>(e));
        }
        out = std::move(elements);
        return true;
    }

    bool ReadArrayRecord(int32_t& id) {
        int32_t length = 0;
        uint8_t pt = 0;
        if (!in_.ReadInt32(id) || !in_.ReadInt32(length) || !in_.ReadByte(pt)) return Truncated("an array record");
        if (!IsSupportedPrimitive(pt)) return Fail("array of unsupported primitive type " + std::to_string(pt));
        const auto type = static_cast<NrbfPrimitiveType>(pt);
        // Dividing the bytes left avoids the overflow that multiplying the length could cause.
        // With 10 bytes left, an Int32 array may have at most 10 / 4 = 2 elements.
        if (length < 0 || static_cast<size_t>(length) > in_.remaining() / PrimitiveSize(type))
            return Fail("array length " + std::to_string(length) + " does not fit in the bytes left");
        NrbfMember::Value value;
        bool ok = false;
        switch (type) {
        case NrbfPrimitiveType::Boolean:
            ok = ReadElements<bool>(length, type, value);
            break;
        case NrbfPrimitiveType::Int32:
            ok = ReadElements<int32_t>(length, type, value);
            break;
        case NrbfPrimitiveType::Single:
            ok = ReadElements<float>(length, type, value);
            break;
        }
        // When the elements failed, the id is not claimed, so the reason already in error_ is not
        // replaced.
        if (!ok || !ClaimId(id)) return false;
        objects_.emplace(id, std::move(value));
        return true;
    }

    // Used by Finish and its helpers. The cursor is past the message end by then, so an offset
    // would not point at the cause.
    bool FailLate(const std::string& what) {
        error_ = what;
        return false;
    }

    // Gives the value a slot stands for. A null slot succeeds and leaves out empty, which the
    // factory then turns into a null member.
    template <typename T>
    bool TakeRef(const MemberDecl& d, const Slot& slot, std::optional<T>& out) {
        if (slot.isNull) return true;
        const auto it = objects_.find(slot.ref);
        if (it == objects_.end())
            return FailLate("member " + Quote(d.name) + " refers to object " + std::to_string(slot.ref) +
                            ", which is no string or array of the stream");
        // The stored type must match exactly: a Single array member that refers to an Int32 array
        // is refused, not converted.
        const T* v = std::get_if<T>(&it->second);
        if (!v)
            return FailLate("member " + Quote(d.name) + " refers to object " + std::to_string(slot.ref) +
                            " of the wrong kind");
        const size_t cost = PayloadBytes(*v);
        // Compared before subtracting, since the budget is unsigned and would wrap round to a huge
        // value.
        if (cost > copyBudget_)
            return FailLate("member " + Quote(d.name) + " refers to object " + std::to_string(slot.ref) +
                            ", shared so often that the record would outgrow its file");
        copyBudget_ -= cost;
        // Copied and not moved, because another slot may refer to the same object.
        out = *v;
        return true;
    }

    // The added one gives even an empty value a cost.
    static size_t PayloadBytes(const std::string& s) { return s.size() + 1; }
    // Counts eight elements to a byte, so 1000 Booleans cost 1000 / 8 + 1 = 126.
    static size_t PayloadBytes(const std::vector<bool>& v) { return v.size() / 8 + 1; }
    template <typename T>
    static size_t PayloadBytes(const std::vector<T>& v) {
        return v.size() * sizeof(T) + 1;
    }

    // The factory's parameter type must agree with T, so pairing a factory with the wrong element
    // type does not compile.
    template <typename T>
    bool AddRefMember(NrbfClassRecord& record, const MemberDecl& d, const Slot& slot,
                      NrbfMember (*make)(std::string, std::optional<T>)) {
        std::optional<T> value;
        if (!TakeRef(d, slot, value)) return false;
        record.members.push_back(make(d.name, std::move(value)));
        return true;
    }

    bool Finish(NrbfClassRecord& record) {
        // This has to come before the id comparison: both ids start at 0, so a header with root id
        // 0 and no class would otherwise match.
        if (!haveClass_) return FailLate("no class record before the message end");
        if (classId_ != rootId_)
            return FailLate("the header names root object " + std::to_string(rootId_) +
                            ", which is not the class record");
        record.className = className_;
        record.libraryName = libraryName_;
        record.members.reserve(decls_.size());
        for (size_t i = 0; i < decls_.size(); ++i) {
            const auto& d = decls_[i];
            const auto& slot = slots_[i];
            bool ok = true;
            // ReadPrimitive left one of the three types in the slot, so just one of these tests
            // adds a member.
            if (d.binaryType == NrbfBinaryType::Primitive) {
                if (const auto* b = std::get_if<bool>(&slot.primitive))
                    record.members.push_back(NrbfMember::Boolean(d.name, *b));
                if (const auto* v = std::get_if<int32_t>(&slot.primitive))
                    record.members.push_back(NrbfMember::Int32(d.name, *v));
                if (const auto* f = std::get_if<float>(&slot.primitive))
                    record.members.push_back(NrbfMember::Single(d.name, *f));
            } else if (d.binaryType == NrbfBinaryType::String) {
                ok = AddRefMember<std::string>(record, d, slot, &NrbfMember::String);
            } else if (d.primitiveType == NrbfPrimitiveType::Boolean) {
                ok = AddRefMember<std::vector<bool>>(record, d, slot, &NrbfMember::BooleanArray);
            } else if (d.primitiveType == NrbfPrimitiveType::Int32) {
                ok = AddRefMember<std::vector<int32_t>>(record, d, slot, &NrbfMember::Int32Array);
            } else {
                // Only Single is left here, because ReadClass let through no other primitive
                // types.
                ok = AddRefMember<std::vector<float>>(record, d, slot, &NrbfMember::SingleArray);
            }
            if (!ok) return false;
        }
        return true;
    }

    ByteReader in_;
    std::string error_;
    int32_t rootId_ = 0;
    bool haveClass_ = false;
    int32_t classId_ = 0;
    std::string className_;
    std::string libraryName_;
    std::vector<MemberDecl> decls_;
    std::vector<Slot> slots_;
    std::map<int32_t, std::string> libraries_;
    // Holds the class id too, which objects_ does not, so a member that refers to the class itself
    // fails to resolve.
    std::set<int32_t> ids_;
    std::map<int32_t, NrbfMember::Value> objects_;  // strings and arrays by object id
    size_t copyBudget_;
};

}  // namespace

// The whole stream is parsed before the name is compared, so a damaged stream keeps its own
// reason. The name must match exactly.
DecodeResult<NrbfClassRecord> NrbfReader::ReadClass(std::span<const uint8_t> bytes, std::string_view className) {
    auto read = Read(bytes);
    if (read && read.value().className != className)
        return DecodeResult<NrbfClassRecord>::Damaged("holds class '" + Printable(read.value().className) + "', not " +
                                                      std::string(className));
    return read;
}

std::string NrbfReader::Printable(std::string_view text) {
    constexpr size_t kMax = 40;
    std::string out;
    // Works on bytes, not characters: a two-byte UTF-8 letter becomes two question marks. A text
    // of 41 bytes gives 40 characters followed by the dots.
    for (const char c : text.substr(0, kMax)) out.push_back(c >= 0x20 && c < 0x7F ? c : '?');
    if (text.size() > kMax) out += "...";
    return out;
}

DecodeResult<NrbfClassRecord> NrbfReader::Read(std::span<const uint8_t> bytes) {
    try {
        return StreamParser(bytes).Run();
    } catch (const std::exception& e) {
        // Every size is checked before allocation, so this is only a machine out of memory.
        return DecodeResult<NrbfClassRecord>::Damaged(std::string("stream could not be read: ") + e.what());
    }
}

}  // namespace mw
