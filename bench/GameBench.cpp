#include <benchmark/benchmark.h>
#include <malloc.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <optional>
#include <thread>

#include "drive/Script.h"
#include "drive/Table.h"
#include "drive/Targets.h"
#include "economy/ads/LuckyWheel.h"
#include "economy/shop/CustomizeDisplay.h"
#include "economy/shop/StockDisplay.h"
#include "engine/Runtime.h"
#include "engine/base/Device.h"
#include "engine/base/Log.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/Image.h"
#include "engine/graphics/Renderer.h"
#include "engine/scene/Rect.h"
#include "engine/scene/Scene.h"
#include "engine/widgets/ScrollView.h"
#include "match/board/Board.h"
#include "match/board/Player.h"
#include "match/board/Slot.h"
#include "platform/OffscreenContext.h"
#include "profile/customization/Photoshooter.h"
#include "support/ServerProcess.h"
#include "support/TemporaryFolder.h"

namespace {

using namespace Engine;
using Drive::Table;

constexpr int kFrames = 3000;
constexpr int kFramesUpTheMap = 800;

/// The processor time that this thread has had, in seconds. Unlike the time on the clock, it leaves out the moments
/// when the thread waits for others, or for a processor that others on a busy machine are using.
double ThreadSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

double NinetyNinthPercentile(std::vector<double> times) {
    std::ranges::sort(times);
    return times[times.size() * 99 / 100];
}

/// Times each frame's step and draw list, without the pixels, in processor time; `p99wall` is on the clock. `act` runs
/// before each frame, untimed.
void MeasureFrames(benchmark::State& state, Drive::Driver& driver, const std::function<void()>& act) {
    SceneDrawer drawer;
    std::vector<double> times;
    std::vector<double> wallTimes;
    std::size_t drawCalls = 0;
    for ([[maybe_unused]] auto frame : state) {
        act();
        const auto start = std::chrono::steady_clock::now();
        const double startSeconds = ThreadSeconds();
        driver.RunFrames();
        drawCalls = std::max(drawCalls, drawer.Draw(Shared<Scene>().Root(), Camera::Main().WorldArea()).batches.size());
        times.push_back(ThreadSeconds() - startSeconds);
        wallTimes.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        state.SetIterationTime(times.back());
    }
    state.counters["p99"] = NinetyNinthPercentile(times);
    state.counters["p99wall"] = NinetyNinthPercentile(wallTimes);
    state.counters["mostDrawCalls"] = static_cast<double>(drawCalls);
}

void MatchWithoutPixels(benchmark::State& state) {
    Drive::Driver driver;
    Table(driver).StartDuel({});
    MeasureFrames(state, driver, [] {
        if (Table::MayHumanMove()) {
            const auto& pits = Table::GetBoard().GetPlayerControlledPlayer()->GetPlaySlots();
            (*std::ranges::max_element(pits, {}, &Slot::GetNumberOfBalls))->OnTap();
        }
    });
}

/// The same game under the whole QA overlay: every hook of the scene in the column, a console of 10,000 lines, and the
/// QA buttons on.
void MatchWithOverlay(benchmark::State& state) {
    constexpr int kConsoleLines = 10000;
    Drive::Driver driver({.isDevelopmentRun = true, .buildConfiguration = "QA"});
    Drive::RunScript(driver, "gui-tap \"QA Mode\"");
    for (int line = 0; line < kConsoleLines; ++line) {
        Log::Info("a line of the console, as long as a line of the game's log often is");
    }
    Table(driver).StartDuel({});
    MeasureFrames(state, driver, [] {
        if (Table::MayHumanMove()) {
            const auto& pits = Table::GetBoard().GetPlayerControlledPlayer()->GetPlaySlots();
            (*std::ranges::max_element(pits, {}, &Slot::GetNumberOfBalls))->OnTap();
        }
    });
}

void MapWithoutPixels(benchmark::State& state) {
    constexpr float kScrollSpeed = 800;
    Drive::Driver driver;
    driver.RunSeconds(1);
    ScrollView& map = *FindInScene<ScrollView>();
    MeasureFrames(state, driver, [&] { map.velocity = {0, -kScrollSpeed}; });
}

/// The shop, scrolled up and down its whole length.
void ShopWithoutPixels(benchmark::State& state) {
    constexpr float kScrollSpeed = 1600;
    constexpr int kFramesEachWay = 120;
    Drive::Driver driver;
    driver.RunSeconds(1);
    Drive::RunScript(driver, "tap ShopTab\nwait 1");
    ScrollView& shop = *Drive::NodeAt("Shop/Offers").Find<ScrollView>();
    int frame = 0;
    MeasureFrames(state, driver, [&] {
        const float direction = (frame++ / kFramesEachWay) % 2 == 0 ? 1.0f : -1.0f;
        shop.velocity = {0, direction * kScrollSpeed};
    });
}

/// The lucky wheel turning, one spin after another.
void WheelWithoutPixels(benchmark::State& state) {
    Drive::Driver driver;
    driver.RunSeconds(1);
    LuckyWheelDisplay& wheel = *Drive::NodeAt("LuckyWheel").Find<LuckyWheelDisplay>();
    wheel.Display();
    driver.RunSeconds(1);
    MeasureFrames(state, driver, [&] {
        if (!wheel.IsRotating()) {
            wheel.Open();
            wheel.Spin();
        }
    });
}

/// The wardrobe: a part tried on and off every second, and another tab every eight.
void CustomizeWithoutPixels(benchmark::State& state) {
    constexpr int kFramesEachTry = 50;
    constexpr int kFramesEachTab = 400;
    const std::vector<std::string> tabs{"Hats", "Hair", "Outfits", "Faces", "Beards", "Extras", "Stones"};
    Drive::Driver driver;
    driver.RunSeconds(1);
    Drive::RunScript(driver, "tap CustomizeTab\nwait 1.5");
    int frame = 0;
    MeasureFrames(state, driver, [&] {
        ++frame;
        if (frame % kFramesEachTab == 0) {
            Drive::NodeAt("Types/" + tabs[static_cast<std::size_t>(frame / kFramesEachTab) % tabs.size()])
                .Find<CustomizationTypeDisplay>()
                ->OnTapShowCustomizationType();
        } else if (frame % kFramesEachTry == 0) {
            const auto tiles = Drive::NodeAt("Wardrobe/Shelf/Viewport/Content").FindAllBelow<WareDisplay>();
            if (!tiles.empty()) {
                tiles[static_cast<std::size_t>(frame / kFramesEachTry) % tiles.size()]->OnTapPreview();
            }
        }
    });
}

/// The photo booth, with a photo every five seconds.
void BoothWithoutPixels(benchmark::State& state) {
    constexpr int kFramesEachPhoto = 250;
    Drive::Driver driver;
    driver.RunSeconds(1);
    Drive::RunScript(driver, "give hats/cap 1\ntap CustomizeTab\nwait 1.5\ntap PhotoButton\nwait 1");
    Photoshooter& booth = *Drive::NodeAt("Customize/Sub").Find<Photoshooter>();
    int frame = 0;
    MeasureFrames(state, driver, [&] {
        if (++frame % kFramesEachPhoto == 0) {
            booth.OnTapTakePicture();
        }
    });
}

/// Reads the photo from the bench's own renderer, as the game reads it from its window's.
class RendererCamera final : public PhotoCamera {
public:
    RendererCamera(Renderer& renderer, bool drawsAgain) : renderer(renderer), drawsAgain(drawsAgain) {}

