/*
 * Loads a list of assets through the saver, then records them from the frame loop, on quitting and
 * on demand. Saves and timed checks first load if that is still due, since otherwise unloaded
 * state would replace the stored one. A cloud blob has two ways in: one lays it over the
 * persistents in memory and saves, the other writes only to the store and holds recording until
 * the game reloads. Both recording paths end in the same flush, which also notices when the store
 * refuses to write.
 */
#include "profile/persistence/PersistenceManager.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/base/Shared.h"
#include "engine/base/Time.h"
#include "engine/reflection/Reflect.h"
#include "engine/scene/Node.h"
#include "engine/storage/Json.h"
#include "engine/storage/JsonValue.h"
#include "engine/storage/Preferences.h"
#include "profile/persistence/DefaultSet.h"
#include "profile/persistence/PersistentItems.h"
#include "ui/shell/PopupDisplay.h"

namespace Cassette {

ULVARO_REGISTER(PersistenceManager);

void PersistenceManager::Describe(Engine::TypeBuilder<PersistenceManager>& type) {
    type.Field("savesPerSecond", &PersistenceManager::savesPerSecond)
        .Field("persistents", &PersistenceManager::persistents)
        .Field("defaultSet", &PersistenceManager::defaultSet)
        .Field("persistentItems", &PersistenceManager::persistentItems)
        .Field("unsavedNotice", &PersistenceManager::unsavedNotice)
        .Method("Record", &PersistenceManager::Record);
}

void PersistenceManager::Initialize() {
    saver.Initialize(this);
    LoadPersistents();
    initialized = true;
}

void PersistenceManager::LoadPersistents() {
    for (const auto& persistent : persistents) {
        saver.LoadPersistent(*persistent);
        // Validation follows each load directly, so a persistent is validated before later ones in
        // the list are loaded and must not count on their loaded values.
        if (const auto validatable = persistent.As<Validatable>()) {
            Engine::Guarded([&] { validatable->OnPersistentLoadValidate(); });
        }
    }
}

void PersistenceManager::LoadPersistentDefault(Engine::Asset& persistent) const {
    // Without a default set, or without an entry in it, the persistent stays as it is.
    if (const auto json = defaultSet ? defaultSet->GetDecodedDefaultJsonOf(persistent) : std::nullopt) {
        persistentItems->Overwrite(persistent, *json);
    }
}

void PersistenceManager::RecordPersistents() {
    if (recordingHeld)
        return;
    for (const auto& persistent : persistents) {
        if (persistent != editingPersistent) {
            Engine::Guarded([&] { saver.RecordPersistent(*persistent); });
        }
    }
    // The flush comes after the loop, not inside it, so that changes to several persistents go out
    // in one write.
    Flush();
}

void PersistenceManager::Save() {
    InitializeIfDue();
    RecordPersistents();
}

void PersistenceManager::Record() {
    Save();
    // Inside this class the name means the nested interface with OnRecord, not the component base
    // Cassette::Recorder. The recorders run after the save, so they find the store up to date.
    for (const auto& recorder : GetNode().FindAll<Recorder>()) {
        recorder->OnRecord();
    }
}

void PersistenceManager::RecordLastingChanges() {
    InitializeIfDue();
    // A loaded cloud save waits for its reload; the scene before it must not write over it.
    if (recordingHeld)
        return;
    for (const auto& persistent : persistents) {
        if (persistent != editingPersistent) {
            Engine::Guarded([&] { saver.RecordLastingChange(*persistent); });
        }
    }
    Flush();
}

void PersistenceManager::Flush() {
    auto& store = Engine::Shared<Engine::Preferences>();
    store.Flush();
    if (!store.IsRefused()) {
        // A flush that goes through arms the notice again for the next refusal.
        hasToldOfRefusal = false;
    } else if (!hasToldOfRefusal && !isQuitting && unsavedNotice) {
        hasToldOfRefusal = true;
        // A notice that is already on screen counts as told.
        if (!unsavedNotice->IsDisplayed()) {
            unsavedNotice->Display();
        }
    }
}

std::vector<SavedItem> PersistenceManager::GetRecordableSavedItems() const {
    std::vector<SavedItem> items;
    items.reserve(persistents.size());
    for (const auto& persistent : persistents)
        items.push_back(saver.GetSavedItem(*persistent));
    return items;
}

std::string PersistenceManager::GetByteSaveInformation() const {
    SavedItemSet set{.savedItems = GetRecordableSavedItems()};
    return EncodeUtf16Le(Engine::Json::Write(Engine::Value::Of(set)));
}

bool PersistenceManager::LoadFromByteInformation(std::string_view bytes) {
    SavedItemSet set;
    try {
        Engine::Json::Read(DecodeUtf16Le(bytes), Engine::Value::Of(set));
    } catch (const std::exception& failure) {
        Engine::Log::Error(std::string("The cloud save does not read, and is not loaded: ") + failure.what());
        return false;
    }
    return LoadFromSavedItems(set.savedItems);
}

bool PersistenceManager::LoadFromSavedItems(const std::vector<SavedItem>& savedItems) {
    InitializeIfDue();
    std::vector<std::string> before;
    before.reserve(persistents.size());
    for (const auto& persistent : persistents)
        before.push_back(Engine::Json::Write(Engine::Value::Of(*persistent)));
    // Declared outside the try so that the handler knows how far the loop came. If the item at
    // index 2 fails, laid is 2, and the persistents at 0 and 1 get their snapshots back.
    std::size_t laid = 0;
    try {
        for (; laid < persistents.size(); ++laid)
            saver.LoadPersistentFromSavedItems(*persistents[laid], savedItems);
    } catch (const std::exception& failure) {
        Engine::Log::Error(std::string("The cloud save does not read, and is not loaded: ") + failure.what());
        for (std::size_t i = 0; i < laid; ++i)
            Engine::Guarded([&] { persistentItems->Overwrite(*persistents[i], before[i]); });
        return false;
    }
    Save();
    return true;
}

bool PersistenceManager::StoreFromByteInformation(std::string_view bytes) {
    InitializeIfDue();
    std::vector<std::pair<std::string, std::string>> entries;
    try {
        SavedItemSet set;
        Engine::Json::Read(DecodeUtf16Le(bytes), Engine::Value::Of(set));
        for (const auto& persistent : persistents) {
            // Taken only for the id, which is matched against the blob's items.
            const SavedItem own = saver.GetSavedItem(*persistent);
            const auto item = std::ranges::find(set.savedItems, own.id, &SavedItem::id);
            // An unlisted persistent has no id to be stored under. One that the blob lacks, or has
            // only empty data for, is passed over, so its stored entry stays.
            if (own.id == PersistentItems::kNotFound || item == set.savedItems.end() || item->data.empty())
                continue;
            // An entry that would not load at the restart is refused here, with the whole blob.
            Engine::JsonValue::Parse(persistentItems->Decode(item->data));
            // The data is kept with its tokens; decoding above was only a test. Instance ids
            // belong to the running game and would not do as a lasting form.
            entries.emplace_back(std::to_string(own.id), item->data);
        }
    } catch (const std::exception& failure) {
        Engine::Log::Error(std::string("The cloud save does not read, and is not loaded: ") + failure.what());
        return false;
    }
    Engine::Preferences& store = Engine::Shared<Engine::Preferences>();
    // Nothing is written until every entry has passed, which is what makes a refusal leave the
    // store untouched.
    for (auto& [key, data] : entries)
        store.Set(key, std::move(data));
    recordingHeld = true;
    return true;
}

void PersistenceManager::EachLateFrame() {
    // The real time, so that after a long frame the checks catch up rather than wait out the cut.
    const float delta = Engine::Time::RealDelta();
    time += delta;
    sinceWholeSave += delta;
    // The surplus is carried over instead of dropped. At 3 saves per second a check is due after
    // about 0.333 s: at 0.4 s it runs and leaves 0.067, and after a frame of 1 s it leaves 0.667,
    // so the next frame checks again.
    if (const float surplus = time - 1 / savesPerSecond; surplus > 0) {
        time = surplus;
        // Only a whole save made here resets this clock; saves from elsewhere do not put it off.
        // It is looked at only when a check is due, so the period is a minimum.
        if (sinceWholeSave >= kClockSavePeriod) {
            sinceWholeSave = 0;
            Save();
        } else {
            RecordLastingChanges();
        }
    }
}

void PersistenceManager::WhenQuitting() {
    // Set before saving, so that a refused flush no longer opens a notice, and so that destruction
    // knows to save once more.
    isQuitting = true;
    Save();
}

void PersistenceManager::WhenDestroyed() {
    // Components that hear of the quit after this one may have changed something since.
    if (isQuitting) {
        Save();
    }
}

void PersistenceManager::InitializeIfDue() {
    if (!initialized) {
        Initialize();
    }
}

}  // namespace Cassette
