#pragma once
// Puts every static of the advert classes back to its construction value.
void ResetAdsStatics();
