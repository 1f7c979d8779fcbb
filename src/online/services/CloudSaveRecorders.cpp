/*
 * Copies the local save to the cloud and settles which copy stays when the two differ. The
 * backend's recorder sends a full copy on each record and does not look back. The game services'
 * recorder works through callbacks: it opens the saved game, reads it if its version is not the
 * one last shared, compares the contents, and then loads, commits or asks the player. The stored
 * bond links these steps across runs, so it is flushed before a commit leaves, after an answer and
 * before a reload. The legacy recorder at the end only checks its list and notes the time.
 */
#include "online/services/CloudSaveRecorders.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <ctime>
#include <functional>

#include "engine/Runtime.h"
#include "engine/base/Log.h"
#include "engine/base/Shared.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/Picture.h"
#include "engine/graphics/Renderer.h"
#include "engine/reflection/Reflect.h"
#include "engine/scene/Node.h"
#include "engine/services/Backend.h"
#include "engine/storage/Json.h"
#include "engine/storage/Preferences.h"
#include "foundation/configuration/SettingsManager.h"
#include "foundation/core/Poller.h"
#include "foundation/core/Print.h"
#include "foundation/core/Timer.h"
#include "online/backend/BackendManager.h"
#include "online/backend/BackendTime.h"
#include "online/services/CloudSaveBond.h"
#include "online/services/DataFoundPopupDisplay.h"
#include "online/services/GameServicesManager.h"
#include "profile/persistence/SavedItems.h"
#include "profile/persistence/Strangeness.h"
#include "profile/time/TimeManager.h"
#include "ui/shell/UIManager.h"

ULVARO_REGISTER(BackendRecorder);
ULVARO_REGISTER(GameServicesRecorder);
ULVARO_REGISTER(DatabaseRecorder);

namespace {

constexpr float kAuthenticatedPoll = 1;
constexpr float kReloadDelay = 1;
constexpr float kCoverDelay = 0.5F;
constexpr int kCoverWidth = 512;
constexpr int kCoverHeight = 350;
constexpr float kCoverTop = 0.07F;

// This is the player's setting, which can say yes before the platform has authenticated anyone;
// OnSignInUpdate waits for both. A missing settings manager counts as no.
bool SettingsSayGameServices() {
    const auto settings = SettingsManager::Instance();
    return settings && settings->gameSettings &&
           settings->gameSettings->IsSignedIn(GameSettings::SignInOptions::GameServices);
}

// May be null, and is asked for again after each wait instead of being kept.
Engine::GameServices* PlatformServices() {
    return Engine::Provided<Engine::GameServices>();
}

/// The recorder's lines go to the on-screen log, and to the game's log, where an operator can follow the cloud's
/// choices.
void Tell(const std::string& line) {
    Print::Log(line);
    Engine::Log::Info("[Cloud save] " + line);
}

void LinkCredentials() {
    if (const auto manager = GameServicesManager::Instance())
        manager->LinkCredentials();
}

}  // namespace

// The backend's copy.

void BackendRecorder::SaveData::Describe(Engine::TypeBuilder<SaveData>& type) {
    type.Field("data", &SaveData::data).Field("date", &SaveData::date);
}

void BackendRecorder::Describe(Engine::TypeBuilder<BackendRecorder>& type) {
    type.Base<Component>();
}

// Each part is optional: without a persistence manager the data stays empty, and without the
// backend's clock the date stays 0.
BackendRecorder::SaveData BackendRecorder::MakeSaveData() const {
    SaveData record;
    if (const auto persistence = GetNode().Find<Cassette::PersistenceManager>())
        record.data = Cassette::DecodeUtf16Le(persistence->GetByteSaveInformation());
    const auto backend = BackendManager::Instance();
    // Ticks are 100 nanoseconds long, so 10,000 of them make a millisecond: 25,000 ticks become 2.
    if (backend && backend->Time)
        record.date = backend->Time->Ticks() / 10'000;
    return record;
}

