/*
 * Shows the wallet's balance of one currency and lets the number run toward it after a change.
 * OnCurrencyChanged sets the approacher's target; the approacher then calls back to start the
 * animation, to redraw the number and to finish.
 */
#include "economy/counters/CurrencyDisplay.h"

#include "economy/EconomicManager.h"
#include "engine/animation/ClipPlayer.h"
#include "engine/graphics/RichText.h"
#include "engine/reflection/Reflect.h"
#include "foundation/core/Numbers.h"
#include "goods/wallet/Currency.h"
#include "match/board/GameModeManager.h"
#include "ui/framework/Page.h"
#include "ui/widgets/SpriteSheet.h"

ULVARO_REGISTER(CurrencyDisplay);

void CurrencyDisplay::Describe(Engine::TypeBuilder<CurrencyDisplay>& type) {
    type.Field("currency", &CurrencyDisplay::currency)
        .Field("currencyAcquisitionPage", &CurrencyDisplay::currencyAcquisitionPage)
        .Field("changeClip", &CurrencyDisplay::changeClip)
        .Method("OnTapGet", &CurrencyDisplay::OnTapGet);
}

void CurrencyDisplay::OnTapGet() {
    // Does nothing without a page, or during a game.
    if (currencyAcquisitionPage && !GameModeManager::Instance()->IsInGame()) {
        currencyAcquisitionPage->Show();
    }
}

void CurrencyDisplay::WhenCreated() {
    EconomicManager::GameWallet().AddCurrencyChangedListener(this, currency);
    amount = GetNode().FindBelow<Engine::RichText>();
    changeAnimation = GetNode().FindBelow<Engine::ClipPlayer>();
    spriteSheet = GetNode().FindBelow<SpriteSheet>();
}

void CurrencyDisplay::WhenStarted() {
    // Listens before the first target is set, so that no callback of that approach is missed.
    approacher.AddFloatApproachListener(this);
    OnCurrencyChanged(*currency);
    // Draws a number straight away, without waiting for the approacher to report a change.
    OnValueChange();
}

void CurrencyDisplay::OnCurrencyChanged(Mercantile::Currency& changed) {
    approacher.actualValue = EconomicManager::GameWallet()[changed].FloatValue();
}

void CurrencyDisplay::OnStartApproach() {
    changeAnimation->Play(*changeClip);
    // The sprite sheet is optional; the text and the clip player must be there.
    if (spriteSheet) {
        spriteSheet->Play();
    }
}

void CurrencyDisplay::OnValueChange() {
    amount->SetText(Translate::Get(approacher.displayValue));
}

// Writes the wallet's own figure in place of the approached one, then brings the animation to
// rest.
void CurrencyDisplay::OnFinishApproach() {
    // The approach ends short of its target, by whole units for a large balance.
    amount->SetText(EconomicManager::GameWallet()[currency].ToString());
    changeAnimation->Stop();
    changeAnimation->Rest();
    if (spriteSheet) {
        spriteSheet->PauseAfterCurrentCycle();
    }
}
