// The page's answers to the engine's platform questions (src/engine/web/library_meteorward.js).
// Browser build only; under node each answers "not a page".
#pragma once

#ifdef __EMSCRIPTEN__
extern "C" {
// 1 this page holds the data folder, 0 another tab of the game does, 2 the browser keeps no files
// for this page, -1 not a page.
int mw_web_data_lock();
// Why files written now will not last (writing them back to IndexedDB failed), or null.
const char* mw_web_storage_problem();
// The data folder changed: the page writes it back to IndexedDB.
void mw_web_files_changed();
// 1 online, 0 offline, -1 not a page.
int mw_web_online();
// The platform as the browser names it (malloc'd, the caller frees), or null outside a page.
char* mw_web_platform();
// 1 the screen's main pointer is a finger (a phone, a tablet), 0 a mouse, -1 not a page.
int mw_web_touch_first();
// A text field took the keyboard (on 1; x, y, width, height: its box in the canvas's CSS pixels)
// or let it go (on 0): the page raises or drops a phone's on-screen keyboard and sends what is
// typed on it back through meteorward_text (src/engine/sdl/PageKeyboard.cpp).
void mw_web_text_input(int on, int x, int y, int width, int height);
}
#endif