    Picture ReadScreen(Area pixels) override {
        return drawsAgain ? renderer.ReadScreen(pixels) : renderer.ReadShown(pixels);
    }

private:
    Renderer& renderer;
    bool drawsAgain;
};

/// What one photo costs the frames, with a real screen to read: each iteration is a whole photo, and its time is that
/// of its slowest frame; `captureFrame` is the median of the frame that reads the screen and hands the picture to the
/// worker, and `medianFrame` a usual frame of the same run, drawn to pixels too. `encodeWall` is how long the worker
/// takes on the clock, overlay, PNG and disk together, which no frame waits for. The photo is read from the frame drawn
/// last, as in the game; with `drawsAgain`, the frame is drawn once more off screen for it.
void PhotoOnTheMainThread(benchmark::State& state, bool drawsAgain) {
    Drive::Driver driver;
    const Platform::OffscreenContext context({});
    Renderer renderer;
    Provide<PhotoCamera>(std::make_shared<RendererCamera>(renderer, drawsAgain));
    driver.RunSeconds(1);
    Drive::RunScript(driver, "give hats/cap 1\ntap CustomizeTab\nwait 1.5\ntap PhotoButton\nwait 1");
    Photoshooter& booth = *Drive::NodeAt("Customize/Sub").Find<Photoshooter>();
    std::vector<double> developing;
    std::vector<double> frames;
    std::vector<double> slowestWall;
    std::vector<double> captureFrames;
    std::vector<double> captureFramesWall;
    double slowestOfAll = 0;
    renderer.DrawScreen();
    for ([[maybe_unused]] auto photo : state) {
        booth.OnTapTakePicture();
        double slowest = 0;
        double slowestOnTheClock = 0;
        std::optional<std::chrono::steady_clock::time_point> handedOver;
        bool developed = false;
        while (booth.IsTakingPicture()) {
            const auto wallStart = std::chrono::steady_clock::now();
            const double start = ThreadSeconds();
            driver.RunFrames();
            renderer.DrawScreen();
            const double took = ThreadSeconds() - start;
            slowestOnTheClock = std::max(
                slowestOnTheClock, std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count());
            frames.push_back(took);
            if (took > slowest) {
                slowest = took;
            }
            if (!handedOver && booth.IsDeveloping()) {
                handedOver = std::chrono::steady_clock::now();
                captureFrames.push_back(took);
                captureFramesWall.push_back(std::chrono::duration<double>(*handedOver - wallStart).count());
            }
            if (handedOver && !booth.IsDeveloping() && !developed) {
                developed = true;
                developing.push_back(
                    std::chrono::duration<double>(std::chrono::steady_clock::now() - *handedOver).count());
            }
            if (booth.IsDeveloping()) {
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        }
        state.SetIterationTime(slowest);
        slowestOfAll = std::max(slowestOfAll, slowest);
        slowestWall.push_back(slowestOnTheClock);
    }
    // Every frame here is drawn to pixels, so the photo's own cost is what its frame takes beyond a usual one.
    std::ranges::sort(frames);
    std::ranges::sort(slowestWall);
    const double median = frames.empty() ? 0 : frames[frames.size() / 2];
    state.counters["medianFrame"] = median;
    state.counters["slowestFrame"] = slowestOfAll;
    state.counters["medianPhotoFrameWall"] = slowestWall.empty() ? 0 : slowestWall[slowestWall.size() / 2];
    // The frame that reads the screen and hands the picture over, in processor time and on the clock.
    std::ranges::sort(captureFrames);
    std::ranges::sort(captureFramesWall);
    state.counters["captureFrame"] = captureFrames.empty() ? 0 : captureFrames[captureFrames.size() / 2];
    state.counters["captureFrameWall"] =
        captureFramesWall.empty() ? 0 : captureFramesWall[captureFramesWall.size() / 2];
    if (!developing.empty()) {
        state.counters["encodeWall"] = *std::ranges::max_element(developing);
    }
}

/// A ulvaro-server of its own on a free loopback port, beside this program, for the online screens.
class BenchServer {
public:
    BenchServer() {
        const std::string program = (std::filesystem::canonical("/proc/self/exe").parent_path() / "ulvaro-server");
        const std::string portFile = folder.Path() + "/port";
        pid = ServerProcess::Start(
            {program, "--listen", "127.0.0.1:0", "--port-file", portFile, "--data-dir", folder.Path() + "/data"},
            "/dev/null", portFile);
        address = "http://127.0.0.1:" + ServerProcess::FirstLine(portFile);
    }
    ~BenchServer() {
        kill(pid, SIGTERM);
        waitpid(pid, nullptr, 0);
    }
    BenchServer(const BenchServer&) = delete;
    BenchServer& operator=(const BenchServer&) = delete;

    TemporaryFolder folder;
    pid_t pid = -1;
    std::string address;
};

/// A screen to time against the map, and how to reach it from the map.
struct Screen {
    const char* name;
    bool online;
    const char* script;
    /// Played before each timed frame, untimed: what keeps the screen busy.
    void (*act)(Drive::Driver&) = nullptr;
    /// Runs as the QA build of a development run, whose overlay the script may turn on.
    bool qa = false;
};

/// The player's move whenever it is their turn, as in a match.
void TapWhenItIsOurTurn(Drive::Driver&) {
    if (Table::MayHumanMove()) {
        const auto& pits = Table::GetBoard().GetPlayerControlledPlayer()->GetPlaySlots();
        (*std::ranges::max_element(pits, {}, &Slot::GetNumberOfBalls))->OnTap();
    }
}

constexpr float kMapScrollSpeed = 800;

/// The map scrolling up, as in the map's own frames.
void ScrollTheMap(Drive::Driver&) {
    FindInScene<ScrollView>()->velocity = {0, -kMapScrollSpeed};
}

constexpr const char* kToOnlineMenu = "level 5\ntap OnlineTab\nuntil OnlineMenu/Panel/Match\nwait 1\n";
constexpr const char* kToChallenge =
    "tap OnlineMenu/Panel/Match\nuntil OnlineChallengePopup/Popup/Panel/Play\nwait 0.5\n";
constexpr const char* kToSearch = "tap OnlineChallengePopup/Popup/Panel/Play\nuntil LookingForMatch/Panel/Counter\n";
constexpr const char* kToDuel = "until \"*[Bot]\"\nwait 3.5\n";
constexpr const char* kToResults = "autoplay\nuntil Rematch\nwait 6\nuntil-reachable Rematch\n";
constexpr const char* kToLeaderboard =
    "until-reachable Leave\ntap Leave\nuntil OnlineMenu/Panel/Leaderboard\nwait 1\ntap "
    "OnlineMenu/Panel/Leaderboard\nuntil "
    "Boards/Global/Navigate\nwait 2\n";

std::string Join(std::initializer_list<const char*> parts) {
    std::string joined;
    for (const char* part : parts)
        joined += part;
    return joined;
}

/// Frames of one screen, and just before them frames of the map scrolling in the same run: `mapRatio` is the screen's
/// median frame over the map's, `mapRatioP99` the same at the 99th percentile. Processor time of the game's thread.
void ScreenAgainstMap(benchmark::State& state, const Screen& screen, const std::string& script) {
    constexpr int kMapFrames = 400;
    std::optional<BenchServer> server;
    App::Options options;
    if (screen.online) {
        server.emplace();
        options.server = server->address;
    }
    if (screen.qa) {
        options.isDevelopmentRun = true;
        options.buildConfiguration = "QA";
    }
    Drive::Driver driver(options);
    driver.RunSeconds(1);
    SceneDrawer drawer;
    const auto timeFrame = [&] {
        const double start = ThreadSeconds();
        driver.RunFrames();
        drawer.Draw(Shared<Scene>().Root(), Camera::Main().WorldArea());
        return ThreadSeconds() - start;
    };
    std::vector<double> mapFrames;
    for (int frame = 0; frame < kMapFrames; ++frame) {
        ScrollTheMap(driver);
        mapFrames.push_back(timeFrame());
    }
    Drive::RunScript(driver, script, screen.name);
    std::vector<double> frames;
    for ([[maybe_unused]] auto frame : state) {
        if (screen.act != nullptr)
            screen.act(driver);
        frames.push_back(timeFrame());
        state.SetIterationTime(frames.back());
    }
    const auto median = [](std::vector<double> times) {
        std::ranges::sort(times);
        return times[times.size() / 2];
    };
    state.counters["p50"] = median(frames);
    state.counters["p99"] = NinetyNinthPercentile(frames);
    state.counters["mapP50"] = median(mapFrames);
    state.counters["mapRatio"] = median(frames) / median(mapFrames);
    state.counters["mapRatioP99"] = NinetyNinthPercentile(frames) / NinetyNinthPercentile(mapFrames);
}

void RegisterScreens() {
    static const std::vector<std::pair<Screen, std::string>> screens{
        {{"QaOverlay", false, "", ScrollTheMap, true}, "gui-tap \"QA Mode\"\n"},
        {{"Shop", false, ""}, "tap ShopTab\nwait 1\n"},
        {{"StoreSheet", false, ""}, "tap ShopTab\nwait 1\ntap Jewels1/Buy\nuntil StoreSheet/Sheet/Buy\nwait 0.5\n"},
        {{"Wardrobe", false, ""}, "tap CustomizeTab\nwait 1.5\n"},
        {{"Wheel", false, ""},
         "tap WheelOffer/Get\nuntil AdPlayer/Screen/Close\ntap AdPlayer/Screen/Close\nuntil "
         "LuckyWheel/Popup/Panel/Spin\nwait 0.5\ntap LuckyWheel/Popup/Panel/Spin\n"},
        {{"Ad", false, ""},
         "tap ShopTab\nwait 1\ndrag Shop/Offers 0 1400\nwait 1.5\ntap AdChest/Open\nuntil "
         "AdPlayer/Screen/Countdown\n"},
        {{"OnlineMenu", true, ""}, kToOnlineMenu},
        {{"ChallengePopup", true, ""}, Join({kToOnlineMenu, kToChallenge})},
        {{"Matchmaking", true, ""}, Join({kToOnlineMenu, kToChallenge, kToSearch})},
        {{"Duel", true, "", TapWhenItIsOurTurn}, Join({kToOnlineMenu, kToChallenge, kToSearch, kToDuel})},
        {{"OnlineResults", true, ""}, Join({kToOnlineMenu, kToChallenge, kToSearch, kToDuel, kToResults})},
        {{"Leaderboard", true, ""},
         Join({kToOnlineMenu, kToChallenge, kToSearch, kToDuel, kToResults, kToLeaderboard})},
        {{"RankList", true, ""},
         "online-identity 350 900\nduel-rank\ncall Popups/RankListPopup PopupDisplay.Display\nuntil "
         "\"Orchards III\"\nwait 2\n"},
    };
    for (const auto& [screen, script] : screens) {
        benchmark::RegisterBenchmark(
            (std::string("Screen/") + screen.name).c_str(),
            [&screen, &script](benchmark::State& state) { ScreenAgainstMap(state, screen, script); })
            ->Iterations(kFramesUpTheMap / 2)
            ->UseManualTime()
            ->Unit(benchmark::kMicrosecond);
    }
}

void DrawToPixels(benchmark::State& state) {
    const Platform::OffscreenContext context({});
    Renderer renderer;
    const Area screen{{}, Camera::Main().ScreenSize()};
    renderer.ReadScreen(screen);
    for ([[maybe_unused]] auto frame : state) {
        benchmark::DoNotOptimize(renderer.ReadScreen(screen));
    }
}

void MatchToPixels(benchmark::State& state) {
    Drive::Driver driver;
    Table(driver).StartDuel({});
    DrawToPixels(state);
}

/// Three blended layers over the whole screen.
void BareFill(benchmark::State& state) {
    const Runtime runtime(InstalledFolder() + "/assets");
    Node& canvas = Node::Create("Canvas");
    canvas.SetLocalScale(Vec3::All(1 / kUnitsPerWorldUnit));
    canvas.Add<Rect>().SetSizeDelta(Camera::Main().ViewSize());
    for (int layer = 0; layer < 3; ++layer) {
        canvas.Add<Image>().color.a = 0.5f;
    }
    DrawToPixels(state);
}

void StartToGameScene(benchmark::State& state) {
    for ([[maybe_unused]] auto start : state) {
        const Drive::Driver driver;
    }
}

/// Up to the first picture of the game scene: the content, the scene, a context, and every picture of that screen read
/// and drawn.
void StartToFirstFrame(benchmark::State& state) {
    for ([[maybe_unused]] auto start : state) {
        Drive::Driver driver;
        benchmark::DoNotOptimize(driver.Screenshot());
    }
}

/// The same up to the first picture of the map, with a server to talk to.
void StartToFirstFrameWithServer(benchmark::State& state) {
    const BenchServer server;
    for ([[maybe_unused]] auto start : state) {
        Drive::Driver driver({.server = server.address});
        benchmark::DoNotOptimize(driver.Screenshot());
    }
}

long ResidentKilobytes() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.starts_with("VmRSS:"))
            return std::stol(line.substr(6));
    }
    return 0;
}