std::string BackendRecorder::GetSaveDataString() const {
    SaveData record = MakeSaveData();
    return Engine::Json::Write(Engine::Value::Of(record));
}

void BackendRecorder::OnRecord() {
    Engine::BackendService* backend = Engine::Provided<Engine::BackendService>();
    // Tested first, because building the record serialises the whole save.
    if (!backend)
        return;
    std::string record;
    try {
        record = GetSaveDataString();
    } catch (const std::exception& failure) {
        // The failure ends here, so an exception from making this copy does not reach the code
        // that asked for the record.
        Engine::Log::Error(std::string("The backend's copy of the save cannot be made: ") + failure.what());
        return;
    }
    backend->UpdateUserData({{"saveData", record}}, {});
}

// The game services' saved game.

void GameServicesRecorder::Describe(Engine::TypeBuilder<GameServicesRecorder>& type) {
    type.Base<Component>()
        .Field("strangenessOnLoad", &GameServicesRecorder::strangenessOnLoad, Engine::Transient{})
        .Method("Check", &GameServicesRecorder::Check)
        .Method("Reload", &GameServicesRecorder::Reload, Zekko::TestHookAttribute{});
}

// Null where the node has no persistence manager; the callers test for it.
Cassette::PersistenceManager* GameServicesRecorder::Persistence() {
    return GetNode().Find<Cassette::PersistenceManager>().Get();
}

// After a cloud load the flag is used up here, so it skips one start and no more. That start also
// returns before the listener is added, so sign-in updates do not reach this component, while
// OnRecord still runs its checks.
void GameServicesRecorder::WhenStarted() {
    CloudLoadState& state = Engine::Shared<CloudLoadState>();
    if (state.dontCheckOnLoad) {
        state.dontCheckOnLoad = false;
        return;
    }
    if (const auto settings = SettingsManager::Instance(); settings && settings->gameSettings) {
        settings->gameSettings->AddSignInUpdateListener(this);
        listening = true;
    }
}

void GameServicesRecorder::WhenDestroyed() {
    // Only a listener that was really added is removed; a start that was skipped after a cloud
    // load added none.
    if (!listening)
        return;
    if (const auto settings = SettingsManager::Instance(); settings && settings->gameSettings)
        settings->gameSettings->RemoveSignInUpdateListener(this);
}

// The setting can change before the platform has finished signing in, so the check waits in a
// poll. It is tied to this component because the poll can outlast it.
void GameServicesRecorder::OnSignInUpdate() {
    if (!SettingsSayGameServices())
        return;
    Core::Poller::Poll([] { return PlatformServices() && PlatformServices()->IsAuthenticated(); },
                       Engine::TiedTo(*this, [this] { Check(); }), kAuthenticatedPoll);
}

// Each record while signed in runs the whole cycle of opening, comparing and perhaps committing,
// not just an upload.
void GameServicesRecorder::OnRecord() {
    const auto manager = GameServicesManager::Instance();
    if (manager && manager->SignedIn)
        Check();
}

// Does not test for a sign-in itself; OnSignInUpdate and OnRecord do that before they call it. The
// work goes on in OnGameOpened when the platform answers.
void GameServicesRecorder::Check() {
    Engine::GameServices* platform = PlatformServices();
    if (!platform)
        return;
    Print::Log("User authenticated");
    platform->OpenSavedGame(saveName, Engine::TiedTo(*this, [this](const auto& opened) { OnGameOpened(opened); }));
}

std::int64_t GameServicesRecorder::LocalPlayMilliseconds() const {
    const auto time = TimeManager::Instance();
    // Play time comes in seconds: 90 becomes 90,000. Without a time manager it is 0.
    return time ? time->GetTotalPlayTime() * 1000 : 0;
}

