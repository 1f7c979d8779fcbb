#include "profile/persistence/PersistenceManager.h"

#include "engine/base/Log.h"
#include "engine/base/Shared.h"
#include "engine/base/Time.h"
#include "engine/reflection/Reflect.h"
#include "engine/scene/Node.h"
#include "engine/storage/Preferences.h"
#include "profile/persistence/DefaultSet.h"
#include "profile/persistence/PersistentItems.h"

namespace Cassette {

ULVARO_REGISTER(PersistenceManager);

void PersistenceManager::Describe(Engine::TypeBuilder<PersistenceManager>& type) {
    type.Field("savesPerSecond", &PersistenceManager::savesPerSecond)
        .Field("persistents", &PersistenceManager::persistents)
        .Field("defaultSet", &PersistenceManager::defaultSet)
        .Field("persistentItems", &PersistenceManager::persistentItems)
        .Field("unsavedNotice", &PersistenceManager::unsavedNotice);
}

void PersistenceManager::Initialize() {
    saver.Initialize(this);
    LoadPersistents();
    initialized = true;
}

void PersistenceManager::LoadPersistents() {
    for (const auto& persistent : persistents) {
        saver.LoadPersistent(*persistent);
        if (const auto validatable = persistent.As<Validatable>()) {
            Engine::Guarded([&] { validatable->OnPersistentLoadValidate(); });
        }
    }
}

void PersistenceManager::LoadPersistentDefault(Engine::Asset& persistent) const {
    if (const auto json = defaultSet ? defaultSet->GetDecodedDefaultJsonOf(persistent) : std::nullopt) {
        persistentItems->Overwrite(persistent, *json);
    }
}

void PersistenceManager::RecordPersistents() {
    for (const auto& persistent : persistents) {
        if (persistent != editingPersistent) {
            Engine::Guarded([&] { saver.RecordPersistent(*persistent); });
        }
    }
    Flush();
}

void PersistenceManager::Save() {
    InitializeIfDue();
    RecordPersistents();
}

void PersistenceManager::Record() {
    Save();
    for (const auto& recorder : GetNode().FindAll<Recorder>()) {
        recorder->OnRecord();
    }
}

void PersistenceManager::RecordLastingChanges() {
    InitializeIfDue();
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
        hasToldOfRefusal = false;
    } else if (!hasToldOfRefusal && !isQuitting && unsavedNotice) {
        hasToldOfRefusal = true;
        if (!unsavedNotice->IsDisplayed()) {
            unsavedNotice->Display();
        }
    }
}

void PersistenceManager::EachLateFrame() {
    // The real time, so that after a long frame the checks catch up rather than wait out the cut.
    const float delta = Engine::Time::RealDelta();
    time += delta;
    sinceWholeSave += delta;
    if (const float surplus = time - 1 / savesPerSecond; surplus > 0) {
        time = surplus;
        if (sinceWholeSave >= kClockSavePeriod) {
            sinceWholeSave = 0;
            Save();
        } else {
            RecordLastingChanges();
        }
    }
}

void PersistenceManager::WhenQuitting() {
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