/// Ten seconds on the clock on the map, its first picture drawn, with a server to talk to (1) or none (0): the
/// resident memory of the whole process then, and the heap in use. Run each alone, so that neither finds what the
/// other left.
void TenSecondsOnTheMap(benchmark::State& state) {
    std::optional<BenchServer> server;
    App::Options options;
    if (state.range(0) != 0) {
        server.emplace();
        options.server = server->address;
    }
    for ([[maybe_unused]] auto run : state) {
        Drive::Driver driver(options);
        driver.Screenshot();
        driver.SetRealTime(1);
        driver.RunSeconds(10);
        state.counters["residentMB"] = static_cast<double>(ResidentKilobytes()) / 1024;
        state.counters["heapMB"] = static_cast<double>(mallinfo2().uordblks) / (1024 * 1024);
    }
}

BENCHMARK(MatchWithoutPixels)->Name("Step/Match")->Iterations(kFrames)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(MatchWithOverlay)
    ->Name("Step/MatchWithOverlay")
    ->Iterations(kFrames)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(MapWithoutPixels)
    ->Name("Step/Map")
    ->Iterations(kFramesUpTheMap)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(ShopWithoutPixels)
    ->Name("Step/Shop")
    ->Iterations(kFramesUpTheMap)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(WheelWithoutPixels)
    ->Name("Step/Wheel")
    ->Iterations(kFramesUpTheMap)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(CustomizeWithoutPixels)
    ->Name("Step/Customize")
    ->Iterations(kFramesUpTheMap)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BoothWithoutPixels)
    ->Name("Step/Booth")
    ->Iterations(kFramesUpTheMap)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(PhotoOnTheMainThread, shown, false)
    ->Name("Photo/MainThread")
    ->Iterations(20)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(PhotoOnTheMainThread, drawnAgain, true)
    ->Name("Photo/MainThreadDrawnAgain")
    ->Iterations(20)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
