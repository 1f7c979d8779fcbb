#pragma once

#include <string>

namespace Engine {

/// Shows a web page, such as the game's page in a store, outside the game.
class Browser {
public:
    virtual ~Browser() = default;
    /// Only "https://" and "http://" pages are opened.
    virtual void Open(const std::string& url) = 0;
};

}  // namespace Engine
