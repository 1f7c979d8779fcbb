#include "net/RealtimeLink.h"

#include <boost/asio/connect.hpp>
#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/ssl.hpp>
#include <boost/beast/websocket.hpp>
#include <boost/beast/websocket/ssl.hpp>

#include <algorithm>
#include <thread>

#include "engine/base/Log.h"
#include "wire/Realtime.h"

namespace Net {

namespace beast = boost::beast;
namespace websocket = beast::websocket;
namespace Realtime = Wire::Realtime;
using tcp = boost::asio::ip::tcp;
using Engine::JsonValue;
using Engine::RealtimeState;

namespace {

struct Address {
    bool secure = false;
    std::string host;
    std::string port;
    std::string path;
};

Address ParseUrl(const std::string& url) {
    Address address;
    std::string_view rest = url;
    if (rest.starts_with("wss://")) {
        address.secure = true;
        rest.remove_prefix(6);
    } else if (rest.starts_with("ws://")) {
        rest.remove_prefix(5);
    } else {
        throw std::runtime_error("The room service's address is not ws:// or wss://");
    }
    const std::size_t slash = rest.find('/');
    const std::string_view authority = rest.substr(0, slash);
    address.path = slash == std::string_view::npos ? "/" : std::string(rest.substr(slash));
    const std::size_t colon = authority.rfind(':');
    if (colon != std::string_view::npos && authority.find(']') == std::string_view::npos) {
        address.host = std::string(authority.substr(0, colon));
        address.port = std::string(authority.substr(colon + 1));
    } else {
        address.host = std::string(authority);
        address.port = address.secure ? "443" : "80";
    }
    if (address.host.starts_with('[') && address.host.ends_with(']'))
        address.host = address.host.substr(1, address.host.size() - 2);
    if (address.host.empty())
        throw std::runtime_error("The room service's address names no host");
    return address;
}

bool IsLoopback(const std::string& host) {
    if (host == "localhost")
        return true;
    boost::system::error_code error;
    const auto address = boost::asio::ip::make_address(host, error);
    return !error && address.is_loopback();
}

}  // namespace

struct RealtimeLink::Arrival {
    enum class Kind { Answer, Closed };
    Kind kind = Kind::Answer;
    std::uint64_t generation = 0;
    std::optional<Realtime::Answer> answer;
    std::string reason;
};

/// The network thread, its context and the one link it holds at a time.
class RealtimeLink::Worker : public std::enable_shared_from_this<Worker> {
public:
    explicit Worker(RealtimeLimits limits)
        : limits(std::move(limits)), guard(boost::asio::make_work_guard(io)), thread([this] { io.run(); }) {}

    ~Worker() {
        guard.reset();
        io.stop();
        thread.join();
    }
    Worker(const Worker&) = delete;
    Worker& operator=(const Worker&) = delete;

    void Open(Address address, std::string token, std::string first, std::uint64_t generation) {
        boost::asio::post(io, [this, address = std::move(address), token = std::move(token), first = std::move(first),
                               generation]() mutable {
            session.reset();
            if (address.secure)
                StartSession<SecureSocket>(std::move(address), std::move(token), std::move(first), generation);
            else
                StartSession<PlainSocket>(std::move(address), std::move(token), std::move(first), generation);
        });
    }

    void Send(std::string text) {
        boost::asio::post(io, [this, text = std::move(text)]() mutable {
            if (session)
                session->Send(std::move(text));
        });
    }

    void Close() {
        boost::asio::post(io, [this] {
            if (session)
                session->Close();
        });
    }

    std::deque<Arrival> Take() {
        const std::scoped_lock lock(mutex);
        std::deque<Arrival> taken;
        taken.swap(arrivals);
        return taken;
    }

    void Arrive(Arrival arrival) {
        const std::scoped_lock lock(mutex);
        arrivals.push_back(std::move(arrival));
    }

