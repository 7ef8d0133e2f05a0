// The Unix socket between two copies: one line asked, one line answered; nothing a peer sends or leaves
// behind stops the running copy from answering the next start.
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QTemporaryDir>
#include <future>

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include "TestApplication.h"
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

    // A raw peer: connects, sends `bytes`, and hangs up.
    void Send(const QByteArray& bytes) {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        ASSERT_GE(fd, 0);
        sockaddr_un where{};
        where.sun_family = AF_UNIX;
        const QByteArray path = QFile::encodeName(address);
        std::copy(path.begin(), path.end(), where.sun_path);
        ASSERT_EQ(::connect(fd, reinterpret_cast<const sockaddr*>(&where), sizeof where), 0);
        ASSERT_EQ(::send(fd, bytes.constData(), bytes.size(), MSG_NOSIGNAL), bytes.size());
        ::close(fd);
    }

    const test::TestApplication application;
    QTemporaryDir folder;
    QString address = WakeAddress(folder.path(), QStringLiteral("keywright-test"));
    std::vector<QByteArray> requests;
};

TEST_F(WakeChannelTest, TheRunningCopyAnswersEachRequestLine) {
    const auto listener = Listen();
    ASSERT_TRUE(listener);
    EXPECT_EQ(Ask("raise\n"), QByteArray("ok\n"));
    EXPECT_EQ(Ask("raise\n"), QByteArray("ok\n"));
    EXPECT_EQ(requests, (std::vector<QByteArray>{"raise\n", "raise\n"}));
    // Only its user may connect.
    struct stat mode {};
    ASSERT_EQ(::stat(QFile::encodeName(address).constData(), &mode), 0);
    EXPECT_EQ(mode.st_mode & 0777, 0600u);
}

TEST_F(WakeChannelTest, NobodyListeningIsNoAnswerAtOnce) {
    const QDeadlineTimer bound(30000);
    EXPECT_EQ(Ask("raise\n"), std::nullopt);
    {
        QFile leftover(address);  // a socket file of a copy that was killed
        ASSERT_TRUE(leftover.open(QIODevice::WriteOnly));
    }
    EXPECT_EQ(Ask("raise\n"), std::nullopt);
    EXPECT_FALSE(bound.hasExpired());
}

TEST_F(WakeChannelTest, ListensInPlaceOfWhatAKilledCopyLeftAndCleansUpAfterItself) {
    {
        QFile leftover(address);
        ASSERT_TRUE(leftover.open(QIODevice::WriteOnly));
    }
    {
        const auto listener = Listen();
        ASSERT_TRUE(listener);
        EXPECT_EQ(Ask("raise\n"), QByteArray("ok\n"));
    }
    EXPECT_FALSE(QFile::exists(address));
}

TEST_F(WakeChannelTest, PeersThatSayTooMuchOrNothingAreDroppedAndTheNextIsAnswered) {
    const auto listener = Listen();
    ASSERT_TRUE(listener);
    for (const QByteArray& bytes : {QByteArray(), QByteArray("no newline"), QByteArray(4096, 'x')}) {
        SCOPED_TRACE(bytes.size());
        Send(bytes);
        EXPECT_EQ(Ask("raise\n"), QByteArray("ok\n"));
    }
    EXPECT_EQ(requests.size(), 3u);
}

TEST_F(WakeChannelTest, AnAddressTooLongForASocketIsRefusedWithAReason) {
    address =
        WakeAddress(folder.path() + QLatin1Char('/') + QString(200, QLatin1Char('d')), QStringLiteral("k"));
    QString error;
    EXPECT_FALSE(WakeListener::Listen(
        address, [](const QByteArray&) { return QByteArray(); }, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(Ask("raise\n"), std::nullopt);
}

}  // namespace
}  // namespace kw
