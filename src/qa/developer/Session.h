#pragma once

#include <stdexcept>
#include <string>

/// A login against a document of the online database, kept for trying out the log lines and lap times around one.
/// It makes no request: `LogIn` only logs what it would send.
class Session {
public:
    /// The document's address on the game's server, which is a setting of the device.
    Session();

    void LogIn();
    void OnLoginSuccessful();
    void OnLoginFailed(const std::exception& error);

    const std::string& Url() const { return url; }

private:
    std::string url;
};