// Picks one of three ways. A blank description means nothing was saved yet, so the local state is
// committed. If the bond names the cloud's version, say 7 and 7, the local state is committed
// without reading the cloud. Any other version is read first and handed to Decide, since
// committing unseen could bury another device's progress.
void GameServicesRecorder::OnGameOpened(const Engine::BackendResult<Engine::SavedGameMetadata>& opened) {
    Cassette::PersistenceManager* persistence = Persistence();
    if (!opened.Succeeded() || !persistence) {
        Tell("Open save game failed");
        LinkCredentials();
        return;
    }
    const Engine::SavedGameMetadata& game = *opened.value;
    Tell("Open save game successfull");
    Tell("Saved game data is " + game.fileName + " " + (game.isOpen ? "True" : "False") + " " +
         std::to_string(game.playedMilliseconds) + " " + game.description);
    // Each commit writes the device's marker as the description, so one with nothing but white
    // space is taken for a new, empty slot.
    const auto first = game.description.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) {
        Tell("No saved game found, saving the local state");
        SaveGame(game, persistence->GetByteSaveInformation());
        LinkCredentials();
    } else if (CloudSaveBond::Read().Shares(game.version)) {
        // The cloud holds nothing that this installation has not seen: what is here is the newest.
        Tell("Loaded gets priority, Saving.");
        SaveGame(game, persistence->GetByteSaveInformation());
    } else {
        // The cloud has moved on since this installation last shared it, or they never shared: what each holds
        // decides, and the player where both hold progress that the other lacks.
        Engine::GameServices* platform = PlatformServices();
        if (!platform)
            return;
        // The callback holds its own copy of the metadata, because the reference passed to this
        // method may be gone by the time the read ends.
        platform->ReadSavedGame(game,
                                Engine::TiedTo(*this, [this, game](const Engine::BackendResult<std::string>& read) {
                                    if (!read.Succeeded()) {
                                        Tell("The saved game does not read; this device's progress stays");
                                        return;
                                    }
                                    Decide(game, *read.value);
                                }));
    }
}

// The tests go from the clearest case to the least clear, and each relies on those before it
// having failed. Say the bond holds version 5 with progress A. Local A against cloud version 6
// with B loads the cloud, since nothing here is new. Local C against that same cloud asks the
// player, since both sides have moved on.
void GameServicesRecorder::Decide(const Engine::SavedGameMetadata& game, const std::string& cloudBytes) {
    Cassette::PersistenceManager* persistence = Persistence();
    if (!persistence)
        return;
    // Taken once, so that the bytes compared are the same bytes that are committed further down.
    const std::string localBytes = persistence->GetByteSaveInformation();
    const std::optional<SaveHoldings> cloud = SaveHoldings::Of(*persistence, cloudBytes);
    const std::optional<SaveHoldings> local = SaveHoldings::Of(*persistence, localBytes);
    // If either side cannot be summarised there is nothing to compare, so neither copy is touched
    // and the bond stays as it was.
    if (!cloud || !local) {
        Tell("The saved game does not read; this device's progress stays");
        return;
    }
    CloudSaveBond bond = CloudSaveBond::Read();
    if (cloud->progress == local->progress) {
        Tell("The saved game holds this device's progress");
        // No commit is needed. Taking over the cloud's version lets the next check find it shared
        // and commit straight away.
        bond = {.version = game.version, .progress = local->progress, .pendingBase = -1, .pendingProgress = {}};
        bond.Flush();
        return;
    }
    // A commit of this installation's that reached the server, though its answer did not reach the game.
    if (bond.pendingBase >= 0 && game.baseVersion == bond.pendingBase && cloud->progress == bond.pendingProgress) {
        // Say a commit built on version 4 went out and its answer was lost: the bond still has 4
        // as its pending base, and the cloud now shows base version 4 with the very progress that
        // was sent. The local progress has changed since, or the test above would have matched, so
        // it is committed on top without asking.
        Tell("The saved game is this device's last commit, saving.");
        bond = {.version = game.version, .progress = cloud->progress, .pendingBase = -1, .pendingProgress = {}};
        bond.Flush();
        SaveGame(game, localBytes);
        return;
    }
    // Version 0 means that nothing was ever shared, and then a load must not happen without
    // asking.
    if (bond.version != 0 && local->progress == bond.progress) {
        // Everything here was in the version last shared, and the cloud has gone on from there.
        Tell("Save gets priority, Loading.");
        LoadGameData(game, cloudBytes, *cloud);
        return;
    }
    // The marker only changes the line in the log; the player is asked either way.
    Tell(Cassette::Strangeness::IsDeviceStrange(game.description)
             ? "Device is Strange."
             : "Both the saved game and this device have progress that the other lacks.");
    RequestOverride(game, cloudBytes, *cloud, *local);
}

