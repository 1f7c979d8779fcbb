#pragma once

#include <map>

#include "foundation/localization/FieldHolder.h"
#include "foundation/localization/FontConversion.h"

namespace Engine {
class Label;
}

namespace Redadaz {

/// Makes the writes of a translation, and keeps one English original for each thing written. What other code has
/// written since takes the place of the original, so it is neither lost by a reset nor translated twice.
class Originals {
public:
    using TextRule = std::function<std::string(const std::string&)>;
    using LookRule = std::function<FontMaterial(const FontMaterial&)>;

    /// Each gives the target what the rules make of its original.
    void Rewrite(Engine::Label& label, const TextRule& textRule, const LookRule& lookRule);
    void Rewrite(const FieldHolder& holder, const TextRule& textRule);

    /// Puts every original back, and forgets them.
    void Restore();

private:
    template <class T>
    struct Swap {
        T OriginalOf(const T& current) const { return current == written ? original : current; }

        T original{};
        T written{};
    };

    struct LabelRecord {
        Engine::Ref<Engine::Label> label;
        Swap<std::string> text;
        Swap<Engine::Ref<Engine::Font>> font;
        Swap<Engine::Ref<Engine::Material>> material;
    };

    struct FieldRecord {
        FieldHolder holder;
        Swap<std::string> text;
    };

    void Write(Engine::Label& label, const std::string& text, const FontMaterial& look);

    std::map<int, LabelRecord> labels;
    /// The records kept at the last clearing of those whose labels are gone: the next comes when they have doubled.
    std::size_t labelsAfterClearing = 0;
    std::vector<FieldRecord> fields;
    /// The label being written, whose listeners must not have it translated again.
    Engine::Ref<Engine::Label> writing;
};

}  // namespace Redadaz
