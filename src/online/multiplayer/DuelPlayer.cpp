/*
 * Builds, cleans and translates the records that describe a duel player and the actions two
 * devices exchange during an online duel. A player record is filled from the local profile, with
 * scene objects turned into ids by `SceneObjectEncoder`, while one that came from elsewhere can be
 * trimmed by `MakeFitToShow`. Drawn powerups and opening stones have paired conversions, one for
 * the sender and one for the receiver, so a change to one half needs the matching change in the
 * other. `RegisterDuelActions` lists the action types.
 */
#include "online/multiplayer/DuelPlayer.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Format.h"
#include "engine/base/Log.h"
#include "engine/math/Color.h"
#include "engine/reflection/Reflect.h"
#include "goods/wallet/Ware.h"
#include "match/board/Ball.h"
#include "match/board/Powerup.h"
#include "online/multiplayer/MultiplayerIdentity.h"
#include "online/multiplayer/MultiplayerManager.h"
#include "profile/avatars/AvatarView.h"
#include "profile/avatars/Look.h"
#include "profile/lum/AvatarPiece.h"
#include "profile/persistence/SceneObjectEncoder.h"
#include "profile/player/CharacterManager.h"
#include "profile/player/PlayerProfile.h"
#include "wire/Backend.h"

void DuelPlayer::Describe(Engine::TypeBuilder<DuelPlayer>& type) {
    type.Base<PlayerInfo>()
        .Field("username", &DuelPlayer::username)
        .Field("rank", &DuelPlayer::rank)
        .Field("maxRank", &DuelPlayer::maxRank)
        .Field("lookWares", &DuelPlayer::lookWares)
        .Field("balls", &DuelPlayer::balls)
        .Field("powerups", &DuelPlayer::powerups)
        .Field("backdrop", &DuelPlayer::backdrop)
        .Field("traits", &DuelPlayer::traits);
}

// The result is null without a session, and also when the session's identity is absent or of
// another type, because the cast then yields null. Callers have to check it.
std::shared_ptr<DuelPlayer> DuelPlayer::Self() {
    const auto session = MultiplayerManager::Instance();
    if (!session)
        return nullptr;
    auto* identity = dynamic_cast<MultiplayerIdentity*>(session->GetIdentity());
    return identity != nullptr ? identity->Self() : nullptr;
}

void DuelPlayer::SetRank(int value) {
    rank = value;
    // The template argument is spelled out because `maxRank` has 64 bits and `value` is an `int`.
    // With `maxRank` at 1300, a new rank of 1250 leaves it alone and 1350 raises it to 1350.
    maxRank = std::max<std::int64_t>(maxRank, value);
}

std::string DuelPlayer::ColorText(const Engine::Color& color) {
    const auto channel = [](float value) {
        // Clamping before scaling keeps each channel within 0 to 255 and so at two hex digits. The
        // colour (1, 0.5, 0, 1) becomes FF8000FF: 0.5 gives 127.5, which rounds to 128, or 80 in
        // hex.
        return static_cast<unsigned>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f));
    };
    return Engine::Format("{:02X}{:02X}{:02X}{:02X}", channel(color.r), channel(color.g), channel(color.b),
                          channel(color.a));
}

// Rebuilds the record in place: the lists and traits are emptied or overwritten, so repeated calls
// leave no old entries behind. `maxRank` alone carries over, since the rank goes through
// `SetRank`.
void DuelPlayer::GenerateFromProfile(const std::string& identityUsername, int identityRank) {
    Engine::Log::Info("Converting wares");
    PlayerProfile& profile = CharacterManager::Player();
    const Look look = profile.GetMergedLook();
    lookWares.clear();
    for (const auto& ware : look.Inventory().wares) {
        // The null test has to come first, as the content test dereferences the ware. Wares
        // without look content are left out of the record.
        if (ware && Look::HasLookContent(*ware))
            lookWares.push_back(SceneObjectEncoder::GetId(ware));
    }
    balls.clear();
    for (const Mercantile::MultiWare& stack : profile.multiWareInventory.GetMultiWaresWithContent<Ball>())
        balls.push_back(SceneObjectEncoder::GetId(stack.ware));
    // The peer decodes powerup templates, so the templates travel rather than their wares.
    powerups = SceneObjectEncoder::Convert(profile.multiWareInventory.GetItemsFromWares<Powerup>());
    backdrop = SceneObjectEncoder::GetId(profile.GetAvatarView().GetBackdrop());
    // Traits are keyed by name, so of two traits with the same name the later one stays.
    traits.clear();
    for (const Lum::TraitValue& trait : look.Traits())
        traits[trait.name] = ColorText(trait.color);
    username = identityUsername;
    SetRank(identityRank);
}

