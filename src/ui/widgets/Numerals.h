#pragma once

#include <string>
#include <vector>

#include "engine/content/Asset.h"
#include "foundation/core/Singleton.h"

/// How levels are written, from the first upward: "I", "II", "III".
class Numerals : public Engine::Asset, public Singleton {
public:
    struct Numeral {
        static void Describe(Engine::TypeBuilder<Numeral>& type);

        std::string value;
    };

    static void Describe(Engine::TypeBuilder<Numerals>& type);
    /// Throws for an index outside the table.
    static const std::string& Get(int index);

    void Initialize() override { Instance = this; }

    static inline Engine::Ref<Numerals> Instance;

private:
    std::vector<Numeral> numerals;
};
