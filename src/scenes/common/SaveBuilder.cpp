// Adds the two save managers to the menu scene, each on its own root object that outlives the scene.
#include "scenes/common/SaveBuilder.h"

#include "engine/Object.h"
#include "engine/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/ControlHint.h"
#include "game/meta/SaveData.h"
#include "game/meta/SaveNotice.h"
#include "game/meta/ScreenshotNotice.h"
#include "scenes/common/BuildHelpers.h"
#include "game/meta/SettingsSaveData.h"

#include <string>

namespace mw {

// A band at the top of a canvas above every scene's, hidden until saving fails.
namespace {

// A band of text on a canvas of its own above every scene's: the save notice and the mouse hint.
struct Band {
    Object* band;
    Text* text;
};
Band OverlayBand(const std::string& name, int sortOrder, Vec2 anchor, Vec2 pos, Vec2 size, Color fill,
                 float fontSize) {
    Canvas& canvas = Canvas::Create(name + "Canvas", {1080, 2160}, 0);
    canvas.sortOrder = sortOrder;
    RectTransform& band = build::Rect(name + "Band", &canvas.object(), anchor, anchor, pos, size);
    build::AddImage(band, "", fill);
    RectTransform& line = build::Stretch(name + "Text", &band.object(), {-40, -20});
    Text& text = line.object().Add<Text>();
    text.fontSize = fontSize;
    return {&band.object(), &text};
}

}  // namespace

// A notice band near the top: hidden until its component shows it.
template <class Notice>
Notice& NoticeBand(const std::string& name, float y, float height, Color fill, Color textColor) {
    const Band b = OverlayBand(name, 1000, {0.5f, 1.f}, {0, y}, {1000, height}, fill, 32);
    b.text->color = textColor;
    Notice& notice = b.band->transform.parent()->object().Add<Notice>();
    notice.band = b.band;
    notice.message = b.text;
    b.band->SetActive(false);
    return notice;
}

SaveNotice& BuildSaveNotice() {
    return NoticeBand<SaveNotice>("SaveNotice", -20, 150, Color{0.08f, 0.04f, 0.06f, 0.94f}, Color{1.f, 0.85f, 0.5f, 1.f});
}

// Under the save notice's place, so both can show.
void BuildScreenshotNotice() {
    NoticeBand<ScreenshotNotice>("ScreenshotNotice", -190, 130, Color{0.04f, 0.08f, 0.06f, 0.94f},
                                 Color{0.7f, 1.f, 0.8f, 1.f});
}

void BuildControlHint() {
    const Band b = OverlayBand("ControlHint", 900, {0.5f, 0.f}, {0, 260}, {1040, 120},
                               Color{0.05f, 0.07f, 0.14f, 0.9f}, 28);
    ControlHint& hint = b.band->transform.parent()->object().Add<ControlHint>();
    hint.band = b.band;
    hint.text = b.text;
}

SaveManagers BuildSaveManagers() {
    // Separate objects: each new manager removes its predecessor's object, and one object must
    // never be destroyed twice.
    SaveManagers out;
    out.saveData = &CreateObject("SaveData").Add<SaveData>();
    out.settingsSaveData = &CreateObject("SettingsSaveData").Add<SettingsSaveData>();
    if (!SaveNotice::instance) BuildSaveNotice();
    if (!ScreenshotNotice::instance) BuildScreenshotNotice();
    return out;
}

}  // namespace mw
