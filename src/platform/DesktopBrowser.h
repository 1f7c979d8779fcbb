#pragma once

#include "engine/services/Browser.h"

namespace Platform {

/// Opens pages in the person's own browser, through the desktop's opener of addresses.
class DesktopBrowser final : public Engine::Browser {
public:
    void Open(const std::string& url) override;
    static bool IsWebAddress(const std::string& url);
};

}  // namespace Platform
