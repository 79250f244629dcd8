// Builds a settings file as the standard serializer lays it out, with chosen values.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/serial/NrbfWriter.h"

namespace mw::test {

inline std::vector<uint8_t> SettingsRecord(float bgm, float sfx, bool negative, int32_t language, bool tutorialed) {
    NrbfClassRecord r{"SettingsSaveClass",
                      "Lib",
                      {NrbfMember::Single("bgmVolume", bgm), NrbfMember::Single("sfxVolume", sfx),
                       NrbfMember::Boolean("uiNegative", negative), NrbfMember::Int32("language", language),
                       NrbfMember::Boolean("tutorialed", tutorialed)}};
    return NrbfWriter::Write(r);
}

}  // namespace mw::test
