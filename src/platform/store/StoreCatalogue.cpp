/*
 * Holds the products read from content and refuses a list that the store could not sell from.
 * WhenLoaded checks every entry in turn and throws at the first bad one, so Find can take the
 * first match as the sole one.
 */
#include "platform/store/StoreCatalogue.h"

#include <algorithm>
#include <set>

#include "engine/reflection/Reflect.h"

namespace Platform {

ULVARO_REGISTER(StoreCatalogue);

void StoreCatalogue::Product::Describe(Engine::TypeBuilder<Product>& type) {
    type.Field("id", &Product::id)
        .Field("title", &Product::title)
        .Field("price", &Product::price)
        .Field("isoCurrencyCode", &Product::isoCurrencyCode)
        .Field("priceText", &Product::priceText);
}

void StoreCatalogue::Describe(Engine::TypeBuilder<StoreCatalogue>& type) {
    type.Field("products", &StoreCatalogue::products);
}

// Gives null for an unknown id. The pointer leads into products and lasts only until that vector
// changes.
const StoreCatalogue::Product* StoreCatalogue::Find(const std::string& id) const {
    const auto found = std::ranges::find(products, id, &Product::id);
    return found != products.end() ? &*found : nullptr;
}

void StoreCatalogue::WhenLoaded() {
    std::set<std::string> ids;
    for (const Product& product : products) {
        // The insert reports false for an id already seen, so the list a, b, a throws at its third
        // entry.
        if (product.id.empty() || !ids.insert(product.id).second) {
            throw std::runtime_error("each product needs an id of its own, and '" + product.id + "' is not one");
        }
        if (product.price <= 0 || product.isoCurrencyCode.size() != 3 || product.priceText.empty()) {
            throw std::runtime_error("product '" + product.id + "' needs a price above 0, a currency code and a text");
        }
    }
}

}  // namespace Platform
