#pragma once
// The adverts as the window shows them: the full-screen advert of either
// network as a card over the whole window (its format and a countdown of its
// time, then a skip button), and the loaded, shown banner and rectangle at the
// bottom centre and top left of the canvas. While the card is up the pointer
// is its own: the widgets under it see no click.
#include "platform/Math.h"

class AdCard {
public:
    // Inside an ImGui frame, before the widgets read the mouse: a click on the
    // card skips (once its time is over) or clicks the advert, and is taken
    // away from the widgets.
    void TakePointer(float windowWidth, float windowHeight);
    // Inside the same frame, after the widgets, so it draws over them.
    void Draw(float windowWidth, float windowHeight);

    // The skip button in window pixels (empty before the advert may be skipped).
    static Rect SkipRect(float windowWidth, float windowHeight);
};
