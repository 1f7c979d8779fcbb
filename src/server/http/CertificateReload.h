#pragma once

#include <boost/asio/io_context.hpp>
#include <boost/asio/signal_set.hpp>
#include <boost/asio/ssl/context.hpp>
#include <boost/asio/steady_timer.hpp>

#include <chrono>
#include <filesystem>
#include <string>

namespace Server {

/// Reads a renewed certificate and key into the server's TLS context without a restart: on SIGHUP, and when either
/// file changes. Connections made after that speak with the new pair; those open keep theirs. A pair that does not load
/// or whose key does not fit its certificate is logged and leaves the pair in use. Without TLS, SIGHUP is only logged.
///
/// Runs on the network thread, which makes the TLS streams, so that nothing reads the context while it changes.
class CertificateReload {
public:
    static constexpr std::chrono::seconds kLook{2};

    /// `tls` is null where the server speaks no TLS; otherwise it must outlive this.
    CertificateReload(boost::asio::io_context& io, boost::asio::ssl::context* tls, std::string certificate,
                      std::string key);

    /// Reads the pair now; gives whether it was taken.
    bool Reload();

private:
    void AwaitHangup();
    void Look();
    std::filesystem::file_time_type Changed() const;

    boost::asio::ssl::context* tls;
    std::string certificate;
    std::string key;
    boost::asio::signal_set hangups;
    boost::asio::steady_timer timer;
    std::filesystem::file_time_type seen;
};

}  // namespace Server