const bool screensRegistered = (RegisterScreens(), true);
BENCHMARK(MatchToPixels)->Name("Frame/Match")->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BareFill)->Name("Frame/BareFill")->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(StartToGameScene)->Name("Start")->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(StartToFirstFrame)->Name("Start/FirstFrame")->Iterations(5)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(StartToFirstFrameWithServer)
    ->Name("Start/FirstFrameWithServer")
    ->Iterations(5)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(TenSecondsOnTheMap)
    ->Name("Start/TenSecondsOnTheMap")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(1)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

/// The time from the start of one of the game's own steps to its end, on the clock and in processor time, and whether
/// the thread gave up its processor to wait in it.
struct Step {
    double wall;
    double processor;
    long waits;
};

long ThreadWaits() {
    rusage usage{};
    getrusage(RUSAGE_THREAD, &usage);
    return usage.ru_nvcsw;
}

/// Thirty seconds on the real clock on the online tab, a frame every fiftieth of a second, against
/// `ulvaro-mute-server`, which takes every connection and never answers (1), or with no server at all (0): the game's
/// own steps while it tries to reach the server, waits and gives up, without the drive's wait for the network between
/// them. The 99th percentile and the longest step on the clock and in processor time, and how many steps waited for
/// anything.
void OnlineTabAgainstASilentServer(benchmark::State& state) {
    constexpr int kSteps = 1500;
    std::optional<TemporaryFolder> folder;
    pid_t mute = -1;
    App::Options options;
    if (state.range(0) != 0) {
        folder.emplace();
        const std::string portFile = folder->Path() + "/port";
        const std::string program =
            (std::filesystem::canonical("/proc/self/exe").parent_path() / "ulvaro-mute-server").string();
        mute = ServerProcess::Start({program, portFile}, "/dev/null", portFile);
        options.server = "http://127.0.0.1:" + ServerProcess::FirstLine(portFile);
    }
    Drive::Driver driver(options);
    Drive::RunScript(driver, "level 5\ntap OnlineTab\n", "online tab");
    Runtime& runtime = Runtime::Current();
    std::vector<Step> steps;
    steps.reserve(kSteps);
    for ([[maybe_unused]] auto run : state) {
        auto due = std::chrono::steady_clock::now();
        for (int step = 0; step < kSteps; ++step) {
            due += std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                std::chrono::duration<double>(Drive::Driver::kFrame));
            std::this_thread::sleep_until(due);
            const auto start = std::chrono::steady_clock::now();
            const double processor = ThreadSeconds();
            const long waits = ThreadWaits();
            runtime.Step(Drive::Driver::kFrame);
            steps.push_back({std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(),
                             ThreadSeconds() - processor, ThreadWaits() - waits});
        }
    }
    if (mute > 0) {
        kill(mute, SIGTERM);
        waitpid(mute, nullptr, 0);
    }
    std::vector<double> wall;
    std::vector<double> processor;
    for (const Step& step : steps) {
        wall.push_back(step.wall * 1e3);
        processor.push_back(step.processor * 1e3);
    }
    state.counters["p99_ms"] = NinetyNinthPercentile(wall);
    state.counters["longest_ms"] = *std::ranges::max_element(wall);
    state.counters["p99_cpu_ms"] = NinetyNinthPercentile(processor);
    state.counters["longest_cpu_ms"] = *std::ranges::max_element(processor);
    state.counters["waited"] =
        static_cast<double>(std::ranges::count_if(steps, [](const Step& step) { return step.waits > 0; }));
}
BENCHMARK(OnlineTabAgainstASilentServer)
    ->Name("Offline/OnlineTabAgainstASilentServer")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(1)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
