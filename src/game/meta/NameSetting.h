// The display-name field of the settings page: the player's own name for the world rankings,
// checked by the shared name rule as it is typed, with the reason shown under the field.
//
// The name the rankings use: the player's own (ExtraSettings::playerName) when one is set and
// keeps the rule, else the deployment's (online.ini's id). A name is kept when the field lets the
// keyboard go with a name that keeps the rule; an empty field gives the deployment's name back;
// any other text is not kept and the field shows the name in use again.
#pragma once

#include <string>

#include "engine/Component.h"
#include "shared/PlayerName.h"

namespace mw {

class Text;
class TextField;
class TextLocalizerUI;
struct ExtraSettings;

class NameSetting : public Component {
public:
    TextField* field = nullptr;
    TextLocalizerUI* reason = nullptr;  // the rule's verdict under the field
    Text* count = nullptr;              // bytes used of the name's limit, "12/32"

    // online.ini's id; empty without online settings (nothing is uploaded then).
    static std::string DeploymentName();
    // The name the rankings use, from the player's setting and the deployment's name. A stored
    // name that breaks the rule is logged once here and not used.
    static std::string NameInUse(const ExtraSettings& extras, const std::string& deploymentName);
    // The localisation key of the line under the field for this text (a fault or the hint).
    static std::string ReasonKey(names::Fault fault);

    void Start() override;
    void OnEnable() override;

private:
    void Typed(const std::string& text);
    void Left(const std::string& text);
    void ShowVerdict(const std::string& text, bool cut);
    bool wired_ = false;
};

}  // namespace mw
