#pragma once

#include <string>
#include <variant>
#include <vector>

#include "engine/content/Asset.h"
#include "foundation/core/Attributes.h"
#include "foundation/core/ValueScaler.h"

namespace Core {

/// A series of assets, one for each level, with the values that grow along it. An aid to authoring: the game reads the
/// assets themselves.
class AutomatorObject : public Engine::Asset {
public:
    /// One value that depends on the level: a number on a curve, or an object from a list.
    struct Automator {
        enum class Type { Values, Objects };

        struct ObjectsList {
            static void Describe(Engine::TypeBuilder<ObjectsList>& type);

            std::vector<Engine::Ref<Engine::Object>> objects;
        };

        static void Describe(Engine::TypeBuilder<Automator>& builder);

        /// Levels count from 1. A level beyond the list of objects gives an empty reference.
        std::variant<Engine::Ref<Engine::Object>, int> GetAutomatedValue(int level) const;

        std::string name;
        Type type = Type::Values;
        CurveValueScaler values;
        ObjectsList objects;
    };

    /// The asset that stands for the level `value`.
    struct Automatable : ListAttribute::Castable<Automatable> {
        static void Describe(Engine::TypeBuilder<Automatable>& type);

        Automatable OnCastToList(Engine::Ref<Engine::Object> element) const override;

        int value = 0;
        Engine::Ref<Engine::Asset> automatable;
    };

    static void Describe(Engine::TypeBuilder<AutomatorObject>& type);

    /// Numbers the levels.
    void WhenLoaded() override;
    void UpdateAutomatedValues() {}

    std::vector<Automator> automators;
    std::vector<Automatable> automatables;
};

void Describe(Engine::EnumBuilder<AutomatorObject::Automator::Type>& type);

/// Says which fields of an asset follow an `AutomatorObject`.
struct Automation {
    struct Field {
        static void Describe(Engine::TypeBuilder<Field>& type);

        std::string propertyPath;
        bool automate = true;
    };

    static void Describe(Engine::TypeBuilder<Automation>& type);

    Engine::Ref<AutomatorObject> automatorObject;
    std::vector<Field> fields;
};

}  // namespace Core