    /// One connection; every call on the network thread.
    class Session {
    public:
        virtual ~Session() = default;
        virtual void Send(std::string text) = 0;
        virtual void Close() = 0;
    };

private:
    using PlainSocket = websocket::stream<beast::tcp_stream>;
    using SecureSocket = websocket::stream<boost::asio::ssl::stream<beast::tcp_stream>>;

    template <class Socket>
    class Link : public Session, public std::enable_shared_from_this<Link<Socket>> {
    public:
        Link(Worker& worker, std::uint64_t generation) : worker(worker), generation(generation) {}

        template <class... Layers>
        void Make(Layers&&... layers) {
            socket.emplace(std::forward<Layers>(layers)...);
        }

        void Start(Address address, const std::string& token, std::string first) {
            host = address.host;
            path = address.path;
            this->token = token;
            pending.push_back(std::move(first));
            beast::get_lowest_layer(*socket).expires_after(worker.limits.connectTimeout);
            resolver.emplace(worker.io);
            resolver->async_resolve(
                address.host, address.port,
                [self = this->shared_from_this()](beast::error_code error, tcp::resolver::results_type results) {
                    if (error)
                        return self->Fail("The server's name does not resolve");
                    beast::get_lowest_layer(*self->socket)
                        .async_connect(results, [self](beast::error_code failed, const tcp::endpoint&) {
                            if (failed)
                                return self->Fail("The server does not answer");
                            self->Secure();
                        });
                });
        }

        void Send(std::string text) override {
            if (closed)
                return;
            pending.push_back(std::move(text));
            if (open && !writing)
                Write();
        }

        void Close() override {
            if (closed || closing)
                return;
            closing = true;
            if (!open)
                return Fail("Closed");
            if (!writing)
                SendClose();
        }

    private:
        void Secure() {
            if constexpr (std::is_same_v<Socket, SecureSocket>) {
                auto& tls = socket->next_layer();
                if (!SSL_set_tlsext_host_name(tls.native_handle(), host.c_str()))
                    return Fail("TLS does not start");
                tls.set_verify_callback(boost::asio::ssl::host_name_verification(host));
                tls.async_handshake(boost::asio::ssl::stream_base::client,
                                    [self = this->shared_from_this()](beast::error_code error) {
                                        if (error)
                                            return self->Fail("The server's certificate is not trusted");
                                        self->Upgrade();
                                    });
            } else {
                Upgrade();
            }
        }

        void Upgrade() {
            socket->set_option(websocket::stream_base::decorator([token = token](websocket::request_type& request) {
                request.set(beast::http::field::user_agent, "ulvaro");
                if (!token.empty())
                    request.set(beast::http::field::authorization, "Bearer " + token);
            }));
            token.clear();
            socket->read_message_max(Realtime::kMaxFrameBytes);
            socket->async_handshake(host, path, [self = this->shared_from_this()](beast::error_code error) {
                if (error)
                    return self->Fail("The server refused the room service's link");
                beast::get_lowest_layer(*self->socket).expires_never();
                websocket::stream_base::timeout timeout{};
                timeout.handshake_timeout = self->worker.limits.connectTimeout;
                timeout.idle_timeout = self->worker.limits.silence;
                timeout.keep_alive_pings = true;
                self->socket->set_option(timeout);
                self->socket->text(true);
                self->open = true;
                if (self->closing)
                    return self->SendClose();
                self->Read();
                if (!self->pending.empty())
                    self->Write();
            });
        }

        void Read() {
            socket->async_read(buffer, [self = this->shared_from_this()](beast::error_code error, std::size_t) {
                if (error)
                    return self->Fail(self->closing ? "Closed" : "The link to the server dropped");
                const std::string text = beast::buffers_to_string(self->buffer.data());
                self->buffer.consume(self->buffer.size());
                try {
                    self->worker.Arrive(
                        {.generation = self->generation, .answer = Realtime::Answer::Read(Wire::ParseMessage(text))});
                } catch (const Wire::Invalid& invalid) {
                    Engine::Log::Warning(std::string("Dropped a message of the room service: ") + invalid.what());
                }
                self->Read();
            });
        }

