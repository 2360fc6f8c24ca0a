/*
 * Stands in for a publish/subscribe broker: opener hands out Links that register with the
 * FakeBroker, which sends each publish to every link whose filters match and keeps the last
 * non-empty retained payload for each topic. Delivery is never immediate: post queues each message
 * with a zero-time single shot, so received fires on a later turn of the event loop, as does a new
 * link's first connectedChanged(true). The broker must outlive its links, which hold a reference
 * to it and remove themselves from links_ when destroyed.
 */
#pragma once

#include "platform/classlink.h"

#include <QHash>
#include <QPointer>
#include <QTimer>
#include <memory>
#include <vector>

namespace kansu::testing {

// A broker in the test's own process: retained messages, topic filters with
// +, a last will, delivery on the event loop as a real link would deliver.
class FakeBroker {
  public:
    class Link : public platform::ClassLink {
      public:
        const platform::ClassLinkOptions options;

        Link(FakeBroker& broker, platform::ClassLinkOptions options)
            : options(std::move(options)), broker_(broker) {
            broker_.links_.push_back(this);
            // A link starts down and comes up only once the event loop runs, after its owner has
            // had the chance to connect to connectedChanged; publishes before then are dropped.
            QTimer::singleShot(0, this, [this] { setUp(true); });
        }
        ~Link() override { std::erase(broker_.links_, this); }
        void publish(const QString& topic, const QByteArray& payload, bool retained) override {
            if (up_)
                broker_.deliver(topic, payload, retained);
        }
        void subscribe(const QString& filter) override {
            filters_ << filter;
            // A new subscription is sent the retained messages it matches, queued like live ones.
            for (auto it = broker_.retained_.begin(); it != broker_.retained_.end(); ++it)
                if (matches(filter, it.key()))
                    post(it.key(), it.value());
        }
        bool isConnected() const override { return up_; }
        // The connection drops: the will goes out; or it comes back.
        void setUp(bool up) {
            if (up_ == up)
                return;
            up_ = up;
            // Going down forgets every filter, so a link that comes back must subscribe again; its
            // own will never reaches it, since wants is false while it is down.
            if (!up) {
                filters_.clear();
                if (!options.willTopic.isEmpty())
                    broker_.deliver(options.willTopic, options.willPayload, false);
            }
            emit connectedChanged(up);
        }
        void post(const QString& topic, const QByteArray& payload) {
            // Topic and payload are captured by value, and the timer is tied to this link, so a
            // link destroyed first receives nothing.
            QTimer::singleShot(0, this, [this, topic, payload] { emit received(topic, payload); });
        }
        bool wants(const QString& topic) const {
            return up_ && std::any_of(filters_.begin(), filters_.end(),
                                      [&](const QString& f) { return matches(f, topic); });
        }

      private:
        FakeBroker& broker_;
        QStringList filters_;
        bool up_ = false;
    };

    std::function<std::unique_ptr<platform::ClassLink>(const platform::ClassLinkOptions&)>
    opener() {
        return [this](const platform::ClassLinkOptions& options) {
            return std::unique_ptr<platform::ClassLink>(new Link(*this, options));
        };
    }
    void deliver(const QString& topic, const QByteArray& payload, bool retained) {
        if (retained) {
            // An empty retained payload clears that topic's retained message instead of storing
            // it, and is still delivered to current subscribers.
            if (payload.isEmpty())
                retained_.remove(topic);
            else
                retained_.insert(topic, payload);
        }
        for (Link* link : links_)
            if (link->wants(topic))
                link->post(topic, payload);
    }
    // Only the one-level + wildcard is known, and levels must match in number: "a/+" matches "a/b"
    // but neither "a" nor "a/b/c".
    static bool matches(const QString& filter, const QString& topic) {
        const QStringList f = filter.split(u'/'), t = topic.split(u'/');
        if (f.size() != t.size())
            return false;
        for (qsizetype i = 0; i < f.size(); ++i)
            if (f[i] != u"+" && f[i] != t[i])
                return false;
        return true;
    }
    const std::vector<Link*>& links() const { return links_; }
    QHash<QString, QByteArray> retained_;

  private:
    std::vector<Link*> links_;
};

} // namespace kansu::testing
