/*
 * Builds the quit question as a pop-up on its own canvas, closed at first. QuitPrompt sits on the
 * canvas object and only the panel beneath it is switched off, so the component stays active and
 * can show the panel later.
 */
#include "scenes/common/QuitPromptBuilder.h"

#include "engine/Object.h"
#include "engine/Scene.h"
#include "engine/ui/Canvas.h"
#include "game/localisation/TextLocalizerUI.h"
#include "game/meta/QuitPrompt.h"
#include "scenes/menu/MenuWidgets.h"

namespace mw {

QuitPrompt& BuildQuitPrompt() {
    using namespace MenuWidgets;
    Canvas& canvas = Canvas::Create("QuitPromptCanvas", {1080, 2160}, 0);
    canvas.sortOrder = 950;  // over the scene and the control hint, under the save notice
    QuitPrompt& prompt = canvas.object().Add<QuitPrompt>();
    Object* panel = nullptr;
    RectTransform& w = PopUp(&canvas.object(), "QuitPromptPanel", {920, 600}, panel);
    Object* o = &w.object();
    AddLabel(build::Rect("Title", o, {0.5f, 1}, {0.5f, 1}, {0, -40}, {860, 72}), "quit_title", kLarge,
             TextAlign::MiddleCenter, kGold);
    prompt.message = &AddLabel(build::Rect("Message", o, {0.5f, 1}, {0.5f, 1}, {0, -136}, {840, 200}), "quit_message",
                               kNormal);
    // The buttons copy this pointer, so their callbacks still work after the function returns, for
    // as long as the canvas object holding the prompt lives.
    QuitPrompt* q = &prompt;
    AddButton(o, "QuitButton", {-220, -190}, {400, 110}, "button_gold", "quit_yes", [q] { q->Quit(); });
    AddButton(o, "CancelButton", {220, -190}, {400, 110}, "button", "common_cancel", [q] { q->Cancel(); });
    prompt.panel = panel;
    panel->SetActive(false);
    return prompt;
}

}  // namespace mw
