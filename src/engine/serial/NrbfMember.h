// One named, typed member of a serialised class record: a primitive, a string, a primitive array or null.
//
// Contract: a plain value; a member's type and value always agree (only the factories make
// members), which is what lets the writer trust a record and the reader report any disagreement in
// the bytes as damage.
#pragma once

#include "engine/serial/NrbfTypes.h"

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace mw {

class NrbfMember {
public:
    // Null is held as monostate; only string and array members can be null (pass nullopt).
    using Value = std::variant<std::monostate, bool, int32_t, float, std::string, std::vector<bool>,
                               std::vector<int32_t>, std::vector<float>>;

    // The factories keep the declared type and the value in step, so a writer never meets a mismatch.
    static NrbfMember Boolean(std::string name, bool value);
    static NrbfMember Int32(std::string name, int32_t value);
    static NrbfMember Single(std::string name, float value);
    static NrbfMember String(std::string name, std::optional<std::string> value);
    static NrbfMember BooleanArray(std::string name, std::optional<std::vector<bool>> value);
    static NrbfMember Int32Array(std::string name, std::optional<std::vector<int32_t>> value);
    static NrbfMember SingleArray(std::string name, std::optional<std::vector<float>> value);

    const std::string& name() const { return name_; }
    NrbfBinaryType binaryType() const { return binaryType_; }
    // The primitive or array element type; meaningless for strings.
    NrbfPrimitiveType primitiveType() const { return primitiveType_; }
    const Value& value() const { return value_; }
    bool isNull() const { return std::holds_alternative<std::monostate>(value_); }

    // Typed access: null when the member holds something else.
    const bool* AsBoolean() const { return std::get_if<bool>(&value_); }
    const int32_t* AsInt32() const { return std::get_if<int32_t>(&value_); }
    const float* AsSingle() const { return std::get_if<float>(&value_); }
    const std::string* AsString() const { return std::get_if<std::string>(&value_); }
    const std::vector<bool>* AsBooleanArray() const { return std::get_if<std::vector<bool>>(&value_); }
    const std::vector<int32_t>* AsInt32Array() const { return std::get_if<std::vector<int32_t>>(&value_); }
    const std::vector<float>* AsSingleArray() const { return std::get_if<std::vector<float>>(&value_); }

    bool operator==(const NrbfMember&) const = default;

private:
    NrbfMember(std::string name, NrbfBinaryType binaryType, NrbfPrimitiveType primitiveType, Value value);

    std::string name_;
    NrbfBinaryType binaryType_;
    NrbfPrimitiveType primitiveType_;
    Value value_;
};

}  // namespace mw
