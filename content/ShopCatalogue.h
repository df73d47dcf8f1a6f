#pragma once
// The shop's products (content/shop.json): what items 1 to 6 pay, in coins
// or gems. A bad file gives a one-line reason naming the item and field.
#include <string>
#include <vector>

#include "menu/ShopManager.h"

namespace content {
// `products` gets items 1 to 6 in order; each must appear exactly once.
bool ParseShopProducts(const std::string& text, std::vector<ShopProduct>& products, std::string& error);
// <content dir>/shop.json; a missing or bad file is false with the reason.
bool LoadShopProducts(std::vector<ShopProduct>& products, std::string& error);
}  // namespace content
