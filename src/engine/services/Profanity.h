#pragma once

#include <functional>
#include <string>

#include "engine/services/Http.h"

namespace Engine {

/// The service that masks listed words: its XML reply holds the text with each listed word replaced by "*" as long as
/// the word. The answer comes on the main thread, never inside the call.
class ProfanityService {
public:
    virtual ~ProfanityService() = default;

    virtual void Check(const std::string& text, std::function<void(const HttpResponse&)> done) = 0;
};

}  // namespace Engine
