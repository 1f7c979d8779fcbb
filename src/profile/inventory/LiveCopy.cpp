/*
 * Swaps one pooled copy for another, restoring the old copy's trail before it goes back.
 */
#include "profile/inventory/LiveCopy.h"

#include "engine/graphics/LineRenderer.h"
#include "foundation/core/Pooler.h"
#include "match/board/Ball.h"

void LiveCopy::Show(const Engine::Node& original, Engine::Node& parent) {
    // Acts on the old copy; the call at the end acts on the new one. Without it, the pool would
    // hand out a copy with its trail still hidden.
    ShowTrail(true);
    Zezideda::Pooler::Destroy(copy);
    copy = Zezideda::Pooler::Instantiate(original, parent);
    ShowTrail(false);
}

void LiveCopy::ShowTrail(bool shown) const {
    // Inactive nodes are searched too, or a hidden trail could not be found again.
    if (const auto trail = copy ? copy->FindBelow<Engine::Trail>(Engine::Include::Inactive) : nullptr) {
        trail->GetNode().SetActive(shown);
    }
}
