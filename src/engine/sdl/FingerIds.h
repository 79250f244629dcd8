// Gives each finger (and the mouse) the smallest free number while it is down, as phones do.
//
// Contract: a plain value owned by its backend. A number is handed to at most one finger at a time
// and is free again once that finger is released, so the game sees fingers 0 and 1 as the two
// thumbs whatever the device calls them.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <utility>

namespace mw {

class FingerIds {
public:
    // A device and a finger on it.
    using Key = std::pair<int64_t, int64_t>;

    // The number of a finger going down (or already down).
    int64_t Acquire(Key key) {
        auto it = ids_.find(key);
        if (it != ids_.end()) return it->second;
        int64_t id = 0;
        while (used_.count(id)) ++id;
        used_.insert(id);
        ids_[key] = id;
        return id;
    }
    // The number of a finger that is down, or -1.
    int64_t Find(Key key) const {
        auto it = ids_.find(key);
        return it == ids_.end() ? -1 : it->second;
    }
    // The finger is lifted; returns its number, or -1 if it was not down.
    int64_t Release(Key key) {
        auto it = ids_.find(key);
        if (it == ids_.end()) return -1;
        int64_t id = it->second;
        used_.erase(id);
        ids_.erase(it);
        return id;
    }
    // The finger stays down under another key (its number is kept): a mouse end pinned in place.
    bool Rekey(Key from, Key to) {
        auto it = ids_.find(from);
        if (it == ids_.end() || ids_.count(to)) return false;
        ids_[to] = it->second;
        ids_.erase(it);
        return true;
    }
    const std::map<Key, int64_t>& down() const { return ids_; }
    void Clear() {
        ids_.clear();
        used_.clear();
    }

private:
    std::map<Key, int64_t> ids_;  // key -> number
    std::set<int64_t> used_;
};

}  // namespace mw