// Without the popup nothing is loaded or committed, so both copies stay until a later check.
void GameServicesRecorder::RequestOverride(const Engine::SavedGameMetadata& game, const std::string& cloudBytes,
                                           const SaveHoldings& cloud, const SaveHoldings& local) {
    const auto ui = UIManager::Instance();
    const auto popup = ui ? ui->FindPopup<DataFoundPopupDisplay>() : Engine::Ref<DataFoundPopupDisplay>();
    if (!popup) {
        Engine::Log::Error("There is no popup to ask which save to keep");
        return;
    }
    // Filled in before Show, which displays the popup.
    popup->ShowHoldings(cloud, local);
    // The player may take long to answer, so the actions carry copies of what they need. Loading
    // uses the bytes whose holdings are on display, not a new read.
    popup->Show(game.coverImageUrl,
                Engine::TiedTo(*this, [this, game, cloudBytes, cloud] { LoadGameData(game, cloudBytes, cloud); }),
                Engine::TiedTo(*this, [this, game] {
                    // The state at this moment becomes the cloud's next version.
                    if (Cassette::PersistenceManager* persistence = Persistence())
                        SaveGame(game, persistence->GetByteSaveInformation());
                    LinkCredentials();
                }));
}

// The order matters: store the blob, flush the bond, set the flag, then reload. The reload starts
// a new scene, so anything it must find has to be in place before.
void GameServicesRecorder::LoadGameData(const Engine::SavedGameMetadata& game, const std::string& bytes,
                                        const SaveHoldings& holdings) {
    Cassette::PersistenceManager* persistence = Persistence();
    // Set only while the load runs, and cleared on both ways out.
    strangenessOnLoad = game.description;
    // A blob that does not read changes nothing: no reload.
    if (!persistence || !persistence->StoreFromByteInformation(bytes)) {
        strangenessOnLoad.clear();
        return;
    }
    // This installation keeps its own marker: the loaded save's only tells where it came from. What it now shares
    // with the cloud reaches the disk with the loaded entries, in one write.
    const CloudSaveBond bond{
        .version = game.version, .progress = holdings.progress, .pendingBase = -1, .pendingProgress = {}};
    // Reached only once the blob is stored. A bond that named this version without its progress
    // being here would make the next check treat the cloud as already seen and commit the older
    // local state over it.
    bond.Flush();
    strangenessOnLoad.clear();
    // Kept in shared state and not in this component, because the reload replaces the component.
    Engine::Shared<CloudLoadState>().dontCheckOnLoad = true;
    Core::Timer::Run(Engine::TiedTo(*this, [this] { Reload(); }), kReloadDelay);
}

// Prepares the commit and returns before it is sent. The bytes are those of the moment of the
// call, so progress made while the cover is awaited is left for a later save.
void GameServicesRecorder::SaveGame(const Engine::SavedGameMetadata& game, const std::string& bytes) {
    Engine::SavedGameUpdate update{.playedMilliseconds = LocalPlayMilliseconds(),
                                   .description = Cassette::Strangeness::StrangenessValue(),
                                   .coverPng = {},
                                   .resolves = {}};
    // Copies that this installation left on the server earlier are older states of what it now commits.
    for (const Engine::SavedGameConflict& copy : game.conflicts) {
        // An equal marker means that the copy came from this device. Copies with another marker
        // are not listed as resolved, since they may hold another device's progress.
        if (copy.description == update.description)
            update.resolves.push_back(copy.id);
    }
    StartRoutine(CommitWithCover(game, update, bytes));
}

