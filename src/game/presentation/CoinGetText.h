// A floating reward text: climbs 7 units in 0.56 s, then vanishes 1.04 s after it appeared.
#pragma once

#include "engine/Component.h"
#include "engine/Sequence.h"

namespace mw {

class CoinGetText : public Component {
public:
    Wait delay{0.08f};  // scaled seconds per unit of climb

    void OnEnable() override;

private:
    Sequence Rise();
};

}  // namespace mw
