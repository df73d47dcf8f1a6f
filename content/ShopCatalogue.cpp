/*
 * Turns shop.json into the list of products, all or nothing. LoadShopProducts reads the file and
 * puts its path before a parsing message; ParseShopProducts checks the entries one by one and
 * fills a local list. The caller's products change only once every item has been seen exactly
 * once.
 */
#include "content/ShopCatalogue.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "content/JsonFields.h"
#include "platform/Paths.h"

namespace content {
namespace {
constexpr int kItems = 6;
constexpr int kMaxAmount = 10000000;
}  // namespace

bool ParseShopProducts(const std::string& text, std::vector<ShopProduct>& products, std::string& error) {
    // The flags make malformed text return a discarded value instead of throwing, and allow
    // comments.
    const nlohmann::json j = nlohmann::json::parse(text, nullptr, false, true);
    if (j.is_discarded() || !j.is_object()) {
        error = "shop.json is not a JSON object";
        return false;
    }
    auto items = j.find("items");
    if (items == j.end() || !items->is_array()) {
        error = "shop.json needs \"items\", a list of the items 1 to " + std::to_string(kItems);
        return false;
    }
    // Filled by item number, so the entries may stand in any order in the file.
    std::vector<ShopProduct> read(kItems);
    std::vector<bool> seen(kItems, false);
    for (size_t i = 0; i < items->size(); ++i) {
        const auto& entry = (*items)[i];
        const std::string where = "shop.json items[" + std::to_string(i) + "]: ";
        if (!entry.is_object()) {
            error = where + "must be an object such as {\"item\": 1, \"coins\": 2500}";
            return false;
        }
        // A non-empty `error` counts as an earlier problem and stops every read, so callers must
        // pass an empty one.
        JsonFields<nlohmann::json> f(entry, where, error);
        int item = 0;
        f.Integer("item", item, 1, kItems);
        const bool coins = entry.contains("coins"), gems = entry.contains("gems");
        // Equal means both or neither is present.
        if (f.ok() && coins == gems) f.Fail("needs one of \"coins\" or \"gems\"");
        ShopProduct p;
        p.currency = coins ? ShopProduct::Currency::Coins : ShopProduct::Currency::Gems;
        f.Integer(coins ? "coins" : "gems", p.amount, 1, kMaxAmount);
        // One check covers the reads above, since each does nothing after a failure.
        if (!f.ok()) return false;
        // The index is within 0 to 5 only because a failed "item" has already returned; item would
        // still be 0 then.
        if (seen[static_cast<size_t>(item - 1)]) {
            error = where + "item " + std::to_string(item) + " is listed twice";
            return false;
        }
        seen[static_cast<size_t>(item - 1)] = true;
        read[static_cast<size_t>(item - 1)] = p;
    }
    // Extra entries have failed as duplicates or out of range, so only gaps are left to find.
    for (int k = 0; k < kItems; ++k)
        if (!seen[static_cast<size_t>(k)]) {
            error = "shop.json has no item " + std::to_string(k + 1);
            return false;
        }
    products = std::move(read);
    return true;
}

bool LoadShopProducts(std::vector<ShopProduct>& products, std::string& error) {
    const std::string path = Paths::ContentPath("shop.json");
    std::ifstream in(path);
    if (!in) {
        error = "cannot read the shop's products " + path;
        return false;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    if (!ParseShopProducts(ss.str(), products, error)) {
        error = path + ": " + error;
        return false;
    }
    return true;
}
}  // namespace content
