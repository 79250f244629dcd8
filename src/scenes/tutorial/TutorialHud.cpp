#include "scenes/tutorial/TutorialHud.h"

#include "engine/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/localisation/TextLocalizerUI.h"
#include "game/modes/tutorial/TutorialManager.h"
#include "scenes/common/BuildHelpers.h"

namespace mw::TutorialHud {

using build::AddImage;
using build::Rect;

void Build(TutorialManager& tm, Object* root) {
    // The box sits above the ring, clear of the panels of either layout, and spans the screen's
    // width less a margin: a wider phone shows the same lines as a narrower one.
    RectTransform& box = Rect("TutorialTextObject", root, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 112}, {0, kBoxHeight});
    box.SetAnchors({0, 0.5f}, {1, 0.5f});
    box.SetSizeDelta({-2.f * kBoxMargin, kBoxHeight});
    AddImage(box, "", {0.04f, 0.03f, 0.12f, 0.78f});
    RectTransform& line = Rect("TutorialText", &box.object(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    line.SetAnchors({0, 0}, {1, 1});
    line.SetSizeDelta({-8.f, -6.f});
    auto& text = line.object().Add<Text>();
    text.fontSize = kTextSize;
    text.alignment = TextAlign::MiddleCenter;
    tm.tutorialText = &line.object().Add<TextLocalizerUI>();
    tm.tutorialTextObject = &box.object();

    // Top right, under the score panel; it leaves for the menu like the pause panel's button.
    // Its label keeps four units clear of the button's edges in every language.
    RectTransform& skip = Rect("SkipButton", root, {1, 1}, {1, 1}, {-4, -21}, {42, 15});
    AddImage(skip, "button", Color::White(), true);
    skip.object().Add<Button>().onClick.AddListener([m = &tm] { m->MainmenuButton(); });
    RectTransform& label = Rect("Label", &skip.object(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {34, 11});
    auto& skipText = label.object().Add<Text>();
    skipText.fontSize = kTextSize;
    label.object().Add<TextLocalizerUI>("tutorial_skip");
    tm.skipButton = &skip;
    // Bottom right above the score panel in the inverted layout, clear of the skill buttons.
    tm.negativeSkipPosition = &Rect("NegativeSkipPosition", root, {1, 0}, {1, 0}, {-4, 21}, {42, 15});
}

}  // namespace mw::TutorialHud
