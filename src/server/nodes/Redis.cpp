/*
 * Talks to Redis over two links built from one class: one pipelines commands and pairs replies
 * with handlers by position, the other carries subscriptions and pairs messages with handlers by
 * channel name. A command goes from Send through Queue and Flush to the socket; its reply comes
 * back through Read, Convert and Take. Any failure ends in Lost, which fails what was sent, keeps
 * what was not, and has Connect run again after a delay. Public calls post to the link's strand,
 * so its queues need no lock, and pending completions hold a shared pointer that keeps the link
 * alive after Redis is destroyed.
 */
#include "server/nodes/Redis.h"

#include <hiredis/hiredis.h>
#include <boost/asio/connect.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/strand.hpp>
#include <boost/asio/write.hpp>

#include <array>
#include <atomic>
#include <deque>
#include <future>
#include <map>
#include <optional>

#include "engine/base/Log.h"

namespace Server {

namespace {

using tcp = boost::asio::ip::tcp;
using SteadyClock = std::chrono::steady_clock;

struct ReaderFree {
    void operator()(redisReader* reader) const { redisReaderFree(reader); }
};
using ReplyReader = std::unique_ptr<redisReader, ReaderFree>;

// Copies a hiredis reply deeply, so that the caller can free the original at once. Arrays recurse,
// nested ones included. Text is copied by length and may hold zero bytes. A type without a case
// here stays Nil, the default kind.
RedisReply Convert(const redisReply& reply) {
    RedisReply converted;
    switch (reply.type) {
        case REDIS_REPLY_INTEGER:
            converted.kind = RedisReply::Kind::Integer;
            converted.integer = reply.integer;
            break;
        case REDIS_REPLY_STRING:
        case REDIS_REPLY_STATUS:
        case REDIS_REPLY_ERROR:
            converted.kind = reply.type == REDIS_REPLY_STRING   ? RedisReply::Kind::Text
                             : reply.type == REDIS_REPLY_STATUS ? RedisReply::Kind::Status
                                                                : RedisReply::Kind::Error;
            converted.text.assign(reply.str, reply.len);
            break;
        case REDIS_REPLY_ARRAY:
            converted.kind = RedisReply::Kind::Array;
            converted.items.reserve(reply.elements);
            for (std::size_t index = 0; index < reply.elements; ++index)
                converted.items.push_back(Convert(*reply.element[index]));
            break;
        default: break;
    }
    return converted;
}

/// host:port, the host a name or an address, in brackets for IPv6.
std::pair<std::string, std::string> SplitAddress(const std::string& address) {
    std::string_view rest = address;
    if (rest.starts_with("redis://"))
        rest.remove_prefix(8);
    // The last colon is the separator, since an IPv6 host has colons of its own. For example
    // cache:6379 gives cache and 6379, while a missing host or port throws.
    const std::size_t colon = rest.rfind(':');
    if (colon == std::string_view::npos || colon == 0 || colon + 1 == rest.size())
        throw std::invalid_argument("The Redis address needs host:port, not " + address);
    std::string host(rest.substr(0, colon));
    // The brackets only mark where the host ends; the resolver takes the address without them.
    if (host.starts_with('[') && host.ends_with(']'))
        host = host.substr(1, host.size() - 2);
    return {host, std::string(rest.substr(colon + 1))};
}

}  // namespace

// Encodes each word with its length, so words may hold spaces, line breaks or zero bytes. {"GET",
// "k"} becomes *2, $3, GET, $1, k, each followed by CRLF. The pointers refer into `command`, which
// must stay unchanged until the text is built.
std::string FormatRedisCommand(const RedisCommand& command) {
    std::vector<const char*> words;
    std::vector<std::size_t> lengths;
    words.reserve(command.size());
    lengths.reserve(command.size());
    for (const std::string& word : command) {
        words.push_back(word.data());
        lengths.push_back(word.size());
    }
    char* text = nullptr;
    const int length = redisFormatCommandArgv(&text, static_cast<int>(command.size()), words.data(), lengths.data());
    if (length < 0)
        throw std::bad_alloc();
    std::string formatted(text, static_cast<std::size_t>(length));
    redisFreeCommand(text);
    return formatted;
}

/// One connection to Redis and what waits on it, all touched on its strand alone.
class Redis::Link : public std::enable_shared_from_this<Link> {
public:
    // The socket, resolver and timers are built on the strand, so their completions run there
    // without being bound one by one. A malformed address throws here, and so out of the
    // constructor of Redis. Connecting waits for Start, because shared_from_this needs a shared
    // pointer that already owns the link.
    Link(const boost::asio::any_io_executor& executor, const RedisSettings& settings, bool subscriber)
        : strand(boost::asio::make_strand(executor)),
          socket(strand),
          resolver(strand),
          connectTimer(strand),
          retryTimer(strand),
          deadlineTimer(strand),
          settings(settings),
          subscriber(subscriber),
          retryDelay(settings.firstRetry) {
        std::tie(host, port) = SplitAddress(settings.address);
    }

