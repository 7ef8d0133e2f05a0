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
    // Runs `call` on another thread, as another process would, while this one runs the listener's events.
    template <class Call>
    static auto WhileServing(Call call) {
        auto result = std::async(std::launch::async, std::move(call));
        while (result.wait_for(std::chrono::milliseconds(5)) != std::future_status::ready)
            QCoreApplication::processEvents();
        return result.get();
    }

    std::optional<QByteArray> Ask(QByteArrayView request, int ms = 10000) {
        return WhileServing([this, copy = request.toByteArray(), ms] {
            return AskListener(address, copy, QDeadlineTimer(ms));
        });
    }

    std::unique_ptr<test::RawPeer> Connect() {
        return WhileServing([this] { return std::make_unique<test::RawPeer>(address); });
    }

    // The bounds below lie far beyond any peer time used here.
    static bool HangsUp(test::RawPeer& peer) {
        return WhileServing([&peer] { return peer.HungUp(60000); });
    }

    static QByteArray Answer(test::RawPeer& peer) {
        return WhileServing([&peer] { return peer.ReadLine(60000); });
    }

    std::unique_ptr<WakeListener> Listen(std::chrono::milliseconds peerTime = wake::PeerTime) {
        QString error;
        auto listener = WakeListener::Listen(
            address,
            [this](const QByteArray& request) {
                requests.push_back(request);
                return QByteArray("ok\n");
            },
            &error, peerTime);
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
    const auto listener = Listen(std::chrono::minutes(10));
    ASSERT_TRUE(listener);
    const auto silent = Connect();
    ASSERT_TRUE(silent->connected());
    const auto halfway = Connect();
    ASSERT_TRUE(halfway->connected());
    ASSERT_TRUE(halfway->Send("rai"));
    EXPECT_EQ(Ask("raise\n"), QByteArray("ok\n"));
    EXPECT_EQ(requests, std::vector<QByteArray>{"raise\n"});
    // Within their time both are still heard.
    EXPECT_FALSE(silent->HungUp(0));
    EXPECT_FALSE(halfway->HungUp(0));
}

TEST_F(WakeChannelTest, APeerThatHasNotSaidItsLineWhenItsTimeIsUpIsDropped) {
    const auto listener = Listen(std::chrono::milliseconds(50));
    ASSERT_TRUE(listener);
    const auto silent = Connect();
    ASSERT_TRUE(silent->connected());
    const auto halfway = Connect();
    ASSERT_TRUE(halfway->connected());
    ASSERT_TRUE(halfway->Send("rai"));
    EXPECT_TRUE(HangsUp(*silent));
    EXPECT_TRUE(HangsUp(*halfway));
    // The channel serves on. The line is in before the listener runs again, so the short time cannot run
    // out before it is read.
    test::RawPeer next(address);
    ASSERT_TRUE(next.connected());
    ASSERT_TRUE(next.Send("raise\n"));
    EXPECT_EQ(Answer(next), QByteArray("ok\n"));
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
