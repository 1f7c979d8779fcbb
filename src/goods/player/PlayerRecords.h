#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/reflection/Forward.h"

// The small records that the player's profile stores for others, and the interfaces through which they reach them.

namespace Engine {
class Asset;
}

class Prize;

struct GameStats {
    static void Describe(Engine::TypeBuilder<GameStats>& type);

    int playedGames = 0;
    int powerupsUsed = 0;
    float averageScore = 0;
    int forfeits = 0;
    int wins = 0;
    int losses = 0;
};

struct GameReview {
    static void Describe(Engine::TypeBuilder<GameReview>& type);

    /// How often the player was asked for a review.
    int PlayerReviewRequested = 0;
    bool IsRated = false;
};

/// How often one star box was opened.
struct GachaBoxStat {
    static void Describe(Engine::TypeBuilder<GachaBoxStat>& type);

    Engine::Ref<Engine::Asset> gachaBox;
    int timesOpened = 0;
};

struct GachaProgressStorage {
    virtual ~GachaProgressStorage() = default;
    virtual int& Stars() = 0;
    virtual int& ChestLevel() = 0;
    /// Won, and not yet claimed.
    virtual std::vector<std::shared_ptr<Prize>>& DuePrizes() = 0;
    virtual std::vector<GachaBoxStat>& GachaBoxStats() = 0;
};

/// The code of a payment by text message, and its price in local money.
struct PriceCode {
    static void Describe(Engine::TypeBuilder<PriceCode>& type);

    std::string smsCode;
    float amount = 0;
};

struct SMSCodeProvider {
    virtual ~SMSCodeProvider() = default;
    virtual std::vector<PriceCode>& Codes() = 0;
};

/// The country in which the player was last found.
struct LocationInformation {
    static void Describe(Engine::TypeBuilder<LocationInformation>& type);

    std::string countryCode;
    std::string countryName;
    std::int64_t lastUpdated = 0;
};

struct LocationStorageProvider {
    virtual ~LocationStorageProvider() = default;
    virtual LocationInformation& Location() = 0;
};