    void Start() {
        boost::asio::post(strand, [self = shared_from_this()] { self->Connect(); });
    }

    // Posts even when called from the strand itself. A handler may therefore send again without
    // re-entering the queue while Take, Lost or Expire is working on it.
    void Send(std::string text, ReplyHandler handler) {
        boost::asio::post(strand,
                          [self = shared_from_this(), text = std::move(text), handler = std::move(handler)]() mutable {
                              self->Queue(std::move(text), std::move(handler));
                          });
    }

    void Subscribe(const std::string& channel, MessageHandler handler, std::function<void()> ready) {
        boost::asio::post(strand, [self = shared_from_this(), channel, handler = std::move(handler),
                                   ready = std::move(ready)]() mutable {
            // Only a new channel needs a command. Replacing the handler of a known one sends
            // nothing, so its `ready` waits for the next confirmation. While the link is down the
            // channel is just recorded, and Opened subscribes to it.
            const bool known = self->channels.contains(channel);
            self->channels[channel] = {std::move(handler), std::move(ready)};
            if (!known && self->up)
                self->Write(FormatRedisCommand({"SUBSCRIBE", channel}));
        });
    }

    void Unsubscribe(const std::string& channel) {
        boost::asio::post(strand, [self = shared_from_this(), channel] {
            if (self->channels.erase(channel) > 0 && self->up)
                self->Write(FormatRedisCommand({"UNSUBSCRIBE", channel}));
        });
    }

    /// From any thread: no handler is called after this returns, unless it runs already.
    void Close() {
        // Set before posting, so that work already queued on the strand sees it and calls no more
        // handlers.
        closed = true;
        boost::asio::post(strand, [self = shared_from_this()] {
            self->up = false;
            self->connected = false;
            boost::system::error_code ignored;
            self->socket.close(ignored);
            self->resolver.cancel();
            self->connectTimer.cancel();
            self->retryTimer.cancel();
            self->deadlineTimer.cancel();
            // Destroys the handlers uncalled. For a blocking call this drops the last owner of its
            // promise, which wakes the waiting thread with a broken promise.
            self->waiting.clear();
            self->channels.clear();
        });
    }

    std::atomic<bool> connected = false;
    std::atomic<int> connections = 0;

private:
    struct Waiting {
        std::string text;
        ReplyHandler handler;
        SteadyClock::time_point deadline;
    };
    struct Channel {
        MessageHandler handler;
        std::function<void()> ready;
    };

    void Queue(std::string text, ReplyHandler handler) {
        if (closed)
            return;
        // Counts commands sent and unsent, and also those that timed out after sending, which hold
        // their place until the reply comes.
        if (waiting.size() >= settings.maxQueued) {
            handler(RedisReply::Failure("Too many Redis commands waiting"));
            return;
        }
        // Every entry gets the same timeout as it joins the back, so deadlines never decrease
        // along the queue. Expire relies on that to stop at the first one not yet due.
        waiting.push_back({std::move(text), std::move(handler), SteadyClock::now() + settings.timeout});
        Flush();
        ArmDeadline();
    }

