#pragma once
// Puts every static of the AI and ambient classes back to its construction value.
void ResetAiStatics();
