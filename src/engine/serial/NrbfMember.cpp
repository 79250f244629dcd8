// One named, typed member of a serialised class record.
#include "engine/serial/NrbfMember.h"

#include <utility>

namespace mw {

namespace {

// Builds members whose declared type codes agree with the value they hold. Each factory fixes the
// codes itself and hands them to the one constructor. The string and array factories first pass
// their optional through OrNull, which turns nullopt into monostate while the codes stay as
// declared.
template <typename T>
NrbfMember::Value OrNull(std::optional<T> value) {
    // An empty string or empty vector inside the optional is still a value, so it stays distinct
    // from null.
    if (!value) return std::monostate{};
    return std::move(*value);
}

}  // namespace

NrbfMember::NrbfMember(std::string name, NrbfBinaryType binaryType, NrbfPrimitiveType primitiveType, Value value)
    : name_(std::move(name)), binaryType_(binaryType), primitiveType_(primitiveType), value_(std::move(value)) {}

NrbfMember NrbfMember::Boolean(std::string name, bool value) {
    return {std::move(name), NrbfBinaryType::Primitive, NrbfPrimitiveType::Boolean, value};
}

NrbfMember NrbfMember::Int32(std::string name, int32_t value) {
    return {std::move(name), NrbfBinaryType::Primitive, NrbfPrimitiveType::Int32, value};
}

NrbfMember NrbfMember::Single(std::string name, float value) {
    return {std::move(name), NrbfBinaryType::Primitive, NrbfPrimitiveType::Single, value};
}

NrbfMember NrbfMember::String(std::string name, std::optional<std::string> value) {
    // The element type of a string member is never written; Int32 is only a placeholder.
    return {std::move(name), NrbfBinaryType::String, NrbfPrimitiveType::Int32, OrNull(std::move(value))};
}

NrbfMember NrbfMember::BooleanArray(std::string name, std::optional<std::vector<bool>> value) {
    // The element type is kept even for a null array, so NrbfMemberReader::Find can check the type
    // before it looks at null.
    return {std::move(name), NrbfBinaryType::PrimitiveArray, NrbfPrimitiveType::Boolean, OrNull(std::move(value))};
}

NrbfMember NrbfMember::Int32Array(std::string name, std::optional<std::vector<int32_t>> value) {
    return {std::move(name), NrbfBinaryType::PrimitiveArray, NrbfPrimitiveType::Int32, OrNull(std::move(value))};
}

NrbfMember NrbfMember::SingleArray(std::string name, std::optional<std::vector<float>> value) {
    return {std::move(name), NrbfBinaryType::PrimitiveArray, NrbfPrimitiveType::Single, OrNull(std::move(value))};
}

}  // namespace mw
