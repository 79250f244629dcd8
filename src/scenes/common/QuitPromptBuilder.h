// The quit question, on a canvas of its own over the scene's.
#pragma once

namespace mw {

class QuitPrompt;

QuitPrompt& BuildQuitPrompt();

}  // namespace mw
