/*
 * Runs HTTP requests through one libcurl multi handle on a network thread of its own. Send puts a
 * request into `waiting` and wakes the thread, which checks the transport policy, moves the
 * request to `running` and starts it. When curl reports its end, the response is posted to the
 * main thread, where the caller's function runs. The mutex guards `waiting`, `inFlight` and
 * `stopping`, which both sides use. Destruction stops and joins the thread before it frees what
 * curl still holds.
 */
#include "net/CurlHttpClient.h"

#include <curl/curl.h>
#include <openssl/ssl.h>

#include <condition_variable>
#include <deque>
#include <list>
#include <mutex>
#include <thread>

#include "engine/base/MainThread.h"

namespace Net {

namespace {

// Curl holds raw pointers to this object and into its request, so it must not move or go from
// Start until Release.
struct Transfer {
    Engine::HttpRequest request;
    std::function<void(const Engine::HttpResponse&)> done;
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    std::string answer;
    std::size_t maxBytes = 0;
    bool tooLarge = false;
};

// Curl's write callback, called for each piece of the body. Returning fewer bytes than given makes
// curl abort the transfer, and `tooLarge` tells Finish why. With a limit of 100 and 90 bytes held,
// a piece of 10 is taken and one of 11 ends the transfer.
std::size_t Collect(char* data, std::size_t size, std::size_t count, void* user) {
    auto& transfer = *static_cast<Transfer*>(user);
    const std::size_t bytes = size * count;
    if (transfer.answer.size() + bytes > transfer.maxBytes) {
        transfer.tooLarge = true;
        return 0;
    }
    transfer.answer.append(data, bytes);
    return bytes;
}

// Curl calls this from C code, through which no exception may pass, so a failure becomes an error
// code and ends the connection.
CURLcode ApplyTrust(CURL* /*easy*/, void* context, void* policy) {
    try {
        static_cast<const TransportPolicy*>(policy)->ApplyTrust(static_cast<SSL_CTX*>(context));
    } catch (const std::exception&) {
        return CURLE_SSL_CACERT_BADFILE;
    }
    return CURLE_OK;
}

}  // namespace

bool MayCarrySecret(const std::string& url) {
    return TransportPolicy{}.MaySend(url);
}

class CurlHttpClient::Worker {
public:
    explicit Worker(HttpLimits given) : limits(std::move(given)), multi(curl_multi_init()) {
        // Started in the body, once every member exists. `thread` is declared ahead of the mutex
        // and the queues, so starting it in the initializer list would let Run use them too early.
        thread = std::thread([this] { Run(); });
    }

    ~Worker() {
        {
            const std::scoped_lock lock(mutex);
            stopping = true;
        }
        // Ends a poll that may be in progress; without it the join could wait for the poll's
        // time-out.
        curl_multi_wakeup(multi);
        thread.join();
        // The thread has ended, so its list may be touched here. These transfers are freed without
        // their `done` being called.
        for (Transfer& transfer : running)
            Release(transfer);
        curl_multi_cleanup(multi);
    }
    Worker(const Worker&) = delete;
    Worker& operator=(const Worker&) = delete;

    void Send(Engine::HttpRequest request, std::function<void(const Engine::HttpResponse&)> done) {
        {
            const std::scoped_lock lock(mutex);
            waiting.push_back(
                {.request = std::move(request), .done = std::move(done), .maxBytes = limits.maxAnswerBytes});
            ++inFlight;
        }
        // Also works if the thread is not polling yet: its next poll then returns at once.
        curl_multi_wakeup(multi);
    }

    int InFlight() const {
        const std::scoped_lock lock(mutex);
        return inFlight;
    }

    // Returns when nothing is in flight or the time is up, without saying which. The count falls
    // once an answer has been posted, so the callers' functions may still be waiting to run on the
    // main thread.
    void Await(double seconds) {
        std::unique_lock lock(mutex);
        answered.wait_for(lock, std::chrono::duration<double>(seconds), [&] { return inFlight == 0; });
    }

private:
    void Run() {
        while (true) {
            {
                const std::scoped_lock lock(mutex);
                if (stopping)
                    return;
                // Takes everything queued in one go under the lock; the network work below runs
                // without it, so Send is not held up by a transfer.
                while (!waiting.empty()) {
                    Transfer transfer = std::move(waiting.front());
                    waiting.pop_front();
                    if (!limits.transport.MaySend(transfer.request.url)) {
                        // Not a byte leaves: the body or the answer would hold a secret.
                        Engine::MainThread::Post([done = std::move(transfer.done)] {
                            done({.status = 0, .body = {}, .failure = kClearRefusal});
                        });
                        --inFlight;
                        answered.notify_all();
                        continue;
                    }
                    // Into the list first, since Start gives curl the address of the element.
                    running.push_back(std::move(transfer));
                    Start(running.back());
                }
            }
            int active = 0;
            curl_multi_perform(multi, &active);
            int left = 0;
            // Finish gets copies of both fields, because the message does not outlive the removal
            // of its handle.
            while (CURLMsg* message = curl_multi_info_read(multi, &left)) {
                if (message->msg == CURLMSG_DONE)
                    Finish(message->easy_handle, message->data.result);
            }
            // Waits at most a second, and less when a socket is ready, a curl timer is due or a
            // wakeup comes.
            curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
        }
    }

