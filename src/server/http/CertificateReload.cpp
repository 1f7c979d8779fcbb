/*
 * Swaps a renewed certificate and key into a live TLS context. Two loops, each of which arms
 * itself again after it fires, lead to `Reload`: one waits for SIGHUP, the other compares file
 * times every `kLook`. Both record the time in `seen`, so that a change handled by one is not
 * repeated by the other.
 */
#include "server/http/CertificateReload.h"

#include <openssl/ssl.h>

#include <csignal>
#include <fstream>
#include <sstream>

#include "engine/base/Log.h"

namespace Server {

namespace {

std::string ReadWhole(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    // The file's stream is tested, not `text`: an empty file sets the failure on `text` alone, so
    // it passes here and is refused when the certificate or key is parsed.
    if (!in)
        throw std::runtime_error("cannot read " + path);
    return text.str();
}

}  // namespace

CertificateReload::CertificateReload(boost::asio::io_context& io, boost::asio::ssl::context* tls,
                                     std::string certificate, std::string key)
    : tls(tls), certificate(std::move(certificate)), key(std::move(key)), hangups(io, SIGHUP), timer(io) {
    seen = Changed();
    // Armed even without TLS, because an unhandled SIGHUP would end the process. `seen` is set
    // before, so the first look does not reload unchanged files.
    AwaitHangup();
    if (tls)
        Look();
}

std::filesystem::file_time_type CertificateReload::Changed() const {
    std::error_code error;
    const auto certificateTime = std::filesystem::last_write_time(certificate, error);
    const auto keyTime = std::filesystem::last_write_time(key, error);
    // The later of the two times stands for the pair. A file whose time cannot be read gives the
    // lowest value, so the other one's decides.
    return std::max(certificateTime, keyTime);
}

bool CertificateReload::Reload() {
    if (!tls)
        return false;
    try {
        // Both files are read once, and the pair is tried on a context of its own before the live one takes it, so
        // that a half-written renewal never reaches a handshake.
        const std::string chain = ReadWhole(certificate);
        const std::string secret = ReadWhole(key);
        boost::asio::ssl::context trial(boost::asio::ssl::context::tls_server);
        trial.use_certificate_chain(boost::asio::buffer(chain));
        trial.use_private_key(boost::asio::buffer(secret), boost::asio::ssl::context::pem);
        if (SSL_CTX_check_private_key(trial.native_handle()) != 1)
            throw std::runtime_error("the key does not fit the certificate");
        // The certificate goes first: OpenSSL checks a new key against the certificate already
        // held, and the old one would not fit it.
        tls->use_certificate_chain(boost::asio::buffer(chain));
        tls->use_private_key(boost::asio::buffer(secret), boost::asio::ssl::context::pem);
        Engine::Log::Info("Read the certificate " + certificate + " again");
        return true;
    } catch (const std::exception& failure) {
        Engine::Log::Error("The certificate was not read again, and the one in use stays: " +
                           std::string(failure.what()));
        return false;
    }
}

void CertificateReload::AwaitHangup() {
    hangups.async_wait([this](const boost::system::error_code& error, int) {
        // Destroying the signal set or the timer cancels its wait with an error; returning here
        // avoids touching members that are gone.
        if (error)
            return;
        if (tls)
            Reload();
        else
            Engine::Log::Info("SIGHUP: no certificate to read again");
        seen = Changed();
        AwaitHangup();
    });
}

void CertificateReload::Look() {
    timer.expires_after(kLook);
    timer.async_wait([this](const boost::system::error_code& error) {
        if (error)
            return;
        if (const auto now = Changed(); now != seen) {
            // Recorded before the attempt, so a pair that fails is tried and logged once, not
            // every two seconds. If the certificate lands before its key, the key's later time
            // starts another try.
            seen = now;
            Reload();
        }
        Look();
    });
}

}  // namespace Server
