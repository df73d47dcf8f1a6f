#pragma once
// Puts every static of the menu screens back to its construction value.
void ResetMenuStatics();