    void Connect() {
        if (closed)
            return;
        // Each completion below compares this number with the current one and gives up if another
        // try or a loss has come since.
        const int attempt = ++generation;
        connectTimer.expires_after(settings.timeout);
        connectTimer.async_wait([self = shared_from_this(), attempt](const boost::system::error_code& error) {
            // Closing is enough: the pending resolve or connect then completes with an error, and
            // that completion calls Lost. `up` is checked because the timer may have expired just
            // before Opened cancelled it.
            if (!error && attempt == self->generation && !self->up) {
                self->resolver.cancel();
                boost::system::error_code ignored;
                self->socket.close(ignored);
            }
        });
        resolver.async_resolve(
            host, port,
            [self = shared_from_this(), attempt](const boost::system::error_code& error,
                                                 const tcp::resolver::results_type& found) {
                if (attempt != self->generation || self->closed)
                    return;
                if (error)
                    return self->Lost("Cannot find Redis at " + self->settings.address + ": " + error.message());
                boost::asio::async_connect(
                    self->socket, found,
                    [self, attempt](const boost::system::error_code& failed, const tcp::endpoint&) {
                        if (attempt != self->generation || self->closed)
                            return;
                        if (failed)
                            return self->Lost("Cannot connect to Redis at " + self->settings.address + ": " +
                                              failed.message());
                        self->Opened();
                    });
            });
    }

    void Opened() {
        connectTimer.cancel();
        boost::system::error_code ignored;
        socket.set_option(tcp::no_delay(true), ignored);
        up = true;
        connected = true;
        ++connections;
        // The delay is above its first value only if a try failed or a link broke since the last
        // success, so the very first connection is not logged as a return.
        if (retryDelay > settings.firstRetry)
            Engine::Log::Info("Connected to Redis at " + settings.address + " again");
        retryDelay = settings.firstRetry;
        // A fresh parser, since the old one may hold half a reply from the broken link, to which
        // the new bytes do not belong.
        reader.reset(redisReaderCreate());
        if (!reader)
            throw std::bad_alloc();
        Read();
        // A new connection has no subscriptions in Redis, so all recorded channels are asked for
        // again in one command. Redis confirms each channel separately.
        if (subscriber && !channels.empty()) {
            RedisCommand all{"SUBSCRIBE"};
            for (const auto& [channel, each] : channels)
                all.push_back(channel);
            Write(FormatRedisCommand(all));
        }
        Flush();
    }

    /// The link broke, or never came up: what was sent and unanswered fails, what was not waits, and a new link is
    /// tried after a while.
    void Lost(const std::string& why) {
        const bool wasUp = up;
        up = false;
        connected = false;
        // The completion of the old write is ignored as stale and will not clear this flag. Left
        // set, it would keep Flush from writing anything on the next link.
        writing = false;
        outgoing.clear();
        queuedOut.clear();
        // Closing the socket makes its pending read and write complete with errors. The new number
        // makes them stale, so one break does not run Lost several times.
        ++generation;
        boost::system::error_code ignored;
        socket.close(ignored);
        connectTimer.cancel();
        // Logs a broken link and the first failed try. Later tries stay quiet once the delay has
        // grown, as long as lastRetry is above firstRetry.
        if (wasUp || retryDelay == settings.firstRetry)
            Engine::Log::Warning(why);
        // The handlers are moved out first and called once the queue is consistent again. Entries
        // behind `sent` keep their text and go out on the next link, if their time lasts.
        std::vector<ReplyHandler> unanswered;
        for (; sent > 0; --sent) {
            if (waiting.front().handler)
                unanswered.push_back(std::move(waiting.front().handler));
            waiting.pop_front();
        }
        for (ReplyHandler& handler : unanswered)
            if (!closed)
                handler(RedisReply::Failure("The link to Redis was lost before the reply"));
        if (closed)
            return;
        retryTimer.expires_after(retryDelay);
        // With the default settings the waits are 50, 100, 200, 400, 800, 1600 and then 2000 ms,
        // until Opened sets the delay back.
        retryDelay = std::min(retryDelay * 2, settings.lastRetry);
        retryTimer.async_wait([self = shared_from_this()](const boost::system::error_code& error) {
            if (!error)
                self->Connect();
        });
    }

