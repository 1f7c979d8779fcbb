/*
 * Decides when the shards of a stone can be turned into it and when more of them may be given out.
 * Both answers measure shards against totalShards, but CanCombine counts the stack it is handed,
 * while IsAvailable takes only the ware from its argument and looks up how many the player already
 * holds.
 */
#include "profile/inventory/StoneShard.h"

#include "economy/EconomicManager.h"
#include "engine/graphics/Sprite.h"
#include "engine/reflection/Reflect.h"
#include "foundation/localization/TranslateField.h"
#include "match/board/Ball.h"
#include "profile/player/CharacterManager.h"
#include "profile/player/PlayerProfile.h"

ULVARO_REGISTER(StoneShard);

void StoneShard::Describe(Engine::TypeBuilder<StoneShard>& type) {
    type.Field("shardName", &StoneShard::shardName, Redadaz::TranslateField{})
        .Field("icon", &StoneShard::icon)
        .Field("ballWare", &StoneShard::ballWare)
        .Field("totalShards", &StoneShard::totalShards, Engine::AtLeast{1})
        .Field("combinePrice", &StoneShard::combinePrice)
        .Field("shardValue", &StoneShard::shardValue);
}

bool StoneShard::CanCombine(const Mercantile::MultiWare& stack) {
    const StoneShard& shard = *stack.ware->GetContent<StoneShard>();
    return stack.amount >= shard.totalShards &&
           EconomicManager::GameWallet().CanSpendCurrency(shard.combinePrice, /*handleInsufficientFunds=*/false);
}

Ball& StoneShard::Stone() const {
    return *ballWare->GetContent<Ball>();
}

bool StoneShard::IsAvailable(const Mercantile::MultiWare& multiWare) const {
    const PlayerProfile& player = CharacterManager::Player();
    // With totalShards at 10 and the stone not yet owned, a player holding 9 shards may draw more,
    // and one holding 10 may not.
    return !player.inventory.HasWare(ballWare) &&
           player.multiWareInventory.GetMultiWareWithWare(multiWare.ware).amount < totalShards;
}
