/*
 * Binds the members of five small record types to string names for the engine's reflection, with
 * one Describe for each type. The strings are written apart from the members, so renaming a member
 * leaves its string as it was, and a member added to a struct is not described until its Describe
 * names it too.
 */
#include "goods/player/PlayerRecords.h"

#include "engine/content/Asset.h"
#include "engine/reflection/Reflect.h"

void GameStats::Describe(Engine::TypeBuilder<GameStats>& type) {
    type.Field("playedGames", &GameStats::playedGames)
        .Field("powerupsUsed", &GameStats::powerupsUsed)
        .Field("averageScore", &GameStats::averageScore)
        .Field("forfeits", &GameStats::forfeits)
        .Field("wins", &GameStats::wins)
        .Field("losses", &GameStats::losses);
}

void GameReview::Describe(Engine::TypeBuilder<GameReview>& type) {
    type.Field("PlayerReviewRequested", &GameReview::PlayerReviewRequested).Field("IsRated", &GameReview::IsRated);
}

void GachaBoxStat::Describe(Engine::TypeBuilder<GachaBoxStat>& type) {
    type.Field("gachaBox", &GachaBoxStat::gachaBox).Field("timesOpened", &GachaBoxStat::timesOpened);
}

void PriceCode::Describe(Engine::TypeBuilder<PriceCode>& type) {
    type.Field("smsCode", &PriceCode::smsCode).Field("amount", &PriceCode::amount);
}

void LocationInformation::Describe(Engine::TypeBuilder<LocationInformation>& type) {
    type.Field("countryCode", &LocationInformation::countryCode)
        .Field("countryName", &LocationInformation::countryName)
        .Field("lastUpdated", &LocationInformation::lastUpdated);
}
