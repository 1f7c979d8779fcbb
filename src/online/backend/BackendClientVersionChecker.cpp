/*
 * Compares the running build's version with the least version in the backend's title data and
 * tells the listeners the result. Creation subscribes to the login, and a login starts the
 * request; its answer is split into numbers, compared part by part and passed on as updated or
 * not. A step that yields no verdict, such as an absent backend or a text that does not split,
 * ends the check without calling a listener.
 */
#include "online/backend/BackendClientVersionChecker.h"

#include <algorithm>
#include <charconv>

#include "engine/base/Shared.h"
#include "engine/base/Tracked.h"
#include "engine/base/Version.h"
#include "engine/reflection/Reflect.h"
#include "online/backend/BackendLog.h"
#include "online/backend/BackendManager.h"

ULVARO_REGISTER(BackendClientVersionChecker);

void BackendClientVersionChecker::Describe(Engine::TypeBuilder<BackendClientVersionChecker>& type) {
    type.Method("ConfirmUpdatedClient", &BackendClientVersionChecker::ConfirmUpdatedClient);
}

void BackendClientVersionChecker::WhenCreated() {
    // The manager's Auth must be set by now: without a manager or Auth this adds no listener, and
    // a login does not start the check.
    if (const auto manager = BackendManager::Instance()) {
        if (manager->Auth)
            manager->Auth->AddLoginListener(this);
    }
}

void BackendClientVersionChecker::ConfirmUpdatedClient() {
    Engine::BackendService* backend = Engine::Provided<Engine::BackendService>();
    if (!backend)
        return;
    backend->GetTitleData({std::string(kMinVersionKey)}, Engine::TiedTo(*this, [this](const auto& result) {
                              // A failed request and a missing value both end the check with nobody told.
                              if (!result.Succeeded())
                                  return;
                              const auto value = result.value->find(std::string(kMinVersionKey));
                              if (value != result.value->end())
                                  CheckIsClientUpdated(value->second);
                          }));
}

void BackendClientVersionChecker::CheckIsClientUpdated(const std::string& minVersion) {
    const std::optional<bool> updated = IsClientUpdated(std::string(Engine::Version()), minVersion);
    // Empty means that one of the versions could not be read. It is kept apart from false, which
    // would report an outdated client.
    if (!updated)
        return;
    if (*updated) {
        ClientUpdated();
    } else {
        ClientNotUpdated();
    }
}

void BackendClientVersionChecker::ClientUpdated() {
    BackendLog::Log("Client Is Up To Date");
    UpdatedClientConfirmedListeners.Trigger(&UpdatedClientConfirmedListener::OnUpdatedClientConfirmed);
}

void BackendClientVersionChecker::ClientNotUpdated() {
    UpdatedClientConfirmedListeners.Trigger(&UpdatedClientConfirmedListener::OnNotUpdatedClientConfirmed);
}

std::optional<std::vector<int>> BackendClientVersionChecker::SplitVersion(const std::string& version) {
    // Each letter becomes a part of its own: 2.1b reads as 2.1.b.
    std::string spaced;
    for (const char c : version) {
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))
            spaced += '.';
        spaced += c;
    }
    std::vector<int> parts;
    std::size_t start = 0;
    while (true) {
        const std::size_t dot = spaced.find('.', start);
        // On the last part dot is npos, and substr cuts the overlong count at the end of the text.
        const std::string_view part = std::string_view(spaced).substr(start, dot - start);
        const std::string_view digits = part.starts_with('-') || part.starts_with('+') ? part.substr(1) : part;
        const bool numeric =
            !digits.empty() && std::ranges::all_of(digits, [](char c) { return c >= '0' && c <= '9'; });
        // A number with a thousands separator reads as a number, but not as one of 32 bits.
        const bool separated = !digits.empty() && digits[0] >= '0' && digits[0] <= '9' &&
                               std::ranges::all_of(digits, [](char c) { return (c >= '0' && c <= '9') || c == ','; });
        // 1,000 stops here; without this test it would reach the character case and count as 49,
        // the code of 1.
        if (separated && !numeric)
            return std::nullopt;
        if (numeric) {
            // A number past 32 bits neither reads nor counts as a character.
            int number = 0;
            // from_chars takes a minus sign but not a plus, so +5 is read from its digits alone.
            const std::string_view text = part.starts_with('+') ? digits : part;
            const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
            if (error != std::errc() || end != text.data() + text.size())
                return std::nullopt;
            parts.push_back(number);
        } else if (!part.empty()) {
            // The letter b becomes 98, so 2.1b splits into 2, 1 and 98.
            parts.push_back(static_cast<unsigned char>(part[0]));
        } else {
            // An empty part, as in 1..2 or in an empty text, makes the whole version unreadable.
            return std::nullopt;
        }
        if (dot == std::string::npos)
            return parts;
        start = dot + 1;
    }
}

int BackendClientVersionChecker::CompareVersionSplits(const std::vector<int>& a, const std::vector<int>& b) {
    // The first differing part decides, as a number: 1.10 is above 1.9 since 10 > 9. If one
    // version runs out first, the longer is higher, so 1.2.1 is above 1.2.
    for (std::size_t i = 0; i < std::max(a.size(), b.size()); ++i) {
        if (i >= a.size())
            return -1;
        if (i >= b.size())
            return 1;
        if (a[i] != b[i])
            return a[i] > b[i] ? 1 : -1;
    }
    return 0;
}

std::optional<bool> BackendClientVersionChecker::IsClientUpdated(const std::string& version,
                                                                 const std::string& minVersion) {
    const auto own = SplitVersion(version);
    const auto least = SplitVersion(minVersion);
    if (!own || !least)
        return std::nullopt;
    // Equal versions give 0 and count as updated.
    return CompareVersionSplits(*own, *least) >= 0;
}