    /// Writes the commands not yet sent, all in one go, while no other write is under way.
    void Flush() {
        if (!up || writing || subscriber)
            return;
        // Commands that gather during a write go out together in the next one. They count as sent
        // from here on, even before the write completes, so a break halfway fails them instead of
        // repeating them.
        for (; sent < waiting.size(); ++sent) {
            outgoing += waiting[sent].text;
            waiting[sent].text = {};
        }
        WriteOut();
    }

    /// The subscriptions' link writes its commands as they come, with no reply waited for in order.
    void Write(const std::string& text) {
        // `outgoing` must not change while async_write reads from it, so text that arrives
        // meanwhile gathers in `queuedOut`.
        queuedOut += text;
        if (!writing) {
            outgoing = std::move(queuedOut);
            queuedOut.clear();
            WriteOut();
        }
    }

    void WriteOut() {
        if (outgoing.empty())
            return;
        writing = true;
        boost::asio::async_write(
            socket, boost::asio::buffer(outgoing),
            [self = shared_from_this(), attempt = generation](const boost::system::error_code& error, std::size_t) {
                if (attempt != self->generation || self->closed)
                    return;
                self->writing = false;
                self->outgoing.clear();
                if (error)
                    return self->Lost("The link to Redis broke: " + error.message());
                if (self->subscriber) {
                    // The empty text adds nothing; the call just moves what gathered during the
                    // write into the next one.
                    if (!self->queuedOut.empty())
                        self->Write({});
                } else {
                    self->Flush();
                }
            });
    }

    void Read() {
        socket.async_read_some(
            boost::asio::buffer(incoming), [self = shared_from_this(), attempt = generation](
                                               const boost::system::error_code& error, std::size_t read) {
                if (attempt != self->generation || self->closed)
                    return;
                if (error)
                    return self->Lost("The link to Redis broke: " + error.message());
                if (redisReaderFeed(self->reader.get(), self->incoming.data(), read) != REDIS_OK)
                    return self->Lost("Redis sent what does not read");
                while (true) {
                    void* parsed = nullptr;
                    if (redisReaderGetReply(self->reader.get(), &parsed) != REDIS_OK)
                        return self->Lost(std::string("Redis sent what does not read: ") + self->reader->errstr);
                    // No error and no reply means that the rest has yet to arrive. The parser
                    // keeps the partial reply, and the next read continues it.
                    if (parsed == nullptr)
                        break;
                    RedisReply reply = Convert(*static_cast<redisReply*>(parsed));
                    freeReplyObject(parsed);
                    if (!self->Take(std::move(reply)))
                        return;
                }
                // What is left unparsed after the loop belongs to a reply still arriving. The
                // default limit is 64 << 20, or 67108864 bytes.
                if (self->reader->len - self->reader->pos > self->settings.maxReplyBytes)
                    return self->Lost("A reply of Redis is larger than this server takes");
                self->Read();
            });
    }

    /// Hands one reply on; false once the link is gone.
    bool Take(RedisReply reply) {
        const int attempt = generation;
        if (subscriber) {
            TakeMessage(std::move(reply));
            return attempt == generation && !closed;
        }
        // Replies are matched by position alone, so one without a sent command means that the
        // pairing can no longer be relied on. The link is dropped to start afresh.
        if (sent == 0) {
            Lost("Redis sent a reply to no command");
            return false;
        }
        // The entry is removed and `sent` lowered before the handler runs. A null handler belongs
        // to a command that already failed for its time, and its reply ends here.
        ReplyHandler handler = std::move(waiting.front().handler);
        waiting.pop_front();
        --sent;
        if (handler)
            handler(std::move(reply));
        ArmDeadline();
        return attempt == generation && !closed;
    }

    void TakeMessage(RedisReply reply) {
        // Messages and confirmations are arrays of three: type, channel, and payload or count.
        // Other replies are ignored.
        if (reply.kind != RedisReply::Kind::Array || reply.items.size() < 3)
            return;
        const std::string& type = reply.items[0].text;
        const std::string& channel = reply.items[1].text;
        // Messages still on their way after an Unsubscribe find no entry and are dropped. The
        // handlers may subscribe or unsubscribe, since both only post and leave `found` valid
        // during the call.
        const auto found = channels.find(channel);
        if (found == channels.end())
            return;
        if (type == "message") {
            if (found->second.handler)
                found->second.handler(channel, reply.items[2].text);
        } else if (type == "subscribe") {
            if (found->second.ready)
                found->second.ready();
        }
    }

