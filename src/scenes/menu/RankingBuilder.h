// Scene data of the menu's world ranking pop-up: the window, the two boards with their scrolling
// lists, loading messages and close buttons, and the pool of rows with its template.
#pragma once

namespace mw {

class MainMenu;
class Object;

namespace RankingBuilder {

// Builds the pop-up (shown by the records page's World Ranking button) over the pages, switched
// off until its first opening.
void Build(MainMenu& m, Object* root);

}  // namespace RankingBuilder
}  // namespace mw
