#include "engine/Tag.h"

#include <mutex>
#include <ostream>
#include <unordered_set>

namespace mw {

const std::string& Tag::Intern(std::string_view name) {
    // Nodes of an unordered_set never move, so the names' addresses hold for the program's life.
    static std::mutex lock;
    static auto* names = new std::unordered_set<std::string>();
    std::lock_guard<std::mutex> hold(lock);
    return *names->emplace(name).first;
}

const std::string* Tag::Untagged() {
    static const std::string* untagged = &Intern("Untagged");
    return untagged;
}

const std::string* Tag::EmptyName() {
    static const std::string* empty = &Intern("");
    return empty;
}

std::ostream& operator<<(std::ostream& out, const Tag& tag) { return out << tag.str(); }

}  // namespace mw
