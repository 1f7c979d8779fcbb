#pragma once

#include "goods/prizes/MultiWareProviderAvailability.h"

class Ball;

/// The template of one kind of shard. A full set of them, and a price, make a stone.
class StoneShard : public Engine::Component, public Mercantile::Ware::Content, public MultiWareProviderAvailability {
public:
    static void Describe(Engine::TypeBuilder<StoneShard>& type);
    /// Whether this stack of shards is a full set whose price the player can pay. Nobody hears of a shortage.
    static bool CanCombine(const Mercantile::MultiWare& stack);

    std::string GetTag() const override { return "Shard"; }
    Ball& Stone() const;
    /// Whether the player still needs these shards, so that they may be drawn as a prize.
    bool IsAvailable(const Mercantile::MultiWare& multiWare) const override;

    std::string shardName;
    Engine::Ref<Engine::Sprite> icon;
    Engine::Ref<Mercantile::Ware> ballWare;
    int totalShards = 1;
    Mercantile::CurrencyAmount combinePrice;
    Mercantile::CurrencyAmount shardValue;
};
