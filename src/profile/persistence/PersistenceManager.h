#pragma once

#include "engine/scene/Component.h"
#include "profile/persistence/Saver.h"
#include "profile/persistence/Validatable.h"

class PopupDisplay;

namespace Cassette {

class DefaultSet;

/// Makes a list of assets, the persistents, survive restarts. It loads them when it is created, which is before
/// anything else in the scene, and saves those that have changed a few times a second and when the game ends.
class PersistenceManager : public Engine::Component {
public:
    using Validatable = Cassette::Validatable;

    /// A component beside the manager that keeps the save somewhere else as well.
    class Recorder {
    public:
        virtual ~Recorder() = default;
        virtual void OnRecord() = 0;
    };

    static void Describe(Engine::TypeBuilder<PersistenceManager>& type);

    void Initialize();
    void LoadPersistents();
    void LoadPersistentDefault(Engine::Asset& persistent) const;
    /// All changes reach the disk together, so a purchase never loses one of its halves.
    void RecordPersistents();
    /// Records now, after loading if that is still to do.
    void Save();
    /// Saves, and tells the recorders.
    void Record();

    /// The cloud blob's items: every persistent in list order, the one a tool is editing as well.
    std::vector<SavedItem> GetRecordableSavedItems() const;
    /// The cloud blob: the items as the record's JSON, in UTF-16 little-endian.
    std::string GetByteSaveInformation() const;
    /// Reads a cloud blob and lays it over the persistents. Gives false, changing nothing, where it does not read.
    bool LoadFromByteInformation(std::string_view bytes);
    /// Lays the items over the persistents, then saves. All or nothing: where one item does not read, every persistent
    /// is put back as it was, nothing is saved, and it gives false.
    bool LoadFromSavedItems(const std::vector<SavedItem>& savedItems);
    /// Writes a cloud blob's entries into the store for the scene that a reload starts, leaving the persistents in
    /// memory as they are, so that nothing in the running scene holds a part of the loaded state that is gone. A
    /// persistent without an item, or with an empty one, keeps its stored entry. All or nothing: where one item does
    /// not read, nothing is written and it gives false. It does not flush, so that the caller's own entries reach the
    /// disk together with the blob's; it holds recording, so that the running scene cannot write over them.
    bool StoreFromByteInformation(std::string_view bytes);
    /// While held, the persistents are not recorded: after a cloud load, until the game reloads, so that the old scene
    /// cannot write its state over the loaded one.
    void HoldRecording(bool hold) { recordingHeld = hold; }

    float savesPerSecond = 3;
    std::vector<Engine::Ref<Engine::Asset>> persistents;
    Engine::Ref<DefaultSet> defaultSet;
    Engine::Ref<PersistentItems> persistentItems;
    /// Left out of recording, while a tool changes it.
    Engine::Ref<Engine::Asset> editingPersistent;
    /// Tells the player once that saves are refused, as on a full disk. What was not saved is kept and tried again at
    /// every check; the notice comes again only after a save has succeeded in between.
    Engine::Ref<PopupDisplay> unsavedNotice;

private:
    void WhenCreated() override { InitializeIfDue(); }
    /// Records what has changed beyond the clock; time that passed is written with the next such change, or after a
    /// while. What is stored still reads back right, since a countdown and the time it was saved move together.
    void RecordLastingChanges();
    void EachLateFrame() override;
    void WhenQuitting() override;
    void WhenDestroyed() override;
    void InitializeIfDue();
    void Flush();

    SerializedSaver saver;
    /// How often a change that only the clock made is written all the same, in seconds.
    static constexpr float kClockSavePeriod = 60;

    float time = 0;
    float sinceWholeSave = 0;
    bool initialized = false;
    bool isQuitting = false;
    bool hasToldOfRefusal = false;
    bool recordingHeld = false;
};

}  // namespace Cassette
