/*
 * Hands an address to xdg-open after checking that it begins as a web address and holds no blanks,
 * and logs a warning for the rest.
 */
#include "platform/DesktopBrowser.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "platform/Programs.h"

namespace Platform {

bool DesktopBrowser::IsWebAddress(const std::string& url) {
    const bool web = url.starts_with("https://") || url.starts_with("http://");
    // An address holds no spaces or control characters.
    const bool plain = std::ranges::none_of(url, [](char c) { return static_cast<unsigned char>(c) <= ' '; });
    return web && plain;
}

void DesktopBrowser::Open(const std::string& url) {
    if (!IsWebAddress(url)) {
        Engine::Log::Warning("[Browser] Only web pages are opened");
        return;
    }
    RunProgram({"xdg-open", url});
}

}  // namespace Platform
