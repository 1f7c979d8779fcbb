// Random events of a duel as they arrive from a peer: an action's envelope and its record, and a sync id. Each must be
// read or refused as the game refuses it, never crash, and a record that reads must read again from its own writing.
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <string_view>

#include "engine/Runtime.h"
#include "engine/base/Device.h"
#include "engine/storage/JsonValue.h"
#include "online/multiplayer/DuelPlayer.h"
#include "online/plexo/Action.h"
#include "online/plexo/RealtimePlexodGame.h"

namespace {

void Read(const Engine::JsonValue& event) {
    if (event.IsText()) {
        RealtimePlexodGame::IsKnownSyncId(event.AsText());
        return;
    }
    Engine::JsonValue written;
    try {
        const Action action = Action::Parse(event);
        written = ActionTypes::Create(action.actionInfoType, action.actionInfo)->Serialize();
    } catch (const std::exception&) {
        // The game drops what does not read, and logs it.
        return;
    }
    const Action again = Action::Parse(Engine::JsonValue::Parse(
        Engine::JsonValue::MakeObject({{"aIT", event.Find("aIT")->AsText()}, {"aI", written}, {"p", "peer"}}).Dump()));
    if (ActionTypes::Create(again.actionInfoType, again.actionInfo)->Serialize() != written)
        std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
    // The records' references name content, as in the game.
    static Engine::Runtime runtime(Engine::InstalledFolder() + "/assets");
    RegisterDuelActions();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    try {
        Read(Engine::JsonValue::Parse(std::string_view(reinterpret_cast<const char*>(data), size)));
    } catch (const Engine::JsonError&) {
        // Not even JSON: the link refuses it before the game sees it.
    }
    return 0;
}
