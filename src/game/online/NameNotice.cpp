// The texts that tell a player why a display name cannot go up to the world rankings.
#include "game/online/NameNotice.h"

namespace mw {

namespace {

const char* Suffix(names::Fault fault) {
    switch (fault) {
    case names::Fault::None: return "";
    case names::Fault::Empty: return "empty";
    case names::Fault::TooLong: return "long";
    case names::Fault::BrokenUtf8: return "utf8";
    case names::Fault::Control: return "control";
    case names::Fault::Bar: return "bar";
    case names::Fault::DirectionControl: return "direction";
    case names::Fault::Invisible: return "invisible";
    }
    return "";
}

}  // namespace

std::string NameFaultKey(names::Fault fault) {
    return fault == names::Fault::None ? std::string() : std::string("name_fault_") + Suffix(fault);
}

std::string UploadRefusedKey(names::Fault fault) {
    return fault == names::Fault::None ? std::string("upload_refused")
                                       : std::string("upload_refused_") + Suffix(fault);
}

}  // namespace mw