namespace {

/// What an answer to a commit leaves in the bond: the commit's version and progress, or, where another installation
/// committed in between, nothing pending.
std::function<void(const Engine::BackendResult<Engine::SavedGameCommitted>&)> WhenCommitted(std::string sent) {
    // Holds only the sent progress and no pointer to the recorder, so the answer can still be
    // noted after the recorder is gone.
    return [progress = std::move(sent)](const Engine::BackendResult<Engine::SavedGameCommitted>& done) {
        // The pending fields are left in place: if the commit did reach the server after all,
        // Decide can still recognise it as this device's own.
        if (!done.Succeeded()) {
            Tell("The saved game was not committed: " + done.failure);
            return;
        }
        // Read again, because the stored bond may have changed while the commit was under way.
        CloudSaveBond answered = CloudSaveBond::Read();
        if (done.value->conflict) {
            // Another installation committed in between: the server keeps this one beside it, and the next
            // check asks the player.
            Tell("The saved game moved on meanwhile; this commit is kept beside it");
            // The version and progress last shared stay as they are. The cloud's version then
            // differs from the bond's, so the next check reads and compares instead of
            // overwriting.
            answered.pendingBase = -1;
            answered.pendingProgress.clear();
        } else {
            answered = {.version = done.value->version, .progress = progress, .pendingBase = -1, .pendingProgress = {}};
        }
        answered.Flush();
    };
}

}  // namespace

// The parameters are taken by value because the coroutine outlives the call that starts it;
// references could dangle after the first wait.
Engine::Routine GameServicesRecorder::CommitWithCover(Engine::SavedGameMetadata game, Engine::SavedGameUpdate update,
                                                      std::string bytes) {
    co_await Engine::Seconds(kCoverDelay);
    // The screen is read once the frame has been drawn, not halfway through it.
    co_await Engine::EndOfFrame();
    // The cover is optional: without a renderer it stays empty and the commit still goes out.
    if (Engine::Renderer* renderer = Engine::Renderer::Current()) {
        Engine::Guarded([&] {
            const Engine::Vec2 screen = Engine::Camera::Main().ScreenSize();
            update.coverPng = GetScreenshot(renderer->ReadScreen({{}, screen})).EncodePng();
        });
    }
    // Looked up after the waits, since either may have gone in the meantime. Leaving here writes
    // nothing to the bond.
    Engine::GameServices* platform = PlatformServices();
    Cassette::PersistenceManager* persistence = Persistence();
    if (!platform || !persistence)
        co_return;
    const std::optional<SaveHoldings> sent = SaveHoldings::Of(*persistence, bytes);
    // Remembered before it goes, so that a game killed before the answer still knows the commit for its own.
    CloudSaveBond bond = CloudSaveBond::Read();
    // Only the pending half changes. The shared version and progress stay those last confirmed
    // until the answer comes.
    bond.pendingBase = game.version;
    bond.pendingProgress = sent ? sent->progress : std::string();
    bond.Flush();
    platform->CommitSavedGame(game, update, bytes, WhenCommitted(bond.pendingProgress));
}

// Cuts the cover from the screen without scaling. For a screen of 1024 by 2048 the cover is 512 by
// 350, the band is 700 rows high and starts at row 143, and the copy starts at row 143 + 700 - 350
// = 493.
Engine::Picture GameServicesRecorder::GetScreenshot(const Engine::Picture& screen) {
    const int width = std::min(screen.width, kCoverWidth);
    // Multiplied before dividing, because 350 / 512 alone is 0 in integers. A screen 256 pixels
    // wide gives a height of 175.
    const int height = width * kCoverHeight / kCoverWidth;
    Engine::Picture cover(width, height);
    // Also guards the division by the width just below. A width of 1 already gives a height of 0.
    if (width <= 0 || height <= 0)
        return cover;
    const int bandHeight = height * screen.width / width;
    const int bandTop = static_cast<int>(kCoverTop * static_cast<float>(screen.height));
    // The band's lower-left corner, copied without scaling as far as it fits.
    const int firstRow = std::max(0, bandTop + bandHeight - height);
    // On a low screen the copy stops at the last row, and the rows left over stay as the new
    // picture had them.
    for (int y = 0; y < height && firstRow + y < screen.height; ++y) {
        std::copy_n(screen.At(0, firstRow + y), static_cast<std::size_t>(width) * Engine::Picture::kChannels,
                    cover.At(0, y));
    }
    // Sets the fourth channel of each pixel to full, so the cover is opaque whatever the screen
    // held there.
    for (std::size_t i = 3; i < cover.bytes.size(); i += Engine::Picture::kChannels)
        cover.bytes[i] = 255;
    return cover;
}