        void Write() {
            writing = true;
            socket->async_write(boost::asio::buffer(pending.front()),
                                [self = this->shared_from_this()](beast::error_code error, std::size_t) {
                                    self->writing = false;
                                    if (error)
                                        return self->Fail("The link to the server dropped");
                                    self->pending.pop_front();
                                    if (self->closing)
                                        return self->SendClose();
                                    if (!self->pending.empty())
                                        self->Write();
                                });
        }

        void SendClose() {
            socket->async_close(websocket::close_code::normal,
                                [self = this->shared_from_this()](beast::error_code) { self->Fail("Closed"); });
        }

        void Fail(std::string reason) {
            if (closed)
                return;
            closed = true;
            open = false;
            pending.clear();
            beast::error_code ignored;
            beast::get_lowest_layer(*socket).socket().close(ignored);
            worker.Arrive({.kind = Arrival::Kind::Closed, .generation = generation, .reason = std::move(reason)});
        }

        Worker& worker;
        std::uint64_t generation;
        std::optional<Socket> socket;
        std::optional<tcp::resolver> resolver;
        beast::flat_buffer buffer;
        std::deque<std::string> pending;
        std::string host;
        std::string path;
        std::string token;
        bool open = false;
        bool writing = false;
        bool closing = false;
        bool closed = false;
    };

    template <class Socket>
    void StartSession(Address address, std::string token, std::string first, std::uint64_t generation) {
        auto link = std::make_shared<Link<Socket>>(*this, generation);
        if constexpr (std::is_same_v<Socket, SecureSocket>) {
            if (!tls) {
                tls.emplace(boost::asio::ssl::context::tls_client);
                tls->set_default_verify_paths();
                tls->set_verify_mode(boost::asio::ssl::verify_peer);
            }
            link->Make(io, *tls);
        } else {
            link->Make(io);
        }
        link->Start(std::move(address), std::move(token), std::move(first));
        session = link;
    }

