/*
 * Puts copies of one stone in spots that follow orbiting nodes, and keeps a row of buttons in step
 * with the stones the player wears. ShowWare notes the ware and ShowBall fills the spots, then
 * calls UpdateEquipChange, which removes outdated buttons, adds missing ones and lights the one
 * whose ware is shown. If it added a button, it calls ShowWare in turn. A tap on a button goes
 * back through ShowWare as well.
 */
#include "profile/customization/BallPreviewDisplay.h"

#include <algorithm>

#include "economy/shop/CustomizeDisplay.h"
#include "engine/animation/ClipPlayer.h"
#include "engine/base/Random.h"
#include "engine/reflection/Reflect.h"
#include "match/board/Ball.h"
#include "profile/player/CharacterManager.h"
#include "profile/player/PlayerProfile.h"

ULVARO_REGISTER(EquippedBallPreview);
ULVARO_REGISTER(BallPreviewDisplay);
ULVARO_REGISTER(BallProfile);

using Engine::Ref;
using Mercantile::Ware;

void EquippedBallPreview::Describe(Engine::TypeBuilder<EquippedBallPreview>& type) {
    type.Field("ware", &EquippedBallPreview::ware, Engine::Unsaved{})
        .Field("equippedBallPreviewBall", &EquippedBallPreview::equippedBallPreviewBall, Engine::Unsaved{})
        .Method("OnTapEquippedBallPreview", &EquippedBallPreview::OnTapEquippedBallPreview);
}

void EquippedBallPreview::ShowWare(Ware& shown) {
    ware = &shown;
    // The old stone goes before the new content is looked at, so a ware without a stone leaves the
    // button empty.
    if (equippedBallPreviewBall) {
        Engine::DestroyNow(equippedBallPreviewBall->GetNode());
    }
    const Ref<Ball> ball = shown.GetContent<Ball>();
    if (!ball) {
        return;
    }
    equippedBallPreviewBall = Engine::Instantiate(*ball, GetNode());
    Engine::Node& instance = equippedBallPreviewBall->GetNode();
    instance.SetSiblingIndex(0);
    instance.SetLocalPosition({});
}

void EquippedBallPreview::OnTapEquippedBallPreview() {
    if (const Ref<BallPreviewDisplay> display = GetNode().FindAbove<BallPreviewDisplay>(Engine::Include::Inactive);
        display && ware) {
        display->ShowWare(*ware);
    }
}

void BallPreviewDisplay::Describe(Engine::TypeBuilder<BallPreviewDisplay>& type) {
    type.Base<WarePreviewDisplay>()
        .Field("stockDisplay", &BallPreviewDisplay::stockDisplay)
        .Field("balls", &BallPreviewDisplay::balls)
        .Field("rotator", &BallPreviewDisplay::rotator)
        .Field("equippedBallsLayout", &BallPreviewDisplay::equippedBallsLayout)
        .Field("equippedBallPreview", &BallPreviewDisplay::equippedBallPreview)
        .Field("previewBall", &BallPreviewDisplay::previewBall, Engine::Unsaved{})
        .Field("ware", &BallPreviewDisplay::ware, Engine::Unsaved{});
}

StockDisplay* BallPreviewDisplay::Shelf() {
    // Without a shelf of its own, the display takes the customize display's and remembers it, so
    // enabling and disabling deal with the same one. The result is null when there is neither.
    if (!stockDisplay && customizeDisplay) {
        stockDisplay = &customizeDisplay->GetStockDisplay();
    }
    return stockDisplay.Get();
}

void BallPreviewDisplay::WhenEnabled() {
    StartRoutine(SpreadOrbits());
    // Inventory changes are not heard while disabled, so the row catches up here before listening
    // starts again.
    UpdateEquipChange();
    if (StockDisplay* shelf = Shelf()) {
        shelf->AddInventoryListener(this);
    }
}

void BallPreviewDisplay::WhenDisabled() {
    if (StockDisplay* shelf = Shelf()) {
        shelf->RemoveInventoryListener(this);
    }
}

Engine::Routine BallPreviewDisplay::SpreadOrbits() {
    // The orbits' players start their clips in the same activation; this runs after them.
    co_await Engine::Seconds(0);
    if (!rotator) {
        co_return;
    }
    for (const Ref<Engine::Node>& child : rotator->Children()) {
        const Ref<Engine::ClipPlayer> player = child->Find<Engine::ClipPlayer>();
        const Ref<Engine::Clip> clip = player ? player->DefaultClip() : nullptr;
        if (clip) {
            Engine::ClipPlayer::State& state = player->StateOf(*clip);
            // With a clip of 4 seconds, each orbit starts somewhere between 0 and 4. The time is
            // set on the state before that state is played.
            state.time = Engine::Random::Real(0, clip->Length());
            player->Play(state);
        }
    }
}

