// What a run remembers having said already, forgotten by Runtime::ResetAll.
#include "engine/OnceFlag.h"

#include <vector>

namespace mw {

namespace {
// Never destroyed: function-local statics register into it from anywhere, at any time.
std::vector<std::function<void()>>& Forgetters() {
    static auto& list = *new std::vector<std::function<void()>>;
    return list;
}
}  // namespace

void RunMemory::OnReset(std::function<void()> forget) { Forgetters().push_back(std::move(forget)); }

void RunMemory::ResetAll() {
    for (auto& forget : Forgetters()) forget();
}

}  // namespace mw