void GameServicesRecorder::Reload() {
    Engine::Runtime::Current().LoadScene(0);
}

void GameServicesRecorder::ShowSelectUI() {
    Engine::Log::Info("Select saved game: the desktop has no chooser");
}

// The legacy recorder.

void DatabaseRecorder::Describe(Engine::TypeBuilder<DatabaseRecorder>& type) {
    type.Base<Cassette::Recorder>()
        .Field("autoRecord", &DatabaseRecorder::autoRecord)
        .Field("autoRecordInterval", &DatabaseRecorder::autoRecordInterval)
        .Field("dataFoundDisplay", &DatabaseRecorder::dataFoundDisplay)
        .Field("adId", &DatabaseRecorder::adId, Engine::Transient{})
        .Field("requestingAdId", &DatabaseRecorder::requestingAdId, Engine::Transient{})
        .Method("OnTapLoad", &DatabaseRecorder::OnTapLoad)
        .Method("OnTapIgnore", &DatabaseRecorder::OnTapIgnore);
}

void DatabaseRecorder::WhenStarted() {
    RequestAdId();
}

void DatabaseRecorder::RequestAdId() {
    // Raised until the answer arrives, so that OnSearchForNewData does not start a second request
    // meanwhile.
    requestingAdId = true;
    // The desktop has no advertising identifier: the answer comes empty.
    RunAfter(0, [this] {
        requestingAdId = false;
        adId.clear();
    });
}

// An empty answer leaves adId empty, so a later search asks again.
void DatabaseRecorder::OnSearchForNewData() {
    if (adId.empty() && !requestingAdId)
        RequestAdId();
}

// Sends no data. It reports recordables that the manager does not know, then stores the time of
// the record.
void DatabaseRecorder::Record() {
    Engine::Log::Info("Recorded Objects");
    if (persistentManager) {
        const auto& persistents = persistentManager->persistents;
        for (const auto& recordable : recordables) {
            // An unknown entry is only logged and the loop goes on. An empty reference is named
            // "(none)" instead of being followed.
            if (std::ranges::find(persistents, recordable) == persistents.end()) {
                Engine::Log::Error("Recordable " + (recordable ? recordable->Name() : std::string("(none)")) +
                                   " is not a persistent object");
            }
        }
    }
    Cassette::Strangeness::StrangenessValue();
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm local{};
    // Local time, so the stored text reads like the device's clock, for example "2025-01-06
    // 12:31:05".
    localtime_r(&now, &local);
    std::array<char, 32> text{};
    std::strftime(text.data(), text.size(), "%Y-%m-%d %H:%M:%S", &local);
    Engine::Preferences& store = Engine::Shared<Engine::Preferences>();
    store.Set(lastRecordedKey, text.data());
    store.Flush();
}

void DatabaseRecorder::Load() {
    // The cache is never filled: nothing comes from the old service.
    if (persistentManager)
        persistentManager->Save();
}

// Load writes the present state out through the manager, and this has to come before the scene is
// replaced.
void DatabaseRecorder::OnTapLoad() {
    Load();
    if (dataFoundDisplay)
        dataFoundDisplay->SetActive(false);
    Engine::Runtime::Current().LoadScene(0);
}

void DatabaseRecorder::OnTapIgnore() {
    Record();
    if (dataFoundDisplay)
        dataFoundDisplay->SetActive(false);
}