void BallPreviewDisplay::EachFrame() {
    if (!balls || !rotator) {
        return;
    }
    // Spot and orbit are paired by index, and the shorter list decides: 3 spots and 5 orbits move
    // 3 stones. Only positions are copied, so the stones keep their own rotation and scale.
    const int spots = std::min(balls->ChildCount(), rotator->ChildCount());
    for (int index = 0; index < spots; ++index) {
        balls->Child(index).SetPosition(rotator->Child(index).Position());
    }
}

bool BallPreviewDisplay::CanShowWare(const Ware& shown) const {
    return shown.HasContent<Ball>();
}

void BallPreviewDisplay::ShowWare(Ware& shown) {
    ware = &shown;
    // The ware is noted even when it holds no stone; the spots then keep what they have.
    if (const Ref<Ball> ball = shown.GetContent<Ball>()) {
        ShowBall(*ball);
    }
}

void BallPreviewDisplay::ShowBall(Ball& ball) {
    // The same stone counts as shown only while the first spot still holds something. One spot is
    // enough to test, because the loop below fills them all.
    const bool shownAlready =
        previewBall == &ball && balls && balls->ChildCount() > 0 && balls->Child(0).ChildCount() > 0;
    if (shownAlready) {
        return;
    }
    previewBall = &ball;
    if (balls) {
        for (const Ref<Engine::Node>& spot : balls->Children()) {
            if (spot->ChildCount() > 0) {
                // The old stone is the spot's first child and goes before the new one is made, so
                // stones do not pile up in a spot.
                Engine::DestroyNow(Ref<Engine::Node>(&spot->Child(0)));
            }
            const Ref<Ball> instance = Engine::Instantiate(ball, spot);
            instance->GetNode().SetLocalPosition({});
        }
    }
    UpdateEquipChange();
}

void BallPreviewDisplay::UpdateEquipChange() {
    StockDisplay* shelf = Shelf();
    // A shelf whose stock cannot hold stones leaves the row as it is, while a shelf without a
    // stock goes on.
    if (shelf == nullptr || (shelf->Stock() && !shelf->Stock()->CanHaveWare("Ball"))) {
        return;
    }
    const Mercantile::WareInventory& shelved = shelf->Inventory();
    Mercantile::WareInventory::List worn = CharacterManager::Player().equippedInventory.GetBoughtWares(shelved);
    // When none of the shelf's wares come back as worn, the default inventory decides which stones
    // get buttons.
    if (worn.empty()) {
        worn = PlayerProfile::DefaultInventory().GetBoughtWares(shelved);
    }

    // Buttons still in use are kept rather than rebuilt. With A and B in the row and B and C worn,
    // A is destroyed here, B stays, and C is added below. Null buttons and those without a ware go
    // too, so the loops below can use each button unchecked.
    std::erase_if(equippedBallPreviews, [&](const Ref<EquippedBallPreview>& button) {
        if (button && button->GetWare() && std::ranges::find(worn, button->GetWare()) != worn.end()) {
            return false;
        }
        if (button) {
            Engine::DestroyNow(button->GetNode());
        }
        return true;
    });

    Ref<Ware> lastAdded;
    if (equippedBallPreview && equippedBallsLayout) {
        for (const Ref<Ware>& stone : worn) {
            // The row is searched afresh for each stone, after earlier additions, so a ware listed
            // twice gets one button.
            const bool hasButton =
                std::ranges::any_of(equippedBallPreviews,
                                    [&](const Ref<EquippedBallPreview>& button) { return button->GetWare() == stone; });
            if (hasButton || !stone) {
                continue;
            }
            const Ref<EquippedBallPreview> button = Engine::Instantiate(*equippedBallPreview, equippedBallsLayout);
            button->GetNode().SetActive(true);
            button->ShowWare(*stone);
            equippedBallPreviews.push_back(button);
            lastAdded = stone;
        }
    }

    // Every button is set, lit or unlit, so the one lit before goes dark.
    for (const Ref<EquippedBallPreview>& button : equippedBallPreviews) {
        if (const Ref<Ball> stone = button->GetBall()) {
            button->GetWare() == ware ? stone->HightlightBall() : stone->UnHighlightBall();
        }
    }
    // This must come last, since ShowWare can lead back into this method. By then the new buttons
    // are in the row, so the nested pass adds none and the calls end. Of several new stones, the
    // last one is shown.
    if (lastAdded) {
        ShowWare(*lastAdded);
    }
}

void BallProfile::Describe(Engine::TypeBuilder<BallProfile>& type) {
    type.Field("balls", &BallProfile::balls);
}

Ref<Ball> BallProfile::GetBall(int index) const {
    return balls.at(static_cast<std::size_t>(index));
}

Ref<Ball> BallProfile::GetBall() const {
    // An empty set has no index to draw. Otherwise the index must stay below the size, so the draw
    // counts on `Integer` leaving out its upper bound: with three stones, 0, 1 or 2.
    if (balls.empty()) {
        return nullptr;
    }
    return balls[static_cast<std::size_t>(Engine::Random::Integer(0, static_cast<int>(balls.size())))];
}
