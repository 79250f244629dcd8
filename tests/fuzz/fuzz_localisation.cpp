// Feeds arbitrary text to the localisation table reader, for each of the three language columns.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/Log.h"
#include "game/localisation/CSVLoader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    mw::Log::SetQuiet(true);
    mw::CSVLoader loader(std::string(reinterpret_cast<const char*>(data), size));
    for (const char* code : {"en", "jp", "kr"}) (void)loader.GetDictionaryValues(code);
    return 0;
}
