// The desktop's connection to the class's broker: Eclipse Paho C++ (MQTT 5
// over WebSockets) in a module of its own, loaded when a class is started or
// joined, so that a lesson without a class loads none of it. Paho calls back
// on its own thread; the program's side (desktopclass.cpp) carries each call
// over to the window's thread.

#include "brokermodule.h"

#include <mqtt/async_client.h>

#include <QtGlobal>
#include <cstdio>
#include <memory>
#include <mutex>
#include <set>
#include <string>

namespace {

// The Connection wraps one Paho client. Paho's handlers run on Paho's threads, and every report to
// the program goes through report(), which holds mutex_. closing_ and filters_ are shared under
// that same mutex.
class Connection {
  public:
    Connection(const char* url, const char* clientId, KansuBrokerCallbacks callbacks)
        // No persistence: nothing of a class is written to disk.
        : client_(url, clientId, mqtt::create_options(MQTTVERSION_5)), callbacks_(callbacks) {
        // The connection is opened with clean_start, so the broker keeps no subscriptions across
        // connections. Every remembered filter is therefore subscribed again before "up" is
        // reported.
        client_.set_connected_handler([this](const std::string&) {
            resubscribe();
            report([&] { callbacks_.connected(callbacks_.context, true); });
        });
        client_.set_connection_lost_handler([this](const std::string&) {
            report([&] { callbacks_.connected(callbacks_.context, false); });
        });
        client_.set_message_callback([this](mqtt::const_message_ptr message) {
            // The payload is copied out so that its size is known. The topic pointer is valid only
            // for the duration of the callback.
            const std::string payload = message->get_payload_str();
            report([&] {
                callbacks_.received(callbacks_.context, message->get_topic().c_str(),
                                    payload.data(), static_cast<int>(payload.size()));
            });
        });
    }

    ~Connection() {
        {
            // report() holds the same lock while a callback runs, so taking the lock here waits
            // for any callback in progress. After that, every later callback is skipped.
            const std::lock_guard lock(mutex_);
            closing_ = true;
        }
        // The disconnect waits up to 500 ms on the broker's side and at most 1000 ms here. Errors
        // are ignored, since the connection is going away either way.
        try {
            if (client_.is_connected())
                client_.disconnect(std::chrono::milliseconds(500))->wait_for(1000);
        } catch (const mqtt::exception&) {
        }
        client_.disable_callbacks();
    }

    void connect(mqtt::connect_options options) {
        try {
            // The connect is asynchronous: a later failure comes through listener_. A failure
            // thrown at once is reported through the same failed callback.
            client_.connect(options, nullptr, listener_);
        } catch (const mqtt::exception& error) {
            report([&] {
                callbacks_.failed(callbacks_.context, error.get_reason_code(), error.what());
            });
        }
    }

    void publish(const char* topic, const char* payload, int length, bool retained) {
        if (!client_.is_connected())
            return; // the state is published again on reconnection
        try {
            // The message is sent with QoS 1; retained is passed through as given.
            client_.publish(topic, payload, static_cast<size_t>(length), 1, retained);
        } catch (const mqtt::exception& error) {
            std::fprintf(stderr, "kansu: class: publish failed: %s\n", error.what());
        }
    }

    void subscribe(const char* filter) {
        {
            const std::lock_guard lock(mutex_);
            // The std::set merges duplicate filters. When not connected, the connected handler
            // subscribes the stored filters later.
            filters_.insert(filter);
        }
        if (client_.is_connected())
            subscribeTo(filter);
    }

  private:
    // A connection failing (no broker yet, refused) or lost is told to the
    // program, which decides whether and when to try again.
    class Listener : public mqtt::iaction_listener {
      public:
        explicit Listener(Connection& owner) : owner_(owner) {}
        void on_success(const mqtt::token&) override {}
        // A reason code of 0 carries no refusal from the broker and is reported as "no answer".
        // The program decides from the code whether to retry.
        void on_failure(const mqtt::token& token) override {
            const int code = token.get_reason_code();
            owner_.report([&] {
                owner_.callbacks_.failed(owner_.callbacks_.context, code,
                                         code ? "refused" : "no answer");
            });
        }

      private:
        Connection& owner_;
    };

    template <typename Call> void report(Call call) {
        // Callbacks run with the lock held, so they never overlap one another and never run once
        // closing_ is set.
        const std::lock_guard lock(mutex_);
        if (!closing_)
            call();
    }

    void resubscribe() {
        // The filters are copied under the lock so that the client is called without holding it,
        // and a concurrent subscribe() is not blocked behind the network calls.
        std::set<std::string> filters;
        {
            const std::lock_guard lock(mutex_);
            filters = filters_;
        }
        for (const std::string& filter : filters)
            subscribeTo(filter);
    }

    void subscribeTo(const std::string& filter) {
        try {
            client_.subscribe(filter, 1);
        } catch (const mqtt::exception& error) {
            std::fprintf(stderr, "kansu: class: subscribe failed: %s\n", error.what());
        }
    }

    mqtt::async_client client_;
    KansuBrokerCallbacks callbacks_;
    Listener listener_{*this};
    std::mutex mutex_;
    bool closing_ = false;
    std::set<std::string> filters_;
};

} // namespace

extern "C" {

// The returned handle belongs to the caller and must be freed with kansu_broker_close. Null is
// returned only when building the client throws; connection failures arrive later through the
// callbacks.
Q_DECL_EXPORT void* kansu_broker_open(const char* url, const char* clientId, const char* user,
                                      const char* password, const char* willTopic, const char* will,
                                      int willLength, int keepAlive,
                                      KansuBrokerCallbacks callbacks) {
    try {
        // If anything below throws, the unique_ptr deletes the half-built Connection.
        auto connection = std::make_unique<Connection>(url, clientId, callbacks);
        auto options = mqtt::connect_options_builder()
                           .mqtt_version(MQTTVERSION_5)
                           .clean_start(true)
                           .keep_alive_interval(std::chrono::seconds(keepAlive))
                           .connect_timeout(std::chrono::seconds(5))
                           .finalize();
        // An empty user string means connecting without credentials. An empty will topic means no
        // will.
        if (*user) {
            options.set_user_name(user);
            options.set_password(password);
        }
        if (*willTopic)
            options.set_will(
                mqtt::will_options(willTopic, will, static_cast<size_t>(willLength), 1, false));
        connection->connect(options);
        return connection.release();
    } catch (const mqtt::exception& error) {
        std::fprintf(stderr, "kansu: class: %s\n", error.what());
        return nullptr;
    }
}

// The connection must be a non-null handle from kansu_broker_open that has not yet been closed.
Q_DECL_EXPORT void kansu_broker_publish(void* connection, const char* topic, const char* payload,
                                        int length, int retained) {
    static_cast<Connection*>(connection)->publish(topic, payload, length, retained != 0);
}

Q_DECL_EXPORT void kansu_broker_subscribe(void* connection, const char* filter) {
    static_cast<Connection*>(connection)->subscribe(filter);
}

// Returns once no callback runs or will run any more.
Q_DECL_EXPORT void kansu_broker_close(void* connection) {
    // Deleting runs the Connection destructor, which blocks out callbacks before it disconnects.
    delete static_cast<Connection*>(connection);
}

} // extern "C"
