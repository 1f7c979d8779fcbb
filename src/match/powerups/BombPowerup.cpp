/*
 * Spreads stones from a chosen pit over its neighbours in both rows, and plays an explosion and a
 * board animation with it. The neighbours are found first, because their number decides how many
 * stones the pit must hold.
 */
#include "match/powerups/BombPowerup.h"

#include "engine/animation/Clip.h"
#include "engine/reflection/Reflect.h"
#include "match/board/Board.h"
#include "match/board/SlotPopulator.h"
#include "ui/framework/Effect.h"
#include "ui/framework/Effector.h"

using Engine::Ref;

namespace {

/// The facing row's first.
std::vector<Ref<Slot>> PitsAround(const Slot& slot) {
    const std::vector<Ref<Slot>>& ownRow = slot.player->GetPlaySlots();
    // The pit must be in its own side's row, as its index there selects the neighbours in both
    // rows.
    const auto place = std::find(ownRow.begin(), ownRow.end(), &slot) - ownRow.begin();
    std::vector<Ref<Slot>> around;
    for (const Ref<Player>& side : {slot.player->GetNextPlayer(), slot.player}) {
        for (int i = 0; i < kPitsPerSide; ++i) {
            // Indices at most one apart count as neighbours. Index 0 gives 0 and 1 of the other
            // row and 1 of its own, three in all; a pit away from both ends gives five.
            if (const Ref<Slot> pit = side->GetPlaySlots()[i]; std::abs(i - place) <= 1 && pit != &slot) {
                around.push_back(pit);
            }
        }
    }
    return around;
}

}  // namespace

ULVARO_REGISTER(BombPowerup);

void BombPowerup::Describe(Engine::TypeBuilder<BombPowerup>& type) {
    type.Base<SlotPowerup>()
        .Field("exploder", &BombPowerup::exploder)
        .Field("boardAnimation", &BombPowerup::boardAnimation);
}

void BombPowerup::OnSlotSelected(Slot& slot) {
    OnExplode(slot);
    OnShowEffect(slot);
}

void BombPowerup::Explode(Slot& slot) {
    const std::vector<Ref<Slot>> receivers = PitsAround(slot);
    // This must come before the stones are read, as the loop takes one for each receiver and `at`
    // throws if they run short. A pit with two stones and three receivers is first brought to
    // three.
    slot.player->slotPopulator->SetPopulation(slot, static_cast<int>(receivers.size()));
    const Aggregate::Balls stones = slot.aggregate->GetBalls();
    for (std::size_t i = 0; i < receivers.size(); ++i) {
        Send(slot, *receivers[i], {stones.at(i)});
    }
    WhenAllLanded([this] { TriggerCompletion(); });
}

void BombPowerup::ShowEffect(const Slot& slot) const {
    Tamsel::Effector::ShowEffect(*exploder, slot.GetNode().Position());
    board->PlayAnimation(boardAnimation);
}