// Copies the name byte by byte into a new string and leaves out what may not be shown, then limits
// the numbers and lists. `changed` gathers every difference along the way, so a record already
// within the limits comes back untouched with false.
bool DuelPlayer::MakeFitToShow() {
    bool changed = false;
    std::string name;
    std::size_t units = 0;
    for (const char c : username) {
        const auto byte = static_cast<unsigned char>(c);
        // In UTF-8 a continuation byte has the top bits 10, and any other byte starts a character.
        // An é is the bytes C3 A9: C3 starts it and counts as one unit, A9 adds none.
        const bool starts = (byte & 0xC0U) != 0x80U;
        // The limit is tested only where a character starts, so the continuation bytes of the last
        // admitted character are still copied and the cut never splits it. Dropped characters use
        // up no units.
        if (starts && units == Wire::Backend::kMaxUsernameUnits)
            break;
        if (c == '<' || c == '>' || byte < 0x20U) {
            changed = true;
            continue;
        }
        units += starts ? 1 : 0;
        name += c;
    }
    // A name cut at the limit left the loop without setting `changed`; the shorter length reveals
    // it. This must be compared before the move below empties `username`.
    changed = changed || name.size() != username.size();
    username = std::move(name);
    for (std::int64_t* value : {&rank, &maxRank}) {
        changed = changed || *value < 0;
        *value = std::max<std::int64_t>(*value, 0);
    }
    for (std::vector<std::string>* list : {&lookWares, &balls, &powerups}) {
        changed = changed || list->size() > kMaxListed;
        // Taking the smaller size matters, because a plain resize to `kMaxListed` would pad
        // shorter lists with empty ids.
        list->resize(std::min(list->size(), kMaxListed));
    }
    changed = changed || traits.size() > kMaxTraits;
    // The map is sorted by name, so the names that sort last go first, and the same input keeps
    // the same traits.
    while (traits.size() > kMaxTraits)
        traits.erase(std::prev(traits.end()));
    return changed;
}

void MatchDuelPlayer::Describe(Engine::TypeBuilder<MatchDuelPlayer>& type) {
    type.Base<DuelPlayer>()
        .Field("playerFileId", &MatchDuelPlayer::playerFileId)
        .Field("peerId", &MatchDuelPlayer::peerId);
}

void PseudoDuelPlayer::Describe(Engine::TypeBuilder<PseudoDuelPlayer>& type) {
    type.Base<DuelPlayer>();
}

void DuelInfo::Describe(Engine::TypeBuilder<DuelInfo>& type) {
    type.Base<RoomInfo>().Field("rank", &DuelInfo::rank);
}

DuelInfo DuelInfo::BuildFrom(const DuelPlayer& duelPlayer) {
    DuelInfo info;
    info.rank = duelPlayer.rank;
    return info;
}

void RemoteMoveAction::Describe(Engine::TypeBuilder<RemoteMoveAction>& type) {
    type.Base<ActionInfo>()
        .Field("moveIndex", &RemoteMoveAction::moveIndex)
        .Field("playerIndex", &RemoteMoveAction::playerIndex)
        .Field("slotIndex", &RemoteMoveAction::slotIndex);
}

void RemotePowerupAction::Describe(Engine::TypeBuilder<RemotePowerupAction>& type) {
    type.Base<ActionInfo>()
        .Field("powerupId", &RemotePowerupAction::powerupId)
        .Field("playerIndex", &RemotePowerupAction::playerIndex)
        .Field("slotIndex", &RemotePowerupAction::slotIndex);
}

void RemoteDrawPowerupAction::Describe(Engine::TypeBuilder<RemoteDrawPowerupAction>& type) {
    type.Base<ActionInfo>().Field("powerups", &RemoteDrawPowerupAction::powerups);
}

