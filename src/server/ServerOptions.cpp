/*
 * Lays a JSON settings file over options that already hold defaults or values set earlier. A key
 * the file leaves out keeps its value, and one it names replaces it, except that proxies are added
 * to the list. Each section is opened as its own reader, whose label names the section, and every
 * number is read with its lowest and highest allowed value. Nothing is rolled back on a throw, so
 * the settings read before the failing one stay in the options.
 */
#include "server/ServerOptions.h"

#include <boost/asio/ip/address.hpp>

#include <fstream>
#include <sstream>
#include <stdexcept>

#include "wire/Fields.h"

namespace Server {

void ReadConfigFile(ServerOptions& options) {
    // No name means no settings file, and the options stay as they are; a file that is named but
    // cannot be opened is an error.
    if (options.configFile.empty())
        return;
    std::ifstream file(options.configFile);
    if (!file)
        throw std::runtime_error("Cannot read the settings file " + options.configFile);
    std::stringstream text;
    text << file.rdbuf();
    try {
        const Engine::JsonValue settings = Wire::ParseMessage(text.str());
        const Wire::Fields fields(settings, "settings");
        const Wire::TextRule path{.minLength = 1, .maxLength = 4096};
        if (fields.Has("listen")) {
            // Only the length is checked here, not the host:port form; three characters is the
            // shortest such text, as in `a:1`.
            options.listen = fields.Text("listen", Wire::TextRule{.minLength = 3, .maxLength = 300});
        }
        if (fields.Has("database")) {
            options.database = fields.Text("database", path);
        }
        if (fields.Has("redis")) {
            options.redis = fields.Text("redis", Wire::TextRule{.minLength = 3, .maxLength = 300});
        }
        if (fields.Has("nodes")) {
            const Wire::Fields nodes(fields.Object("nodes"), "settings.nodes");
            if (nodes.Has("prefix"))
                options.nodes.prefix = nodes.Text("prefix", Wire::TextRule{.minLength = 1, .maxLength = 64});
            // Either time may be given alone, and the check below then compares it with the value
            // the options already hold. With the default lapse of 5000, a `beatMs` of 3000 by
            // itself is refused, since 5000 is less than 6000; `beatMs` 2500 just passes.
            if (nodes.Has("beatMs"))
                options.nodes.beat = std::chrono::milliseconds(nodes.Whole("beatMs", 50, 60'000));
            if (nodes.Has("lapseMs"))
                options.nodes.lapse = std::chrono::milliseconds(nodes.Whole("lapseMs", 100, 600'000));
            // A lapse within two beats would take a slow beat for an end.
            if (options.nodes.lapse < 2 * options.nodes.beat)
                throw std::runtime_error(options.configFile + ": nodes.lapseMs must be at least twice nodes.beatMs");
        }
        if (fields.Has("log")) {
            const Wire::Fields log(fields.Object("log"), "settings.log");
            if (log.Has("file"))
                options.log.file = log.Text("file", path);
            // The one is 64 bits wide before the shift, as a plain int could not hold 1 << 40.
            if (log.Has("maxBytes"))
                options.log.maxBytes = static_cast<std::uint64_t>(log.Whole("maxBytes", 4096, std::int64_t{1} << 40));
            if (log.Has("keep"))
                options.log.keep = static_cast<int>(log.Whole("keep", 0, 100));
        }
        if (fields.Has("maxBodyBytes")) {
            // The upper bound is 64 * 1,048,576 = 67,108,864 bytes, which still fits an int.
            options.limits.maxBodyBytes = static_cast<std::size_t>(fields.Whole("maxBodyBytes", 1024, 64 << 20));
        }
        if (fields.Has("maxConnections")) {
            options.limits.maxConnections = static_cast<int>(fields.Whole("maxConnections", 1, 100000));
        }
        if (fields.Has("trustedProxies")) {
            const Wire::TextRule addressRule{.minLength = 2, .maxLength = 64};
            for (const std::string& proxy : fields.Texts("trustedProxies", 64, addressRule)) {
                boost::system::error_code error;
                // Passing an error code keeps Boost from throwing its own exception, so the
                // message can name the settings file. No name is looked up: a host name such as
                // `localhost` fails here.
                const auto address = boost::asio::ip::make_address(proxy, error);
                if (error)
                    throw std::runtime_error(options.configFile +
                                             ": trustedProxies holds something that is no address");
                // Stores the address as Boost writes it rather than as the file spells it, so that
                // `0:0:0:0:0:0:0:1` is kept as `::1`.
                options.limits.trustedProxies.push_back(address.to_string());
            }
        }
        if (fields.Has("storeConnections")) {
            options.storeConnections = static_cast<std::size_t>(fields.Whole("storeConnections", 1, 1000));
        }
        if (fields.Has("maxConnectionsPerAddress")) {
            options.limits.maxConnectionsPerAddress =
                static_cast<int>(fields.Whole("maxConnectionsPerAddress", 1, 100000));
        }
        if (fields.Has("headerTimeoutSeconds")) {
            options.limits.headerTimeout = std::chrono::seconds(fields.Whole("headerTimeoutSeconds", 1, 3600));
        }
        if (fields.Has("realtime")) {
            const Wire::Fields realtime(fields.Object("realtime"), "settings.realtime");
            // The section's members go to three places: the realtime settings, their `rooms`, and
            // for `drainSeconds` the options themselves.
            RealtimeSettings& into = options.realtime;
            if (realtime.Has("appId"))
                into.rooms.appId = realtime.Text("appId", Wire::Realtime::kAppId);
            if (realtime.Has("silenceMs"))
                into.silence = std::chrono::milliseconds(realtime.Whole("silenceMs", 100, 600'000));
            // The rate and the burst are held as doubles, but the file can give them as whole
            // numbers only.
            if (realtime.Has("eventsPerSecond"))
                into.rooms.eventsPerSecond = static_cast<double>(realtime.Whole("eventsPerSecond", 1, 100'000));
            if (realtime.Has("eventBurst"))
                into.rooms.eventBurst = static_cast<double>(realtime.Whole("eventBurst", 1, 100'000));
            if (realtime.Has("maxConnections"))
                into.maxConnections = static_cast<std::size_t>(realtime.Whole("maxConnections", 1, 1'000'000));
            if (realtime.Has("maxLinksPerAccount"))
                into.rooms.maxLinksPerAccount =
                    static_cast<std::size_t>(realtime.Whole("maxLinksPerAccount", 1, 1'000'000));
            if (realtime.Has("drainSeconds"))
                options.drainSeconds = static_cast<int>(realtime.Whole("drainSeconds", 0, 3600));
            if (realtime.Has("maxRooms"))
                into.rooms.maxRooms = static_cast<std::size_t>(realtime.Whole("maxRooms", 1, 1'000'000));
        }
        if (fields.Has("devPayments")) {
            // Sets the outcomes only. The `devPayments` flag that decides whether the service is
            // served is not touched here.
            options.devSmsOutcomes = ReadDevSmsOutcomes(fields.Object("devPayments"));
        }
        if (fields.Has("profanityWords")) {
            options.profanityWords = fields.Text("profanityWords", path);
        }
        if (fields.Has("geoRanges")) {
            options.geoRanges = fields.Text("geoRanges", path);
        }
        if (fields.Has("tls")) {
            const Wire::Fields tls(fields.Object("tls"), "settings.tls");
            // Unlike the optional members above, the certificate and the key are read without
            // asking `Has` first: a `tls` section is meant to name both.
            options.certificateFile = tls.Text("certificate", path);
            options.keyFile = tls.Text("key", path);
        }
    } catch (const Wire::Invalid& invalid) {
        // Puts the file's name before the reader's reason. The runtime errors thrown inside the
        // block pass this handler by, which is why they add the name themselves.
        throw std::runtime_error(options.configFile + ": " + invalid.what());
    }
}

}  // namespace Server
