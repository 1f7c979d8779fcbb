/*
 * Joins a list attribute's type name and conditions into one text, and splits "field:value"
 * strings into pairs.
 */
#include "foundation/core/Attributes.h"

#include "engine/reflection/Type.h"
#include "foundation/core/Texts.h"

namespace Core {

std::string ListTypeAttribute::TagAndCondition() const {
    return type->fullName + "-" + conditions;
}

// Member defaults are set before this body runs, so the split uses ":"; changing `separator`
// afterwards does not split again.
ShowWhenAttribute::ShowWhenAttribute(std::initializer_list<std::string> parameters) {
    for (const std::string& parameter : parameters) {
        if (parameter.find(separator) != std::string::npos) {
            values.emplace_back(To(parameter, separator), From(parameter, separator));
        } else if (!parameter.empty()) {
            throw std::invalid_argument("'" + parameter + "' is not of the form field" + separator + "value");
        }
    }
}

}  // namespace Core
