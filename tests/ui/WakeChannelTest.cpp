// The channel between two copies: one line asked, one line answered; nothing a peer sends, withholds or
// leaves behind stops the running copy from answering the next start.
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QTemporaryDir>
#include <future>

#include <gtest/gtest.h>

#include "TestApplication.h"
#include "WakePeer.h"
#include "ui/WakeChannel.h"

namespace kw {
namespace {

class WakeChannelTest : public testing::Test {
protected:
    // Asks from another thread while this one runs the listener's event loop, as the two copies would.
    std::optional<QByteArray> Ask(QByteArrayView request, int ms = 10000) {
        const QByteArray copy = request.toByteArray();
        auto answer = std::async(std::launch::async,
                                 [this, copy, ms] { return AskListener(address, copy, QDeadlineTimer(ms)); });
        while (answer.wait_for(std::chrono::milliseconds(5)) != std::future_status::ready)
            QCoreApplication::processEvents();
        return answer.get();
    }

    // A raw peer connected from another thread, as another process would, while this one serves.
    std::unique_ptr<test::RawPeer> Connect() {
        auto peer =
            std::async(std::launch::async, [this] { return std::make_unique<test::RawPeer>(address); });
        while (peer.wait_for(std::chrono::milliseconds(5)) != std::future_status::ready)
            QCoreApplication::processEvents();
        return peer.get();
    }

    std::unique_ptr<WakeListener> Listen() {
        QString error;
        auto listener = WakeListener::Listen(
            address,
            [this](const QByteArray& request) {
                requests.push_back(request);
                return QByteArray("ok\n");
            },
            &error);
        EXPECT_TRUE(listener) << error.toStdString();
        return listener;
    }

    const test::TestApplication application;
    QTemporaryDir folder;
    // Pipes are the machine's: each run has a name of its own.
    QString address = WakeAddress(
        folder.path(), QStringLiteral("keywright-test-%1").arg(QCoreApplication::applicationPid()));
    std::vector<QByteArray> requests;
};

TEST_F(WakeChannelTest, TheRunningCopyAnswersEachRequestLine) {
    const auto listener = Listen();
    ASSERT_TRUE(listener);
    EXPECT_EQ(Ask("raise\n"), QByteArray("ok\n"));
    EXPECT_EQ(Ask("raise\n"), QByteArray("ok\n"));
    EXPECT_EQ(requests, (std::vector<QByteArray>{"raise\n", "raise\n"}));
    EXPECT_TRUE(test::OnlyItsUserMayConnect(address));
}

TEST_F(WakeChannelTest, NobodyListeningIsNoAnswerAtOnce) {
    const QDeadlineTimer bound(30000);
    EXPECT_EQ(Ask("raise\n"), std::nullopt);
    test::LeaveWhatAKilledCopyLeaves(address);
    EXPECT_EQ(Ask("raise\n"), std::nullopt);
    EXPECT_FALSE(bound.hasExpired());
}

TEST_F(WakeChannelTest, ListensInPlaceOfWhatAKilledCopyLeftAndCleansUpAfterItself) {
    test::LeaveWhatAKilledCopyLeaves(address);
    {
        const auto listener = Listen();
        ASSERT_TRUE(listener);
        EXPECT_EQ(Ask("raise\n"), QByteArray("ok\n"));
    }
    EXPECT_FALSE(test::SomethingIsLeftAt(address));
}

TEST_F(WakeChannelTest, PeersThatSayTooMuchOrNothingAreDroppedAndTheNextIsAnswered) {
    const auto listener = Listen();
    ASSERT_TRUE(listener);
    for (const QByteArray& bytes : {QByteArray(), QByteArray("no newline"), QByteArray(4096, 'x')}) {
        SCOPED_TRACE(bytes.size());
        {
            const auto peer = Connect();
            ASSERT_TRUE(peer->connected());
            EXPECT_TRUE(peer->Send(bytes));
        }
        EXPECT_EQ(Ask("raise\n"), QByteArray("ok\n"));
    }
    EXPECT_EQ(requests.size(), 3u);
}

TEST_F(WakeChannelTest, APeerThatConnectsAndSaysNothingDoesNotHoldUpTheNext) {
    const auto listener = Listen();
    ASSERT_TRUE(listener);
    const auto silent = Connect();
    ASSERT_TRUE(silent->connected());
    const auto halfway = Connect();
    ASSERT_TRUE(halfway->connected());
    ASSERT_TRUE(halfway->Send("rai"));
    EXPECT_EQ(Ask("raise\n"), QByteArray("ok\n"));
    EXPECT_EQ(requests, std::vector<QByteArray>{"raise\n"});
}

TEST_F(WakeChannelTest, AnAddressTooLongIsRefusedWithAReason) {
    address = WakeAddress(folder.path() + QLatin1Char('/') + QString(200, QLatin1Char('d')),
                          QString(300, QLatin1Char('k')));
    QString error;
    EXPECT_FALSE(WakeListener::Listen(
        address, [](const QByteArray&) { return QByteArray(); }, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(Ask("raise\n"), std::nullopt);
}

}  // namespace
}  // namespace kw