    /// Fails the commands whose time is up. One that was sent and is still unanswered a whole timeout past its own
    /// leaves its link as dead: the link is dropped, and a new one tried.
    void ArmDeadline() {
        // One wait at a time. It may outlast the command it was set for; Expire then finds nothing
        // due and arms the next. Subscriptions have no deadlines.
        if (waitingTimer || subscriber)
            return;
        std::optional<SteadyClock::time_point> next;
        for (std::size_t index = 0; index < waiting.size(); ++index) {
            const Waiting& each = waiting[index];
            if (each.handler) {
                next = each.deadline;
                break;
            }
            if (index < sent) {
                next = each.deadline + settings.timeout;
                break;
            }
        }
        if (!next)
            return;
        waitingTimer = true;
        deadlineTimer.expires_at(*next);
        deadlineTimer.async_wait([self = shared_from_this()](const boost::system::error_code& error) {
            self->waitingTimer = false;
            if (!error && !self->closed)
                self->Expire();
        });
    }

    void Expire() {
        const SteadyClock::time_point now = SteadyClock::now();
        // With a timeout of 2000 ms, a command queued at 0 fails at 2000 and keeps its place. If
        // it is still first and unanswered at 4000, the link is dropped.
        if (sent > 0 && !waiting.front().handler && waiting.front().deadline + settings.timeout <= now)
            return Lost("Redis has not answered for " + std::to_string(settings.timeout.count() * 2) + " ms");
        std::vector<ReplyHandler> late;
        std::size_t index = 0;
        while (index < waiting.size() && waiting[index].deadline <= now) {
            // A sent command keeps its entry, because Redis may still answer it. If A and B were
            // sent and A were removed, the reply to A would go to the handler of B.
            if (index < sent) {
                if (waiting[index].handler)
                    late.push_back(std::move(waiting[index].handler));
                waiting[index].handler = nullptr;
                ++index;
            } else {
                // Never written, so it can be removed outright. `index` stays, because erasing
                // moves the next entry into its place.
                late.push_back(std::move(waiting[index].handler));
                waiting.erase(waiting.begin() + static_cast<std::ptrdiff_t>(index));
            }
        }
        for (ReplyHandler& handler : late)
            if (!closed)
                handler(RedisReply::Failure("Redis did not answer in time"));
        ArmDeadline();
    }

