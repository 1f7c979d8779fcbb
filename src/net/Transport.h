#pragma once

#include <string>
#include <vector>

#include "engine/services/Http.h"

using SSL_CTX = struct ssl_ctx_st;

namespace Net {

/// Where the game's links may go in the clear and whom their secure links trust: one policy for the plain requests and
/// the sockets alike. Nothing goes over plain http or ws to a host that is not this machine: every request of the game
/// carries a secret, or its answer does (device keys, account secrets, tokens).
struct TransportPolicy {
    /// The hosts that count as this machine. Empty: "localhost", "::1" and every 127.x.y.z address. A test names fewer,
    /// to try a loopback address as if it were another machine's.
    std::vector<std::string> clearHosts;
    /// A PEM file of certificate authorities that the secure links trust beside the system's, as a deployment with a
    /// private authority needs; empty for none.
    std::string certificateAuthority;

    /// Whether plain http or ws may go to `host`.
    bool MayGoInTheClear(const std::string& host) const;
    /// Whether a request to `url` may go at all: https, or plain http to this machine.
    bool MaySend(const std::string& url) const;
    /// Gives a TLS context the one trust set of every link: the system's authorities (or those that SSL_CERT_FILE and
    /// SSL_CERT_DIR name) and `certificateAuthority`. Throws `std::runtime_error` where that file does not load.
    void ApplyTrust(SSL_CTX* context) const;
};

/// The host of an http(s), ws(s) address, without brackets, user or port; empty where it has none.
std::string HostOf(const std::string& url);

/// What a player and an operator read where a link was refused for going in the clear, or for its certificate.
inline constexpr const char* kClearRefusal = Engine::HttpFailures::kInTheClear;
inline constexpr const char* kUntrustedCertificate = Engine::HttpFailures::kUntrustedCertificate;

}  // namespace Net
