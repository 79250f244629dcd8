/*
 * Assembles the skill list pop-up: a window with a title, a scrolling list and a close button.
 * Build fills a SkillDescription component on the panel with the content transform, one icon and
 * one info string per catalogue skill, and the callable from EntryTemplate, which makes one entry
 * under whatever parent it is given. The finished panel is then stored in the menu's scene
 * references.
 */
#include "scenes/menu/SkillListBuilder.h"

#include <string>

#include "engine/Object.h"
#include "engine/Scene.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "game/localisation/TextLocalizerUI.h"
#include "game/meta/MainMenu.h"
#include "game/meta/SkillDescription.h"
#include "game/skills/SkillCatalogue.h"
#include "scenes/menu/MenuWidgets.h"

namespace mw::SkillListBuilder {

namespace {
using build::AddImage;
using build::Rect;
using build::Stretch;
using namespace MenuWidgets;

// Divided by the list scale because the content is drawn that much larger, which brings the text
// back to kSmall on the canvas.
constexpr float kText = kSmall / kListScale;
// In content units: at scale 4 the view covers 928 by 1264 canvas units, inside the 980 by 1560
// window.
constexpr Vec2 kViewport{232, 316};

Template EntryTemplate() {
    return [](Object* parent) -> Object& {
        RectTransform& r = Rect("SkillDescriptionObject", parent, {0, 1}, {0.5f, 1}, {0, 0},
                                {0, SkillDescription::kEntryHeight});
        r.SetAnchors({0, 1}, {1, 1});
        // With the anchors stretched across the parent, the width is relative: 4 units less than
        // the parent's. The height stays absolute.
        r.SetSizeDelta({-4, SkillDescription::kEntryHeight});
        Object& o = r.object();
        auto& entry = o.Add<SkillDescriptionObject>();
        AddImage(Stretch("Card", &o, {0, -2}), "", {0.10f, 0.09f, 0.26f, 0.95f});
        entry.icon = &AddImage(Rect("Icon", &o, {0, 0.5f}, {0, 0.5f}, {5, 0}, {24, 24}), "skill_0");
        RectTransform& text = Rect("Text", &o, {0, 0.5f}, {0, 0.5f}, {34, 0}, {190, 32});
        AddText(text, "", kText, TextAlign::MiddleLeft);
        entry.localizer = &text.object().Add<TextLocalizerUI>();
        return o;
    };
}
}  // namespace

void Build(MainMenu& m, Object* root) {
    Object* panel = nullptr;
    RectTransform& w = PopUp(root, "SkillDescriptionPanel", {980, 1560}, panel);
    Object* o = &w.object();
    AddLabel(Rect("Title", o, {0.5f, 1}, {0.5f, 1}, {0, -30}, {900, 72}), "skills_title", kLarge, TextAlign::MiddleCenter,
             kGold);

    RectTransform& content = ScrollList(o, "SkillList", {0, -120}, kViewport, kListScale);
    content.object().Add<VerticalLayoutGroup>().paddingTop = SkillDescription::kMargin;

    auto& list = panel->Add<SkillDescription>();
    list.parentTransform = &content.object();
    list.containerTransform = &content;
    list.skillDescriptionObject = EntryTemplate();
    for (const SkillEntry& e : Skills()) {
        // Both arrays are filled by skill index, so the catalogue's order does not matter.
        list.skillIcons[Index(e.skill)] = e.icon;
        list.skillInfoStrings[Index(e.skill)] = SkillInfoLine(e.skill);
    }
    list.CheckSceneReferences();

    MainMenu* mm = &m;
    AddButton(o, "SkillListCloseButton", {0, -680}, {420, 110}, "button", "common_close",
              [mm] { mm->CloseSkillDescription(); });
    m.scene.skillDescriptionPanel = panel;
}

}  // namespace mw::SkillListBuilder
