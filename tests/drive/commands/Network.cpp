// A network that the script switches, in place of the platform's.

#include <memory>
#include <stdexcept>

#include "drive/Command.h"
#include "engine/base/Shared.h"
#include "engine/services/Network.h"

namespace Drive {
namespace {

/// Reached or not as the script says; its pings are answered at once, or never while it is silent.
class ScriptedNetwork final : public Engine::Network {
public:
    // Holds a reference to its network and reads `silent` at each call, so a ping started during
    // silence becomes done as soon as the script picks another state. The network must outlive its
    // pings.
    class ScriptedPing final : public Engine::Ping {
    public:
        explicit ScriptedPing(const ScriptedNetwork& network) : network(network) {}
        bool IsDone() override { return !network.silent; }
        // A constant, so whatever the game makes of the ping time is the same in each run.
        int Time() const override { return 12; }

    private:
        const ScriptedNetwork& network;
    };

    int CurrentReachability() override { return reachability; }
    std::unique_ptr<Engine::Ping> StartPing(const std::string&) override {
        return std::make_unique<ScriptedPing>(*this);
    }

    int reachability = ThroughLocalArea;
    bool silent = false;
};

// Gives back the network already in place if it is a scripted one, so its state carries over from
// one command to the next. The cast yields null both for another kind of network and for none at
// all, and then a new one is provided.
ScriptedNetwork& Scripted() {
    if (auto* network = dynamic_cast<ScriptedNetwork*>(Engine::Provided<Engine::Network>()))
        return *network;
    return Engine::Provide<Engine::Network>(std::make_shared<ScriptedNetwork>());
}

const CommandSet kNetworkCommands{
    {"network STATE",
     "Puts a network of the script's in place of the platform's: wifi (a local network), carrier (a phone's data), "
     "silent (reached, but no ping is answered) or none (not reached)",
     [](const Invocation& call) {
         const std::string& state = call.arguments[0].text;
         ScriptedNetwork& network = Scripted();
         // Set for each state, so that "wifi" after "silent" ends the silence. "silent" itself
         // also counts as reached through the local network: only the answer to the ping is
         // missing.
         network.silent = state == "silent";
         if (state == "wifi" || state == "silent") {
             network.reachability = Engine::Network::ThroughLocalArea;
         } else if (state == "carrier") {
             network.reachability = Engine::Network::ThroughCarrier;
         } else if (state == "none") {
             network.reachability = Engine::Network::NotReachable;
         } else {
             throw std::invalid_argument("Not a state of the network: " + state);
         }
     }},
};

}  // namespace
}  // namespace Drive