    void Start(Transfer& transfer) {
        const Engine::HttpRequest& request = transfer.request;
        transfer.easy = curl_easy_init();
        CURL* easy = transfer.easy;
        for (const auto& [name, value] : request.headers) {
            transfer.headers = curl_slist_append(transfer.headers, (name + ": " + value).c_str());
        }
        if (!request.body.empty() || request.method != "GET") {
            transfer.headers = curl_slist_append(transfer.headers, "Content-Type: application/json");
        }
        // An empty Expect keeps a larger body from waiting for a go-ahead that may never come.
        transfer.headers = curl_slist_append(transfer.headers, "Expect:");
        curl_easy_setopt(easy, CURLOPT_URL, request.url.c_str());
        curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, request.method.c_str());
        if (request.method != "GET") {
            // Curl does not copy this body; it reads from the transfer's own request while
            // sending. The size is given because the body may hold zero bytes.
            curl_easy_setopt(easy, CURLOPT_POSTFIELDS, request.body.data());
            curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
        }
        curl_easy_setopt(easy, CURLOPT_HTTPHEADER, transfer.headers);
        curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT, limits.connectSeconds);
        // Covers the whole transfer, connecting included.
        curl_easy_setopt(easy, CURLOPT_TIMEOUT, limits.totalSeconds);
        // Keeps curl from using signals for time-outs, which does not go with several threads.
        curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
        // The same authorities as the game's sockets, not the library's own bundle alone.
        curl_easy_setopt(easy, CURLOPT_CAINFO, nullptr);
        curl_easy_setopt(easy, CURLOPT_CAPATH, nullptr);
        curl_easy_setopt(easy, CURLOPT_SSL_CTX_FUNCTION, ApplyTrust);
        curl_easy_setopt(easy, CURLOPT_SSL_CTX_DATA, &limits.transport);
        curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, Collect);
        curl_easy_setopt(easy, CURLOPT_WRITEDATA, &transfer);
        // Lets Finish get from the easy handle back to its transfer.
        curl_easy_setopt(easy, CURLOPT_PRIVATE, &transfer);
        curl_multi_add_handle(multi, easy);
    }

    void Finish(CURL* easy, CURLcode result) {
        Transfer* transfer = nullptr;
        curl_easy_getinfo(easy, CURLINFO_PRIVATE, &transfer);
        Engine::HttpResponse response;
        // An error status such as 404 also arrives here, with its status and body and no failure.
        if (result == CURLE_OK) {
            long status = 0;
            curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
            response.status = static_cast<int>(status);
            response.body = std::move(transfer->answer);
        } else {
            // The size is tested first, because curl itself would report only a failed write.
            response.failure = transfer->tooLarge                         ? "The answer is too large"
                               : result == CURLE_PEER_FAILED_VERIFICATION ? kUntrustedCertificate
                                                                          : curl_easy_strerror(result);
        }
        Engine::MainThread::Post(
            [done = std::move(transfer->done), response = std::move(response)] { done(response); });
        // Released before it leaves the list, as curl still points into it.
        Release(*transfer);
        running.remove_if([&](const Transfer& each) { return &each == transfer; });
        {
            const std::scoped_lock lock(mutex);
            --inFlight;
        }
        answered.notify_all();
    }

    // The order counts: the handle leaves the multi handle before its cleanup, and the header
    // list, which curl uses without copying, is freed last.
    void Release(Transfer& transfer) {
        curl_multi_remove_handle(multi, transfer.easy);
        curl_easy_cleanup(transfer.easy);
        curl_slist_free_all(transfer.headers);
        transfer.easy = nullptr;
        transfer.headers = nullptr;
    }

    HttpLimits limits;
    CURLM* multi;
    std::thread thread;
    mutable std::mutex mutex;
    std::condition_variable answered;
    std::deque<Transfer> waiting;
    /// Only the network thread touches these; a list keeps each transfer where curl was told it is.
    std::list<Transfer> running;
    int inFlight = 0;
    bool stopping = false;
};

CurlHttpClient::CurlHttpClient(HttpLimits limits) {
    // A function's static is initialized once, even with several threads, so curl's global setup
    // runs before the first worker and is not repeated.
    static const bool initialized = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    (void)initialized;
    worker = std::make_shared<Worker>(std::move(limits));
}

CurlHttpClient::~CurlHttpClient() = default;

void CurlHttpClient::Send(Engine::HttpRequest request, std::function<void(const Engine::HttpResponse&)> done) {
    worker->Send(std::move(request), std::move(done));
}

int CurlHttpClient::InFlight() const {
    return worker->InFlight();
}

void CurlHttpClient::AwaitAnswers(double seconds) {
    worker->Await(seconds);
}

}  // namespace Net
