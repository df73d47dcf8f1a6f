/*
 * Enables and disables the listed promotion controllers together with this screen, skipping empty
 * references.
 */
#include "menu/PromoScreen.h"

void PromoScreen::OnEnable() {
    for (const auto& p : promotions)
        if (auto* promo = p.get()) promo->enabled = true;
}

void PromoScreen::OnDisable() {
    for (const auto& p : promotions)
        if (auto* promo = p.get()) promo->enabled = false;
}
