// A serialised object with its members.
#include "engine/serial/NrbfClassRecord.h"

namespace mw {

const NrbfMember* NrbfClassRecord::Find(std::string_view name) const {
    for (const auto& m : members)
        if (m.name() == name) return &m;
    return nullptr;
}

}  // namespace mw
