// The player's settings as stored in the settings file.
#include "game/meta/SettingsSaveClass.h"

#include "engine/Log.h"
#include "engine/serial/NrbfMemberReader.h"
#include "engine/serial/NrbfReader.h"
#include "engine/serial/NrbfWriter.h"
#include "game/localisation/Language.h"
#include "game/meta/SaveClass.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>
#include <utility>

namespace mw {

namespace {

// Gives the shortest text that reads back as the same float, such as "1.5". to_chars adds no
// terminator, so the string ends at the returned pointer.
std::string FloatText(float f) {
    char buf[32];
    const auto r = std::to_chars(buf, buf + sizeof buf, f);
    return std::string(buf, r.ptr);
}

// Brings a volume into range and logs only when it changed. Infinities go to the nearer bound.
void ClampVolume(const char* name, float& volume, float fallback) {
    // NaN is tested first because clamp's comparisons are all false for it and would hand it back
    // unchanged.
    float fixed = std::isnan(volume) ? fallback
                                     : std::clamp(volume, SettingsSaveClass::kMinVolume, SettingsSaveClass::kMaxVolume);
    // NaN equals nothing, so it also gets past this line and is logged and replaced.
    if (fixed == volume) return;
    Log::Write(std::string("SettingsSaveClass: ") + name + " " + FloatText(volume) + " out of range, using " +
               FloatText(fixed));
    volume = fixed;
}

}  // namespace

SettingsSaveClass SettingsSaveClass::FirstLaunch(int32_t systemLanguage) {
    SettingsSaveClass s;
    s.bgmVolume = kDefaultBgmVolume;
    s.sfxVolume = kDefaultSfxVolume;
    s.uiNegative = false;
    // An unknown system language becomes 0, so Decode can fall back on this field without checking
    // it again.
    s.language = IsLanguage(systemLanguage) ? systemLanguage : 0;
    s.tutorialed = false;
    return s;
}

std::vector<uint8_t> SettingsSaveClass::Encode(const SettingsSaveClass& s) {
    NrbfClassRecord r;
    r.className = kClassName;
    r.libraryName = SaveClass::kLibraryName;
    // Decode looks the members up by these names, so a renamed one would no longer be found in
    // existing files.
    r.members = {
        NrbfMember::Single("bgmVolume", s.bgmVolume),    NrbfMember::Single("sfxVolume", s.sfxVolume),
        NrbfMember::Boolean("uiNegative", s.uiNegative), NrbfMember::Int32("language", s.language),
        NrbfMember::Boolean("tutorialed", s.tutorialed),
    };
    return NrbfWriter::Write(r);
}

DecodeResult<SettingsSaveClass> SettingsSaveClass::Decode(std::span<const uint8_t> bytes, int32_t systemLanguage) {
    auto read = NrbfReader::ReadClass(bytes, kClassName);
    if (!read) return DecodeResult<SettingsSaveClass>::Damaged(read.reason());
    const NrbfClassRecord& record = read.value();

    // Kept apart from s, because the checks below need the fallback values after the reads have
    // overwritten s.
    const SettingsSaveClass defaults = FirstLaunch(systemLanguage);
    SettingsSaveClass s = defaults;
    NrbfMemberReader in(record);
    in.Read("bgmVolume", s.bgmVolume);
    in.Read("sfxVolume", s.sfxVolume);
    in.Read("uiNegative", s.uiNegative);
    in.Read("language", s.language);
    in.Read("tutorialed", s.tutorialed);
    // One check covers all five reads. A failed read rejects the whole record, while a readable
    // value that is out of range is only replaced below.
    if (!in.ok()) return DecodeResult<SettingsSaveClass>::Damaged(in.error());

    ClampVolume("bgmVolume", s.bgmVolume, defaults.bgmVolume);
    ClampVolume("sfxVolume", s.sfxVolume, defaults.sfxVolume);
    // The language picks a column of the text table.
    if (!IsLanguage(s.language)) {
        Log::Write("SettingsSaveClass: language " + std::to_string(s.language) + " out of range, using " +
                   std::to_string(defaults.language));
        s.language = defaults.language;
    }
    return DecodeResult<SettingsSaveClass>::Ok(std::move(s));
}

}  // namespace mw
