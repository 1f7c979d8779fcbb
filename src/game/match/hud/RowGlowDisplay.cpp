/*
 * Keeps a row of glow images in step with a side's pits. WhenStarted darkens them all, and
 * EachFrame then copies the highlight's present colour to them and fades single glows as pits fill
 * or empty.
 */
#include "game/match/hud/RowGlowDisplay.h"

#include <algorithm>

#include "engine/graphics/Image.h"
#include "engine/reflection/Reflect.h"
#include "match/board/Player.h"
#include "match/board/Slot.h"

namespace {

/// For a pit that fills or empties while its row is lit.
constexpr float kGlowFadeTime = 0.2f;

}  // namespace

ULVARO_REGISTER(RowGlowDisplay);

void RowGlowDisplay::Describe(Engine::TypeBuilder<RowGlowDisplay>& type) {
    type.Field("player", &RowGlowDisplay::player)
        .Field("highlight", &RowGlowDisplay::highlight)
        .Field("glows", &RowGlowDisplay::glows);
}

void RowGlowDisplay::WhenStarted() {
    // Must match the images, which start at alpha 0, and must have an entry for each glow before
    // EachFrame indexes it.
    lit.assign(glows.size(), false);
    for (const auto& glow : glows) {
        glow->FadeAlpha(0, 0);
    }
}

void RowGlowDisplay::EachFrame() {
    const Engine::Color shown = highlight->color * highlight->Tint();
    const auto& pits = player->GetPlaySlots();
    // Surplus glows or pits are ignored.
    for (std::size_t i = 0; i < std::min(glows.size(), pits.size()); ++i) {
        glows[i]->color = shown;
        // A fade starts only when the state flips: going from 3 stones to 0 starts one, going from
        // 4 to 5 does not. Without this test a new fade would begin on every frame.
        if (const bool sowable = pits[i]->GetNumberOfBalls() > 0; sowable != lit[i]) {
            lit[i] = sowable;
            glows[i]->FadeAlpha(sowable ? 1 : 0, kGlowFadeTime);
        }
    }
}
