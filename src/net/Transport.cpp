/*
 * Decides whether a request may leave unencrypted, by taking the host out of its address and
 * comparing it with the hosts that count as this machine, and loads the certificate authorities
 * that secure links accept.
 */
#include "net/Transport.h"

#include <arpa/inet.h>
#include <openssl/ssl.h>

#include <algorithm>
#include <stdexcept>

namespace Net {

std::string HostOf(const std::string& url) {
    const std::size_t start = url.find("://");
    if (start == std::string::npos)
        return "";
    std::string rest = url.substr(start + 3);
    rest = rest.substr(0, rest.find_first_of("/?#"));
    // What stands before the last @ is user data; left in, it could pass for the host.
    if (const std::size_t at = rest.rfind('@'); at != std::string::npos)
        rest = rest.substr(at + 1);
    if (rest.starts_with('['))
        return rest.substr(1, rest.find(']') - 1);
    return rest.substr(0, rest.find(':'));
}

bool TransportPolicy::MayGoInTheClear(const std::string& host) const {
    // A list that is given replaces the built-in rule, so even "localhost" must then be on it.
    if (!clearHosts.empty())
        return std::ranges::find(clearHosts, host) != clearHosts.end();
    in_addr address{};
    // The top eight bits are the address's first number. A name fails here, as `inet_pton`
    // resolves nothing.
    const bool loopbackAddress =
        inet_pton(AF_INET, host.c_str(), &address) == 1 && (ntohl(address.s_addr) >> 24) == 127;
    return host == "localhost" || host == "::1" || loopbackAddress;
}

bool TransportPolicy::MaySend(const std::string& url) const {
    if (url.starts_with("https://"))
        return true;
    return url.starts_with("http://") && MayGoInTheClear(HostOf(url));
}

void TransportPolicy::ApplyTrust(SSL_CTX* context) const {
    if (SSL_CTX_set_default_verify_paths(context) != 1)
        throw std::runtime_error("The system's certificate authorities do not load");
    if (!certificateAuthority.empty() &&
        SSL_CTX_load_verify_locations(context, certificateAuthority.c_str(), nullptr) != 1) {
        throw std::runtime_error("The certificate authority in " + certificateAuthority + " does not load");
    }
}

}  // namespace Net