    RealtimeLimits limits;
    boost::asio::io_context io;
    boost::asio::executor_work_guard<boost::asio::io_context::executor_type> guard;
    std::optional<boost::asio::ssl::context> tls;
    /// Only the network thread touches it.
    std::shared_ptr<Session> session;
    std::mutex mutex;
    std::deque<Arrival> arrivals;
    std::thread thread;
};

RealtimeLink::RealtimeLink(std::string url, std::function<std::string()> token, const RealtimeLimits& limits)
    : url(std::move(url)), token(std::move(token)), limits(limits), worker(std::make_shared<Worker>(limits)) {}

RealtimeLink::~RealtimeLink() = default;

void RealtimeLink::AddCallbacks(Engine::RealtimeCallbacks& receiver) {
    const std::scoped_lock told(delivering);
    const std::scoped_lock lock(mutex);
    if (std::ranges::find(this->callbacks, &receiver) == this->callbacks.end())
        this->callbacks.push_back(&receiver);
}

void RealtimeLink::RemoveCallbacks(Engine::RealtimeCallbacks& receiver) {
    const std::scoped_lock told(delivering);
    const std::scoped_lock lock(mutex);
    std::erase(callbacks, &receiver);
}

void RealtimeLink::SetStateListener(std::function<void(RealtimeState, RealtimeState)> listener) {
    const std::scoped_lock lock(mutex);
    stateListener = std::move(listener);
}

void RealtimeLink::SetState(RealtimeState next) {
    if (state == next)
        return;
    stateChanges.emplace_back(state, next);
    state = next;
}

bool RealtimeLink::Connect(const Engine::RealtimeConnectSettings& settings) {
    Address address;
    try {
        address = ParseUrl(url);
    } catch (const std::exception& failure) {
        Engine::Log::Warning(failure.what());
        return false;
    }
    std::string secret = token ? token() : "";
    if (!secret.empty() && !address.secure && !IsLoopback(address.host)) {
        Engine::Log::Warning("The room service's login goes only over wss:// or to this machine");
        return false;
    }
    const Realtime::Request connect{.body = Realtime::Connect{.appId = settings.appId,
                                                              .appVersion = settings.appVersion,
                                                              .region = settings.region,
                                                              .build = limits.build}};
    std::string first;
    try {
        first = connect.Write().Dump();
        (void)Realtime::Request::Read(connect.Write());
    } catch (const Wire::Invalid& invalid) {
        Engine::Log::Warning(std::string("The room service's connection does not read: ") + invalid.what());
        return false;
    }
    std::uint64_t current = 0;
    {
        const std::scoped_lock lock(mutex);
        if (state != RealtimeState::Disconnected)
            return false;
        current = ++generation;
        SetState(RealtimeState::Connecting);
    }
    worker->Open(std::move(address), std::move(secret), std::move(first), current);
    return true;
}

void RealtimeLink::Disconnect() {
    worker->Close();
}

RealtimeState RealtimeLink::State() const {
    const std::scoped_lock lock(mutex);
    return state;
}

std::string RealtimeLink::UserId() const {
    const std::scoped_lock lock(mutex);
    return userId;
}

bool RealtimeLink::Request(const JsonValue& message, std::initializer_list<RealtimeState> allowed,
                           std::optional<RealtimeState> next) {
    std::string text;
    try {
        // The same checks as the server's, so that a request it would refuse is not sent.
        (void)Realtime::Request::Read(message);
        text = message.Dump();
    } catch (const Wire::Invalid& invalid) {
        Engine::Log::Warning(std::string("A request to the room service does not read: ") + invalid.what());
        return false;
    }
    if (text.size() > Realtime::kMaxFrameBytes)
        return false;
    const std::scoped_lock lock(mutex);
    if (std::ranges::find(allowed, state) == allowed.end())
        return false;
    if (next)
        SetState(*next);
    worker->Send(std::move(text));
    return true;
}

namespace {

JsonValue WriteOptions(const Engine::RealtimeRoomOptions& options) {
    return Realtime::Request{.body = Realtime::CreateRoom{.room = {.name = options.name,
                                                                   .maxPlayers = options.maxPlayers,
                                                                   .publishUserId = options.publishUserId,
                                                                   .props = options.props,
                                                                   .lobbyProps = options.lobbyProps}}}
        .Write();
}

JsonValue Merged(const JsonValue& base, const JsonValue& changes) {
    JsonValue merged = JsonValue::MakeObject();
    for (const auto& [key, value] : base.AsObject()) {
        if (!changes.Find(key))
            merged.Set(key, value);
    }
    for (const auto& [key, value] : changes.AsObject()) {
        if (!value.IsNull())
            merged.Set(key, value);
    }
    return merged;
}

}  // namespace

bool RealtimeLink::SetLocalProps(const JsonValue& props) {
    if (!props.IsObject())
        return false;
    {
        const std::scoped_lock lock(mutex);
        localProps = Merged(localProps, props);
    }
    return Request(Realtime::Request{.body = Realtime::SetPlayerProps{.props = props}}.Write(),
                   {RealtimeState::Connected, RealtimeState::Joining, RealtimeState::Joined}, std::nullopt);
}

JsonValue RealtimeLink::LocalProps() const {
    const std::scoped_lock lock(mutex);
    return localProps;
}

bool RealtimeLink::JoinRandomOrCreate(const std::string& lobby, const std::string& filter,
                                      const Engine::RealtimeRoomOptions& create) {
    JsonValue options = WriteOptions(create);
    Realtime::JoinRandomOrCreate join{.lobby = lobby, .filter = filter, .create = {}};
    join.create = {.name = create.name,
                   .maxPlayers = create.maxPlayers,
                   .publishUserId = create.publishUserId,
                   .props = create.props,
                   .lobbyProps = create.lobbyProps};
    return Request(Realtime::Request{.body = std::move(join)}.Write(), {RealtimeState::Connected},
                   RealtimeState::Joining);
}

bool RealtimeLink::CreateRoom(const Engine::RealtimeRoomOptions& options, const JsonValue& playerProps) {
    JsonValue message = WriteOptions(options);
    message.Set("playerProps", playerProps);
    {
        const std::scoped_lock lock(mutex);
        if (playerProps.IsObject())
            localProps = Merged(localProps, playerProps);
    }
    return Request(message, {RealtimeState::Connected}, RealtimeState::Joining);
}

bool RealtimeLink::JoinRandom(const JsonValue& expectedProps) {
    return Request(Realtime::Request{.body = Realtime::JoinRandom{.expectedProps = expectedProps}}.Write(),
                   {RealtimeState::Connected}, RealtimeState::Joining);
}

bool RealtimeLink::RaiseEvent(int code, const JsonValue& content) {
    return Request(Realtime::Request{.body = Realtime::RaiseEvent{.code = code, .content = content}}.Write(),
                   {RealtimeState::Joined}, std::nullopt);
}

bool RealtimeLink::LeaveRoom() {
    return Request(Realtime::Request{.body = Realtime::Leave{}}.Write(), {RealtimeState::Joined},
                   RealtimeState::Leaving);
}

std::optional<Engine::RealtimeRoom> RealtimeLink::CurrentRoom() const {
    const std::scoped_lock lock(mutex);
    return room;
}

void RealtimeLink::Service() {
    const std::scoped_lock told(delivering);
    for (const Arrival& arrival : worker->Take())
        Deliver(arrival);
    std::vector<std::pair<RealtimeState, RealtimeState>> changes;
    std::function<void(RealtimeState, RealtimeState)> listener;
    {
        const std::scoped_lock lock(mutex);
        changes.swap(stateChanges);
        listener = stateListener;
    }
    if (listener) {
        for (const auto& [previous, next] : changes)
            listener(previous, next);
    }
}

void RealtimeLink::Deliver(const Arrival& arrival) {
    using Callback = std::function<void(Engine::RealtimeCallbacks&)>;
    Callback call;
    {
        const std::scoped_lock lock(mutex);
        if (arrival.generation != generation)
            return;
        if (arrival.kind == Arrival::Kind::Closed) {
            SetState(RealtimeState::Disconnected);
            room.reset();
            userId.clear();
            call = [reason = arrival.reason](Engine::RealtimeCallbacks& receiver) { receiver.OnDisconnected(reason); };
        } else {
            const auto toPlayer = [](const Realtime::Player& player) {
                return Engine::RealtimePlayer{.actor = player.actor, .userId = player.userId, .props = player.props};
            };
            std::visit(
                [&](const auto& body) {
                    using T = std::decay_t<decltype(body)>;
                    if constexpr (std::is_same_v<T, Realtime::Connected>) {
                        userId = body.userId;
                        SetState(RealtimeState::Connected);
                        call = [](Engine::RealtimeCallbacks& receiver) { receiver.OnConnected(); };
                    } else if constexpr (std::is_same_v<T, Realtime::Disconnected>) {
                        Engine::Log::Warning("The room service refused the connection: " + body.cause);
                    } else if constexpr (std::is_same_v<T, Realtime::CreatedRoom>) {
                        call = [](Engine::RealtimeCallbacks& receiver) { receiver.OnCreatedRoom(); };
                    } else if constexpr (std::is_same_v<T, Realtime::JoinedRoom>) {
                        Engine::RealtimeRoom joined{.name = body.room.name,
                                                    .maxPlayers = body.room.maxPlayers,
                                                    .props = body.room.props,
                                                    .players = {},
                                                    .localActor = body.actor};
                        for (const Realtime::Player& player : body.room.players)
                            joined.players[player.actor] = toPlayer(player);
                        room = std::move(joined);
                        SetState(RealtimeState::Joined);
                        call = [](Engine::RealtimeCallbacks& receiver) { receiver.OnJoinedRoom(); };
                    } else if constexpr (std::is_same_v<T, Realtime::JoinRandomFailed>) {
                        SetState(RealtimeState::Connected);
                        call = [body](Engine::RealtimeCallbacks& receiver) {
                            receiver.OnJoinRandomFailed(body.code, body.message);
                        };
                    } else if constexpr (std::is_same_v<T, Realtime::CreateRoomFailed>) {
                        SetState(RealtimeState::Connected);
                        call = [body](Engine::RealtimeCallbacks& receiver) {
                            receiver.OnCreateRoomFailed(body.code, body.message);
                        };
                    } else if constexpr (std::is_same_v<T, Realtime::Event>) {
                        if (!room || !room->players.contains(body.sender) || body.sender == room->localActor) {
                            Engine::Log::Warning("Dropped an event of no other player of the room");
                            return;
                        }
                        call = [body](Engine::RealtimeCallbacks& receiver) {
                            receiver.OnEvent(body.code, body.sender, body.content);
                        };
                    } else if constexpr (std::is_same_v<T, Realtime::LeftRoom>) {
                        room.reset();
                        SetState(RealtimeState::Connected);
                        call = [](Engine::RealtimeCallbacks& receiver) { receiver.OnLeftRoom(); };
                    } else if constexpr (std::is_same_v<T, Realtime::PlayerEntered>) {
                        if (!room)
                            return;
                        room->players[body.player.actor] = toPlayer(body.player);
                        call = [player = toPlayer(body.player)](Engine::RealtimeCallbacks& receiver) {
                            receiver.OnPlayerEntered(player);
                        };
                    } else if constexpr (std::is_same_v<T, Realtime::PlayerLeft>) {
                        if (!room || !room->players.erase(body.actor))
                            return;
                        call = [actor = body.actor](Engine::RealtimeCallbacks& receiver) {
                            receiver.OnPlayerLeft(actor);
                        };
                    } else if constexpr (std::is_same_v<T, Realtime::PlayerPropsChanged>) {
                        if (room && room->players.contains(body.actor))
                            room->players[body.actor].props = body.props;
                    } else if constexpr (std::is_same_v<T, Realtime::Error>) {
                        Engine::Log::Warning("The room service refused " + body.op + ": " + body.message);
                        if (state == RealtimeState::Joining && body.op != "raiseEvent" && body.op != "setPlayerProps")
                            SetState(room ? RealtimeState::Joined : RealtimeState::Connected);
                        if (state == RealtimeState::Leaving && body.op == "leave")
                            SetState(room ? RealtimeState::Joined : RealtimeState::Connected);
                    }
                },
                arrival.answer->body);
        }
    }
    if (!call)
        return;
    std::vector<Engine::RealtimeCallbacks*> receivers;
    {
        const std::scoped_lock lock(mutex);
        receivers = callbacks;
    }
    for (Engine::RealtimeCallbacks* receiver : receivers) {
        bool listed = false;
        {
            const std::scoped_lock lock(mutex);
            listed = std::ranges::find(callbacks, receiver) != callbacks.end();
        }
        // One that an earlier receiver removed is not told.
        if (listed)
            call(*receiver);
    }
}

std::string RealtimeUrlOf(const std::string& root) {
    std::string base = root;
    while (base.ends_with('/'))
        base.pop_back();
    if (base.starts_with("https://"))
        return "wss://" + base.substr(8) + std::string(Realtime::kPath);
    if (base.starts_with("http://"))
        return "ws://" + base.substr(7) + std::string(Realtime::kPath);
    return base + std::string(Realtime::kPath);
}

}  // namespace Net
