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
#include "scenes/common/BuildHelpers.h"
#include "game/meta/SettingsSaveData.h"

namespace mw {

// A band at the top of a canvas above every scene's, hidden until saving fails.
SaveNotice& BuildSaveNotice() {
    Canvas& canvas = Canvas::Create("SaveNoticeCanvas", {1080, 2160}, 0);
    canvas.sortOrder = 1000;
    RectTransform& band = build::Rect("SaveNoticeBand", &canvas.object(), {0.5f, 1.f}, {0.5f, 1.f}, {0, -20},
                                      {1000, 150});
    build::AddImage(band, "", Color{0.08f, 0.04f, 0.06f, 0.94f});
    RectTransform& line = build::Stretch("SaveNoticeText", &band.object(), {-40, -20});
    Text& text = line.object().Add<Text>();
    text.fontSize = 32;
    text.color = Color{1.f, 0.85f, 0.5f, 1.f};
    SaveNotice& notice = canvas.object().Add<SaveNotice>();
    notice.band = &band.object();
    notice.message = &text;
    band.object().SetActive(false);
    return notice;
}

void BuildControlHint() {
    Canvas& canvas = Canvas::Create("ControlHintCanvas", {1080, 2160}, 0);
    canvas.sortOrder = 900;
    RectTransform& band = build::Rect("ControlHintBand", &canvas.object(), {0.5f, 0.f}, {0.5f, 0.f}, {0, 260},
                                      {1040, 120});
    build::AddImage(band, "", Color{0.05f, 0.07f, 0.14f, 0.9f});
    RectTransform& line = build::Stretch("ControlHintText", &band.object(), {-40, -16});
    Text& text = line.object().Add<Text>();
    text.fontSize = 28;
    ControlHint& hint = canvas.object().Add<ControlHint>();
    hint.band = &band.object();
    hint.text = &text;
}

SaveManagers BuildSaveManagers() {
    // Separate objects: each new manager removes its predecessor's object, and one object must
    // never be destroyed twice.
    SaveManagers out;
    out.saveData = &CreateObject("SaveData").Add<SaveData>();
    out.settingsSaveData = &CreateObject("SettingsSaveData").Add<SettingsSaveData>();
    if (!SaveNotice::instance) BuildSaveNotice();
    return out;
}

}  // namespace mw