// Turns the templates into ids for sending; `GetPowerups` is the way back on the receiving device.
RemoteDrawPowerupAction RemoteDrawPowerupAction::CreateFrom(const std::vector<Engine::Ref<Powerup>>& templates) {
    RemoteDrawPowerupAction action;
    action.powerups = SceneObjectEncoder::Convert(templates);
    return action;
}

std::vector<Engine::Ref<Powerup>> RemoteDrawPowerupAction::GetPowerups() const {
    return SceneObjectEncoder::Deconvert<Powerup>(powerups);
}

void SlotPopulateAction::Describe(Engine::TypeBuilder<SlotPopulateAction>& type) {
    type.Base<ActionInfo>()
        .Field("player1Slots", &SlotPopulateAction::player1Slots)
        .Field("player1Store", &SlotPopulateAction::player1Store)
        .Field("player2Slots", &SlotPopulateAction::player2Slots)
        .Field("player2Store", &SlotPopulateAction::player2Store);
}

// Stores both rows with their pits in reverse order, while the stores are copied as they are. Pits
// {4, 4, 5} for the first row and {1, 2, 3} for the second are sent as {5, 4, 4} and {3, 2, 1}.
SlotPopulateAction SlotPopulateAction::CreateFrom(const std::vector<Row>& slotDesigns) {
    SlotPopulateAction action;
    // Both rows are read below, so a design with fewer than two gives an action with empty rows
    // and zero stores. Rows beyond the second are ignored.
    if (slotDesigns.size() < 2)
        return action;
    const auto reversed = [](const std::vector<int>& slots) {
        return std::vector<std::int64_t>(slots.rbegin(), slots.rend());
    };
    std::string counts;
    for (const int count : slotDesigns[0].slots)
        counts += Engine::Format("{} ", count);
    Engine::Log::Info(counts);
    action.player1Slots = reversed(slotDesigns[0].slots);
    action.player2Slots = reversed(slotDesigns[1].slots);
    action.player1Store = slotDesigns[0].store;
    action.player2Store = slotDesigns[1].store;
    return action;
}

std::vector<SlotPopulateAction::Row> SlotPopulateAction::ToBoardDesign() const {
    // The records hold 64-bit counts and the board design holds `int`; what `CreateFrom` wrote
    // started as `int` and fits.
    const auto narrowed = [](const std::vector<std::int64_t>& slots) {
        std::vector<int> counts;
        counts.reserve(slots.size());
        for (const std::int64_t count : slots)
            counts.push_back(static_cast<int>(count));
        return counts;
    };
    std::string logged;
    for (const std::int64_t count : player1Slots)
        logged += Engine::Format("{} ", count);
    logged += " ";
    for (const std::int64_t count : player2Slots)
        logged += Engine::Format("{} ", count);
    Engine::Log::Info(logged);
    // The rows swap places here, because the sender's first player is the receiver's second. The
    // pits were already reversed by `CreateFrom` and must not be reversed again: the example there
    // arrives as {3, 2, 1} for the first row and {5, 4, 4} for the second.
    return {Row{narrowed(player2Slots), static_cast<int>(player2Store)},
            Row{narrowed(player1Slots), static_cast<int>(player1Store)}};
}

void RemoteForfeitAction::Describe(Engine::TypeBuilder<RemoteForfeitAction>& type) {
    type.Base<ActionInfo>().Field("forfeit", &RemoteForfeitAction::forfeit);
}

void RemoteGameOverRankAction::Describe(Engine::TypeBuilder<RemoteGameOverRankAction>& type) {
    type.Base<ActionInfo>().Field("rank", &RemoteGameOverRankAction::rank);
}

void RemoteRematchRequestAction::Describe(Engine::TypeBuilder<RemoteRematchRequestAction>& type) {
    type.Base<ActionInfo>().Field("request", &RemoteRematchRequestAction::request);
}

// A new kind of duel action needs its own line here, besides its `Describe`, before a peer can
// name it.
void RegisterDuelActions() {
    ActionTypes::Register<RemoteMoveAction>();
    ActionTypes::Register<RemotePowerupAction>();
    ActionTypes::Register<RemoteDrawPowerupAction>();
    ActionTypes::Register<SlotPopulateAction>();
    ActionTypes::Register<RemoteForfeitAction>();
    ActionTypes::Register<RemoteGameOverRankAction>();
    ActionTypes::Register<RemoteRematchRequestAction>();
}
