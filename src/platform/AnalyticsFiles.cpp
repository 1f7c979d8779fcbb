#include "platform/AnalyticsFiles.h"

#include <sys/random.h>

#include <array>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <utility>
#include <vector>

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
    const int millis = static_cast<int>(std::lround((seconds - static_cast<double>(whole)) * 1000));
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
        /// The whole line, made on the caller's thread, so that the worker only gathers and writes.
        std::string text;
        /// The line handed over before it.
        Line* earlier = nullptr;
    };

    std::string folder;
    std::size_t rotateBytes = kRotateBytes;
    std::string installId;
    /// The caller's last time stamp, kept while the time is the same to the millisecond.
    double stampedTime = -1;
    std::string stamp;

    /// The lines handed over and not yet taken, newest first. Handing over takes no lock, so the caller never waits
    /// for the worker, however far behind it is.
    std::atomic<Line*> pending = nullptr;
    /// Lines already written, all given back for the caller to fill again or to free, so that the worker never frees
    /// what the caller made: such a free takes the lock of the caller's heap, and a caller that then needs its heap
    /// waits for the worker, for as long as the worker is kept off its processor.
    std::atomic<Line*> spare = nullptr;
    std::atomic<int> spareCount = 0;
    static constexpr int kMostSpare = 4096;
    /// Spares past the most that the caller frees with each line it takes, so that a long backlog given back at once
    /// is let go a little at a time.
    static constexpr int kFreedEachTake = 2;
    /// Only the worker touches the rest.
    bool failed = false;

    State() = default;
    State(const State&) = delete;
    State& operator=(const State&) = delete;
    /// Lines that no batch took are let go.
    ~State() {
        for (std::atomic<Line*>* list : {&pending, &spare}) {
            for (Line* line = list->exchange(nullptr); line != nullptr;) {
                delete std::exchange(line, line->earlier);  // NOLINT: the list owns its lines
            }
        }
    }

    /// A spare line, or a new one, past the most spares freeing a few. Only the caller's thread takes them.
    Line* TakeLine();
    /// The spare at the head, or none.
    Line* PopSpare();
    void WriteAll();
    void Append(Engine::AnalyticsSdk sdk, const std::string& text);
};

void AnalyticsFiles::State::WriteAll() {
    std::vector<Line*> lines;
    for (Line* line = pending.exchange(nullptr, std::memory_order_acquire); line != nullptr; line = line->earlier) {
        lines.push_back(line);
    }
    std::array<std::string, kFileNames.size()> texts;
    for (auto line = lines.rbegin(); line != lines.rend(); ++line) {
        texts.at(static_cast<std::size_t>((*line)->sdk)).append((*line)->text);
    }
    for (Line* line : lines) {
        spareCount.fetch_add(1, std::memory_order_relaxed);
        line->earlier = spare.load(std::memory_order_relaxed);
        while (
            !spare.compare_exchange_weak(line->earlier, line, std::memory_order_release, std::memory_order_relaxed)) {
        }
    }
    for (std::size_t sdk = 0; sdk < texts.size(); ++sdk) {
        if (!texts.at(sdk).empty())
            Append(static_cast<Engine::AnalyticsSdk>(sdk), texts.at(sdk));
    }
}

AnalyticsFiles::State::Line* AnalyticsFiles::State::PopSpare() {
    // The worker only ever adds to the spares, so a line seen at their head stays there until taken here.
    Line* line = spare.load(std::memory_order_acquire);
    while (line != nullptr &&
           !spare.compare_exchange_weak(line, line->earlier, std::memory_order_acquire, std::memory_order_acquire)) {
    }
    if (line != nullptr) {
        spareCount.fetch_sub(1, std::memory_order_relaxed);
    }
    return line;
}

AnalyticsFiles::State::Line* AnalyticsFiles::State::TakeLine() {
    for (int freed = 0; freed < kFreedEachTake && spareCount.load(std::memory_order_relaxed) > kMostSpare; ++freed) {
        delete PopSpare();  // NOLINT: past the spares, the line is let go
    }
    Line* line = PopSpare();
    if (line == nullptr) {
        return new Line{};  // NOLINT: the lists own their lines
    }
    line->text.clear();
    return line;
}

void AnalyticsFiles::State::Append(Engine::AnalyticsSdk sdk, const std::string& text) {
    namespace fs = std::filesystem;
    const fs::path path = fs::path(folder) / kFileNames.at(static_cast<std::size_t>(sdk));
    std::error_code error;
    fs::create_directories(folder, error);
    const auto found = fs::file_size(path, error);
    std::size_t size = error ? 0 : static_cast<std::size_t>(found);
    // A long batch is cut at its lines, so that no file grows much past the limit.
    for (std::size_t from = 0; from < text.size();) {
        if (size >= rotateBytes) {
            fs::rename(path, fs::path(path.string() + ".1"), error);
            size = 0;
        }
        const std::size_t room = rotateBytes - size;
        std::size_t to = text.size();
        if (to - from > room) {
            const std::size_t lastLine = text.rfind('\n', from + room - 1);
            if (lastLine == std::string::npos || lastLine < from) {
                // Not one whole line fits: it begins the next file, or fills an empty one alone.
                if (size > 0) {
                    size = rotateBytes;
                    continue;
                }
                to = text.find('\n', from) + 1;
            } else {
                to = lastLine + 1;
            }
        }
        std::ofstream file(path, std::ios::app | std::ios::binary);
        file.write(text.data() + from, static_cast<std::streamsize>(to - from));
        file.flush();
        if (!file) {
            if (!failed) {
                failed = true;
                Engine::Log::Warning("The analytics files cannot be written; their lines are dropped");
            }
            return;
        }
        size = to - from >= room ? rotateBytes : size + (to - from);
        from = to;
    }
}

AnalyticsFiles::AnalyticsFiles(std::string folder, std::size_t rotateBytes) : state(std::make_shared<State>()) {
    state->folder = std::move(folder);
    state->rotateBytes = rotateBytes;
}

void AnalyticsFiles::Record(Engine::AnalyticsSdk sdk, std::string_view call, std::string_view name,
                            Engine::JsonValue parameters) {
    const double now = std::floor(Engine::Time::Wall() * 1000) / 1000;
    if (now != state->stampedTime) {
        state->stampedTime = now;
        state->stamp = IsoTime(now);
    }
    State::Line* line = state->TakeLine();
    line->sdk = sdk;
    std::string& text = line->text;
    text.append(R"({"t":")").append(state->stamp).append(R"(","call":)").append(Engine::JsonValue(call).Dump());
    if (!name.empty()) {
        text.append(R"(,"name":)").append(Engine::JsonValue(name).Dump());
    }
    text.append(R"(,"params":)").append(parameters.Dump()).append("}\n");
    // Once handed over, the line is the worker's: only the head seen here tells whether a batch must be asked for.
    State::Line* head = state->pending.load(std::memory_order_relaxed);
    do {
        line->earlier = head;
    } while (!state->pending.compare_exchange_weak(head, line, std::memory_order_release, std::memory_order_relaxed));
    // One batch at a time: what comes while it is written waits for the next.
    if (head == nullptr) {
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
