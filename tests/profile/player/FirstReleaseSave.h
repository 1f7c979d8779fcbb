#pragma once

/// A player's record as the first release stored it, but for the line breaks. It must never be edited: it stands for
/// the saves that players have.
inline constexpr const char* kFirstReleaseSave = R"(
{"playerId":"","unlockedPowerups":[],"_1":{},"purseAmount":0,"currencies":[{"value":500,
"currency":{CPI_Index::100}},{"value":10,"currency":{CPI_Index::101}},{"value":4,"currency":{CPI_Index::102}},
{"value":5,"currency":{CPI_Index::103}},{"value":0,"currency":{CPI_Index::104}}],"smsCodes":[],
"firstOpenedTime":63871761600,"lastUpdatedTime":63871761608,"counters":[{"name":"ticket Tickets",
"remainingTime":592.22}],"challengeIndex":0,"challengeXP":0,"totalChallengeXP":0,"challengerProgresses":[],
"challengerProgressV2":{"initialized":false,"challengerRanks":[],"introducedBosses":0,"openedBossChests":0},
"gachaBoxLevel":0,"gachaStars":0,"unclaimedGachaPrizes":[],"gachaBoxStats":[],"equippedInventory":{"tag":"",
"wares":[]},"inventory":{"tag":"","wares":[{CPI_Index::252},{CPI_Index::280},{CPI_Index::313},{CPI_Index::630},
{CPI_Index::640},{CPI_Index::633},{CPI_Index::631},{CPI_Index::632},{CPI_Index::635},{CPI_Index::634},
{CPI_Index::348},{CPI_Index::636}]},"undiscoveredInventory":{"tag":"","wares":[{CPI_Index::640},
{CPI_Index::633},{CPI_Index::631},{CPI_Index::632},{CPI_Index::635},{CPI_Index::634},{CPI_Index::348},
{CPI_Index::636}]},"multiWareInventory":{"tag":"","multiItems":[{"tag":"Powerup","ware":{CPI_Index::520},
"amount":3},{"tag":"Powerup","ware":{CPI_Index::523},"amount":12},{"tag":"Powerup","ware":{CPI_Index::524},
"amount":0},{"tag":"Shard","ware":{CPI_Index::661},"amount":3}]},"undiscoveredMultiWareInventory":{"tag":"",
"wares":[{CPI_Index::524},{CPI_Index::660},{CPI_Index::661}]},"loadout":{"balls":[{CPI_Index::0}],
"powerups":[{CPI_Index::0},{CPI_Index::503},{CPI_Index::0}]},"avatarView":{"avatarControl":{CPI_Index::200},
"backdrop":{CPI_Index::0}},"lookIndex":0,"looks":[{"inventory":{"tag":"equipped","wares":[]},
"traits":[{"name":"Skin","color":{"r":0.8392157,"g":0.5882353,"b":0.41568628,"a":1}},{"name":"Hair",
"color":{"r":0.2901961,"g":0.20784314,"b":0.28235295,"a":1}},{"name":"Outfit","color":{"r":0.14509805,
"g":0.72156864,"b":0.5764706,"a":1}}]}],"challengeStats":{"playedGames":0,"powerupsUsed":0,"averageScore":0,
"forfeits":0,"wins":0,"losses":0},"multiplayerStats":{"playedGames":0,"powerupsUsed":0,"averageScore":0,
"forfeits":0,"wins":0,"losses":0},"itemsBought":0,"photoCounter":0,"photoNameCounter":0,"learnedGameRules":0,
"completedOnboards":0,"onboardVersion":1,"tutoredPowerups":[],"shardsUnlocked":true,"reservedTickets":[],
"claimedPrizes":[],"multiplayerIntroduced":false,"changedPlayerUsername":false,"lastSessionPlayerId":"",
"migratedFromLegacyDatabase":false,"lastSessionBackendPlayerId":"","locationInformation":{"countryCode":"",
"countryName":"","lastUpdated":0},"iosDeviceNotificationToken":"","PlayerReviewRequested":0,
"gameReview":{"PlayerReviewRequested":0,"IsRated":false}})";
