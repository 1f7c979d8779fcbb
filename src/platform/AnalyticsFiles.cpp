#include "platform/AnalyticsFiles.h"

#include <sys/random.h>

#include <array>
#include <cstdio>
#include <ctime>
#include <deque>
#include <filesystem>
#include <fstream>
#include <mutex>

#include "engine/base/Log.h"
#include "engine/base/Task.h"
#include "engine/base/Time.h"

namespace Platform {

namespace {

constexpr std::array<const char*, 5> kFileNames = {"stats.jsonl", "attribution.jsonl", "database.jsonl",
                                                   "eventsdk.jsonl", "social.jsonl"};

/// UTC to the millisecond, as ISO 8601 writes it.
std::string IsoTime(double seconds) {
    const auto whole = static_cast<std::time_t>(seconds);
    const int millis = static_cast<int>((seconds - static_cast<double>(whole)) * 1000);
    std::tm parts{};
    gmtime_r(&whole, &parts);
    std::array<char, 32> text{};
    const std::size_t length = std::strftime(text.data(), text.size(), "%Y-%m-%dT%H:%M:%S", &parts);
    std::array<char, 8> fraction{};
    std::snprintf(fraction.data(), fraction.size(), ".%03dZ", millis < 0 ? 0 : millis % 1000);
    return std::string(text.data(), length) + fraction.data();
}

std::string MakeInstallId() {
    std::array<unsigned char, 16> bytes{};
    std::size_t filled = 0;
    while (filled < bytes.size()) {
        const ssize_t got = getrandom(bytes.data() + filled, bytes.size() - filled, 0);
        if (got < 0)
            throw std::runtime_error("The system gave no random bytes for the install id");
        filled += static_cast<std::size_t>(got);
    }
    std::string id;
    for (const unsigned char byte : bytes) {
        constexpr const char* kDigits = "0123456789abcdef";
        id.push_back(kDigits[byte >> 4]);
        id.push_back(kDigits[byte & 15]);
    }
    return id;
}

}  // namespace

struct AnalyticsFiles::State {
    struct Line {
        Engine::AnalyticsSdk sdk;
        std::string call;
        std::string name;
        Engine::JsonValue parameters;
        double time;
    };

    std::string folder;
    std::size_t rotateBytes;
    std::string installId;

    std::mutex mutex;
    /// A deque, so that a long queue never moves all its lines at once while the main thread waits.
    std::deque<Line> pending;
    /// Only the worker touches the rest.
    bool failed = false;

    void WriteAll();
    void Append(Engine::AnalyticsSdk sdk, const std::string& text);
};

void AnalyticsFiles::State::WriteAll() {
    std::deque<Line> lines;
    {
        const std::lock_guard lock(mutex);
        lines.swap(pending);
    }
    std::array<std::string, kFileNames.size()> texts;
    double stampedTime = -1;
    std::string stamp;
    for (const Line& line : lines) {
        if (line.time != stampedTime) {
            stampedTime = line.time;
            stamp = IsoTime(line.time);
        }
        std::string& text = texts.at(static_cast<std::size_t>(line.sdk));
        text.append(R"({"t":")").append(stamp).append(R"(","call":)").append(Engine::JsonValue(line.call).Dump());
        if (!line.name.empty()) {
            text.append(R"(,"name":)").append(Engine::JsonValue(line.name).Dump());
        }
        text.append(R"(,"params":)").append(line.parameters.Dump()).append("}\n");
    }
    for (std::size_t sdk = 0; sdk < texts.size(); ++sdk) {
        if (!texts.at(sdk).empty())
            Append(static_cast<Engine::AnalyticsSdk>(sdk), texts.at(sdk));
    }
}

void AnalyticsFiles::State::Append(Engine::AnalyticsSdk sdk, const std::string& text) {
    namespace fs = std::filesystem;
    const fs::path path = fs::path(folder) / kFileNames.at(static_cast<std::size_t>(sdk));
    std::error_code error;
    fs::create_directories(folder, error);
    const auto size = fs::file_size(path, error);
    if (!error && size >= rotateBytes) {
        fs::rename(path, fs::path(path.string() + ".1"), error);
    }
    std::ofstream file(path, std::ios::app | std::ios::binary);
    file.write(text.data(), static_cast<std::streamsize>(text.size()));
    file.flush();
    if (!file && !failed) {
        failed = true;
        Engine::Log::Warning("The analytics files cannot be written; their lines are dropped");
    }
}

AnalyticsFiles::AnalyticsFiles(std::string folder, std::size_t rotateBytes) : state(std::make_shared<State>()) {
    state->folder = std::move(folder);
    state->rotateBytes = rotateBytes;
}

void AnalyticsFiles::Record(Engine::AnalyticsSdk sdk, std::string_view call, std::string_view name,
                            Engine::JsonValue parameters) {
    bool first = false;
    {
        const std::lock_guard lock(state->mutex);
        first = state->pending.empty();
        state->pending.push_back(State::Line{.sdk = sdk,
                                             .call = std::string(call),
                                             .name = std::string(name),
                                             .parameters = std::move(parameters),
                                             .time = Engine::Time::Wall()});
    }
    // One batch at a time: what comes while it is written waits for the next.
    if (first) {
        Engine::RunTask([state = state] { state->WriteAll(); });
    }
}

std::string AnalyticsFiles::InstallId() {
    if (!state->installId.empty())
        return state->installId;
    namespace fs = std::filesystem;
    const fs::path path = fs::path(state->folder) / "attribution-id";
    std::ifstream existing(path);
    std::string id;
    if (existing >> id && id.size() == 32) {
        state->installId = id;
        return id;
    }
    id = MakeInstallId();
    std::error_code error;
    fs::create_directories(state->folder, error);
    std::ofstream(path) << id << '\n';
    state->installId = id;
    return id;
}

std::string AnalyticsFiles::PathOf(Engine::AnalyticsSdk sdk) const {
    return state->folder + "/" + kFileNames.at(static_cast<std::size_t>(sdk));
}

}  // namespace Platform
