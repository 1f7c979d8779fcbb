/*
 * Writes a value and its total into two texts, both of which must be set in content.
 */
#include "ui/widgets/RatioDisplay.h"

#include "engine/graphics/RichText.h"
#include "engine/reflection/Reflect.h"
#include "engine/widgets/Layout.h"
#include "foundation/core/Numbers.h"

ULVARO_REGISTER(RatioDisplay);

void RatioDisplay::Describe(Engine::TypeBuilder<RatioDisplay>& type) {
    type.Field("valueText", &RatioDisplay::valueText).Field("totalText", &RatioDisplay::totalText);
}

void RatioDisplay::DisplayRatio(int value, int total) {
    valueText->SetText(Core::Comma(value));
    totalText->SetText(Core::Comma(total));
    // This follows both texts, because the layout depends on their new contents.
    Engine::Layout::Rebuild(GetNode());
}
