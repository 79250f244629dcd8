// A serialised object: a class name, the library that declares it and its members in written order.
//
// Contract: plain values owned by whoever holds the record; `Find` returns a pointer into
// `members`, valid until the members change.
#pragma once

#include "engine/serial/NrbfMember.h"

#include <string>
#include <string_view>
#include <vector>

namespace mw {

class NrbfClassRecord {
public:
    std::string className;
    std::string libraryName;
    std::vector<NrbfMember> members;

    // The member with this name, or null; readers look members up by name, not position.
    const NrbfMember* Find(std::string_view name) const;

    bool operator==(const NrbfClassRecord&) const = default;
};

}  // namespace mw
