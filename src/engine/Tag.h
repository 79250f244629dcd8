// An object's tag: one of the few names scene builders give to tell kinds of objects apart.
//
// Contract: a tag reads and compares as the string it was given; each distinct name is kept once
// for the whole program (the names are few and never freed), so an object carries a pointer to it
// rather than a string of its own, and two tags compare by that pointer.
#pragma once

#include <iosfwd>
#include <string>
#include <string_view>

namespace mw {

class Tag {
public:
    Tag() : name_(Untagged()) {}
    Tag(std::string_view name) : name_(&Intern(name)) {}
    Tag(const char* name) : Tag(std::string_view(name)) {}
    Tag(const std::string& name) : Tag(std::string_view(name)) {}
    Tag& operator=(std::string_view name) {
        name_ = &Intern(name);
        return *this;
    }
    Tag& operator=(const char* name) { return *this = std::string_view(name); }
    Tag& operator=(const std::string& name) { return *this = std::string_view(name); }

    // The empty name, without a look-up: for names that may be unset (a sprite name, say).
    static Tag Empty() { return Tag(EmptyName()); }

    const std::string& str() const { return *name_; }
    operator const std::string&() const { return *name_; }

    friend bool operator==(const Tag& a, const Tag& b) { return a.name_ == b.name_; }
    friend bool operator==(const Tag& a, std::string_view b) { return *a.name_ == b; }
    friend bool operator==(const Tag& a, const char* b) { return *a.name_ == b; }
    friend bool operator==(const Tag& a, const std::string& b) { return *a.name_ == b; }

private:
    static const std::string& Intern(std::string_view name);
    static const std::string* Untagged();
    static const std::string* EmptyName();
    explicit Tag(const std::string* interned) : name_(interned) {}
    const std::string* name_;
};

std::ostream& operator<<(std::ostream& out, const Tag& tag);

}  // namespace mw
