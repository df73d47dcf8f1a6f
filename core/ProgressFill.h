#pragma once
// The fill both progress bars (launch and loading screens) show.
#include "platform/Object.h"
#include "platform/Routine.h"

class Image;
class Text;

// The bar empty and the percentage at "0%".
void ResetProgress(const Ref<Image>& bar, const Ref<Text>& percentage);
// Fills over `seconds` of game time, a step at each frame's end: the bar to
// 97%, the logo with it (whole from 90% on), the percentage to 99%; then all
// whole and "100%". Any part may be absent.
Routine FillProgress(Ref<Image> bar, Ref<Image> logo, Ref<Text> percentage, float seconds);
