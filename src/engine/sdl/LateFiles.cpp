// A page starts on a small set of files and fetches the rest after its first frame (the whole
// fonts, for names written in any script; the music). Once the page has written them into its
// file system it calls this, and the faces and clips are looked for again.
#ifdef __EMSCRIPTEN__
#include "engine/Log.h"
#include "engine/audio/AudioClips.h"
#include "engine/sdl/TextRenderer.h"

#include <emscripten/emscripten.h>

extern "C" EMSCRIPTEN_KEEPALIVE void meteorward_files_arrived() {
    mw::TextRenderer::ReopenFonts();
    mw::AudioClips::FilesArrived();
    mw::Log::Write("the page's later files have arrived: whole fonts and music");
}
#endif  // __EMSCRIPTEN__
