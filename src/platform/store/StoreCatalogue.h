#pragma once

#include <string>
#include <vector>

#include "engine/content/Asset.h"

namespace Platform {

/// What the desktop test store sells, as the phone stores would list it.
class StoreCatalogue : public Engine::Asset {
public:
    struct Product {
        static void Describe(Engine::TypeBuilder<Product>& type);

        /// The game's name for it, which offers carry.
        std::string id;
        std::string title;
        double price = 0;
        /// ISO 4217.
        std::string isoCurrencyCode;
        /// As the player reads it, sign and all.
        std::string priceText;
    };

    static constexpr const char* kPath = "data/store/products";

    static void Describe(Engine::TypeBuilder<StoreCatalogue>& type);

    const Product* Find(const std::string& id) const;

    std::vector<Product> products;

private:
    void WhenLoaded() override;
};

}  // namespace Platform