    boost::asio::strand<boost::asio::any_io_executor> strand;
    tcp::socket socket;
    tcp::resolver resolver;
    boost::asio::steady_timer connectTimer;
    boost::asio::steady_timer retryTimer;
    boost::asio::steady_timer deadlineTimer;
    // A copy of its own, since pending completions can keep the link alive after the Redis object
    // and its settings are gone.
    const RedisSettings settings;
    const bool subscriber;
    std::string host;
    std::string port;
    std::atomic<bool> closed = false;
    bool up = false;
    bool writing = false;
    bool waitingTimer = false;
    /// Tells a completion of an earlier link, or of an earlier try, from those of this one.
    int generation = 0;
    std::chrono::milliseconds retryDelay;
    /// The commands in order: the first `sent` were written and wait for their replies; a null handler is one that
    /// failed for its time, whose reply is dropped when it comes.
    std::deque<Waiting> waiting;
    // Never above waiting.size() while the link is open: Flush raises it, Take and Lost lower it
    // together with removing the front entry.
    std::size_t sent = 0;
    std::string outgoing;
    std::string queuedOut;
    ReplyReader reader;
    std::array<char, 16384> incoming{};
    std::map<std::string, Channel> channels;
};

// The parameter has been moved from by the time the links are built, hence `this->settings`. That
// member is declared before the links and so is initialised first.
Redis::Redis(const boost::asio::any_io_executor& executor, RedisSettings settings)
    : settings(std::move(settings)),
      commands(std::make_shared<Link>(executor, this->settings, false)),
      subscriptions(std::make_shared<Link>(executor, this->settings, true)) {
    commands->Start();
}

Redis::~Redis() {
    try {
        commands->Close();
        subscriptions->Close();
    } catch (const std::exception& failure) {
        // Out of memory to post the close with: the links go when the network's context does.
        Engine::Log::Error(std::string("The Redis client could not close its links: ") + failure.what());
    }
}

void Redis::Send(const RedisCommand& command, ReplyHandler handler) {
    commands->Send(FormatRedisCommand(command), std::move(handler));
}

// An empty list calls the handler at once on the caller's thread, not on the strand. Each command
// is posted separately, so commands from other threads may land between them.
void Redis::SendAll(std::vector<RedisCommand> list, std::function<void(std::vector<RedisReply>)> handler) {
    if (list.empty()) {
        handler({});
        return;
    }
    struct Gathered {
        std::vector<RedisReply> replies;
        std::size_t left;
        std::function<void(std::vector<RedisReply>)> handler;
    };
    auto gathered =
        std::make_shared<Gathered>(Gathered{std::vector<RedisReply>(list.size()), list.size(), std::move(handler)});
    for (std::size_t index = 0; index < list.size(); ++index) {
        // Replies and failures alike arrive on the strand of the commands' link, so the count
        // needs no lock. Each goes to the slot of its own command, and the last one hands over the
        // list.
        commands->Send(FormatRedisCommand(list[index]), [gathered, index](RedisReply reply) {
            gathered->replies[index] = std::move(reply);
            if (--gathered->left == 0)
                gathered->handler(std::move(gathered->replies));
        });
    }
}

namespace {

/// How long a blocking call waits past the command's own time, for a strand that is slow to run its timer.
constexpr auto kCallGrace = std::chrono::seconds(1);

}  // namespace

// CallAll throws for a command that got no reply and leaves Redis's own errors in the list; those
// are turned into exceptions here.
RedisReply Redis::Call(RedisCommand command) {
    std::vector<RedisCommand> one;
    one.push_back(std::move(command));
    RedisReply reply = std::move(CallAll(std::move(one)).front());
    if (reply.kind == RedisReply::Kind::Error)
        throw RedisError("Redis refused a command: " + reply.text);
    return reply;
}

std::vector<RedisReply> Redis::CallAll(std::vector<RedisCommand> list) {
    // Shared with the handler, so a reply that comes after the wait has given up still finds a
    // live promise to set.
    auto promise = std::make_shared<std::promise<std::vector<RedisReply>>>();
    std::future<std::vector<RedisReply>> future = promise->get_future();
    SendAll(std::move(list), [promise](std::vector<RedisReply> replies) { promise->set_value(std::move(replies)); });
    // By default this waits 2000 + 1000 ms, so the link's own timeout normally reports first.
    // Giving up cancels nothing: the command may still run.
    if (future.wait_for(settings.timeout + kCallGrace) != std::future_status::ready)
        throw RedisError("Redis did not answer in time");
    std::vector<RedisReply> replies;
    try {
        replies = future.get();
    } catch (const std::future_error&) {
        throw RedisError("The Redis client closed before the reply");
    }
    for (const RedisReply& reply : replies)
        if (reply.kind == RedisReply::Kind::Failed)
            throw RedisError(reply.text);
    return replies;
}

void Redis::Subscribe(const std::string& channel, MessageHandler handler, std::function<void()> ready) {
    // The exchange lets exactly one caller start the link, even when several threads subscribe at
    // once. A channel posted ahead of that start is merely recorded, and Opened subscribes to it.
    if (!subscriptionsStarted.exchange(true))
        subscriptions->Start();
    subscriptions->Subscribe(channel, std::move(handler), std::move(ready));
}

void Redis::Unsubscribe(const std::string& channel) {
    subscriptions->Unsubscribe(channel);
}

bool Redis::Connected() const {
    return commands->connected;
}

int Redis::Connections() const {
    return commands->connections;
}

}  // namespace Server
