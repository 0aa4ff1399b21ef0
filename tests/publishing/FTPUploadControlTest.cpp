#include "LoopbackServers.h"

#include "platform/SkinnedMessageBox.h"
#include "publishing/FTPUploadControl.h"

#include <QDir>
#include <QProgressBar>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace publishing;
using namespace publishing_test;

namespace {

QByteArray RandomBytes(qsizetype size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    for (char& byte : bytes)
        byte = static_cast<char>(QRandomGenerator::global()->bounded(256));
    return bytes;
}

QString WriteFile(const QTemporaryDir& folder, const QString& name, const QByteArray& bytes)
{
    const QString path = folder.filePath(name);
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(bytes);
    return path;
}

// A problem the control told, for the window's box.
struct Problem {
    QString title;
    QString text;
    bool error = false;
};

// A control with short waits that records its statuses and its problems; it shows no box itself.
struct Control {
    Control()
    {
        ftp.setTimeoutMilliseconds(3000);
        ftp.setStatusDelayMilliseconds(0);
        QObject::connect(&ftp, &FTPUploadControl::StatusNotification,
                         [this](const QString& status) { statuses.append(status); });
        QObject::connect(&ftp, &FTPUploadControl::Problem, [this](const QString& title, const QString& text, bool error) {
            problems.append({title, text, error});
        });
    }
    ~Control() { EXPECT_TRUE(boxes.shown().isEmpty()); }
    FTPUploadControl ftp;
    QStringList statuses;
    QList<Problem> problems;
    platform::ScopedRecordingSkinnedMessageBox boxes;
};

TEST(FTPUploadControl, UploadsFilesByteForByteInChunksOverTheDataPort)
{
    PyFtpServer server;
    ASSERT_TRUE(server.running()) << "python3-pyftpdlib is needed (scripts/install-deps.sh)";
    QTemporaryDir local;
    Control control;
    ASSERT_TRUE(control.ftp.Connect(server.address(), "publisher", "abc"));
    EXPECT_TRUE(control.statuses.contains("> PASS ***"));
    for (const QString& status : control.statuses)
        EXPECT_FALSE(status.contains("PASS abc")) << status.toStdString();
    ASSERT_TRUE(control.ftp.CreateFolder("game1"));
    EXPECT_EQ(control.ftp.sCurrentFolder(), "game1");
    ASSERT_TRUE(control.ftp.ChangeDir("game1"));

    QList<int> progress;
    QObject::connect(control.ftp.Progress, &QProgressBar::valueChanged, [&](int value) { progress.append(value); });
    const QList<qsizetype> sizes = {0, 4096, 10000, 5 * 1024 * 1024};
    for (const qsizetype size : sizes) {
        SCOPED_TRACE(size);
        progress.clear();
        const QString path = WriteFile(local, QString("file%1.bin").arg(size), RandomBytes(size));
        ASSERT_TRUE(control.ftp.UploadFile(path));
        EXPECT_EQ(Sha256OfFile(server.root() + "game1/" + QFileInfo(path).fileName()), Sha256OfFile(path));
        const int port = control.ftp.iPortHigh() * 256 + control.ftp.iPortLow();
        EXPECT_GE(port, 1281);
        EXPECT_LE(port, 4350);
        EXPECT_TRUE(QRegularExpression("^PORT 127,0,0,1,\\d+,\\d+$").match(control.ftp.sPortCommand()).hasMatch());
        if (size == 10000) {
            EXPECT_EQ(progress, (QList<int>{4096, 8192, 10000, 0}));
        } else if (size == 4096) {
            EXPECT_EQ(progress, (QList<int>{4096, 0}));
        }
    }
    EXPECT_TRUE(control.problems.isEmpty());
    EXPECT_TRUE(control.statuses.contains("Transfer complete"));
    EXPECT_TRUE(control.ftp.Disconnect());
    EXPECT_FALSE(control.ftp.IsConnected());
    EXPECT_FALSE(control.ftp.Disconnect());
}

TEST(FTPUploadControl, LoginFailuresAnswerFalse)
{
    PyFtpServer server;
    ASSERT_TRUE(server.running());
    Control wrongPassword;
    EXPECT_FALSE(wrongPassword.ftp.Connect(server.address(), "publisher", "wrong"));
    EXPECT_FALSE(wrongPassword.ftp.IsConnected());

    QTcpServer closed;
    closed.listen(QHostAddress::LocalHost);
    const QString nowhere = "127.0.0.1:" + QString::number(closed.serverPort());
    closed.close();
    Control noServer;
    EXPECT_FALSE(noServer.ftp.Connect(nowhere, "publisher", "abc"));
    EXPECT_TRUE(noServer.statuses.contains("Cannot connect to server."));

    Control badAddress;
    EXPECT_FALSE(badAddress.ftp.Connect("127.0.0.1:99999", "publisher", "abc"));
}

TEST(FTPUploadControl, AnExistingFolderIsEnteredAndUploadedInto)
{
    PyFtpServer server;
    ASSERT_TRUE(server.running());
    QDir(server.root()).mkdir("taken");
    QTemporaryDir local;
    Control control;
    ASSERT_TRUE(control.ftp.Connect(server.address(), "publisher", "abc"));
    EXPECT_FALSE(control.ftp.CreateFolder("taken"));
    EXPECT_TRUE(control.ftp.ChangeDir("taken"));
    const QString path = WriteFile(local, "a.txt", "hello");
    EXPECT_TRUE(control.ftp.UploadFile(path));
    EXPECT_EQ(Sha256OfFile(server.root() + "taken/a.txt"), Sha256OfFile(path));
    EXPECT_FALSE(control.ftp.ChangeDir("missing"));
}

TEST(FTPUploadControl, ADroppedStoreReconnectsOnceIntoTheKeptFolder)
{
    QTemporaryDir local;
    const QString path = WriteFile(local, "big.bin", RandomBytes(20000));
    {
        PyFtpServer server(1);
        ASSERT_TRUE(server.running());
        Control control;
        ASSERT_TRUE(control.ftp.Connect(server.address(), "publisher", "abc"));
        ASSERT_TRUE(control.ftp.CreateFolder("kept"));
        EXPECT_TRUE(control.ftp.UploadFile(path));
        EXPECT_EQ(Sha256OfFile(server.root() + "kept/big.bin"), Sha256OfFile(path));
        EXPECT_EQ(control.statuses.count("Connected"), 2);
        EXPECT_TRUE(control.problems.isEmpty());
    }
    {
        PyFtpServer server(2);
        ASSERT_TRUE(server.running());
        Control control;
        ASSERT_TRUE(control.ftp.Connect(server.address(), "publisher", "abc"));
        ASSERT_TRUE(control.ftp.CreateFolder("kept"));
        EXPECT_FALSE(control.ftp.UploadFile(path));
        ASSERT_EQ(control.problems.size(), 1);
        EXPECT_EQ(control.problems[0].title, "Unable to upload file");
        EXPECT_TRUE(control.problems[0].error);
        EXPECT_EQ(control.problems[0].text,
                  "There was a problem in UploadFile(): the server did not return the expected response 150.");
        EXPECT_FALSE(QFile::exists(server.root() + "kept/big.bin"));
    }
}

TEST(FTPUploadControl, UnconnectedOperationsAnswerFalseAndSendNothing)
{
    ScriptedFtpServer server("220 ready\r\n", [](const QByteArray&) { return QByteArray("500 no\r\n"); });
    QTemporaryDir local;
    Control control;
    const QString path = WriteFile(local, "a.txt", "x");
    EXPECT_FALSE(control.ftp.UploadFile(path));
    EXPECT_FALSE(control.ftp.Disconnect());
    EXPECT_FALSE(control.ftp.CreateFolder("x"));
    EXPECT_FALSE(control.ftp.ChangeDir("x"));
    EXPECT_TRUE(control.statuses.contains("Unable to upload file. \"IsConnected\" is False."));
    EXPECT_TRUE(control.problems.isEmpty());
    EXPECT_EQ(server.connections, 0);
}

// The responder of a well-behaved server for the login and folder commands.
QByteArray LoginReplies(const QByteArray& line)
{
    if (line.startsWith("USER"))
        return "331 password please\r\n";
    if (line.startsWith("PASS"))
        return "230-Welcome\r\n230-to the\r\n230 server\r\n";
    if (line.startsWith("PWD"))
        return "257 \"/\"\r\n";
    if (line.startsWith("MKD"))
        return "257 made\r\n";
    return "502 not here\r\n";
}

TEST(FTPUploadControl, MultiLineRepliesCountOnce)
{
    ScriptedFtpServer server("220-Hello\r\n220-second line\r\n220 ready\r\n", LoginReplies);
    Control control;
    ASSERT_TRUE(control.ftp.Connect(server.address(), "publisher", "abc"));
    EXPECT_EQ(server.received.count("USER publisher"), 1);
    EXPECT_EQ(server.received.count("PWD"), 1);
    // Each wait takes the replies after its own command: a refused CWD is not answered by the login's.
    EXPECT_FALSE(control.ftp.ChangeDir("x"));
    EXPECT_TRUE(control.statuses.contains("220 Hello\r\n"));
}

TEST(FTPUploadControl, HostileRepliesNeitherHangNorCrash)
{
    const QList<std::pair<const char*, QByteArray>> greetings = {
        {"no line end", QByteArray(100000, 'A')},
        {"not a reply", "hello there\r\n\x01\x02\x03\r\n-220 x\r\n22\r\n"},
        {"unending multi-line", "220-a\r\n220-b\r\n220-c\r\n"},
        {"refusal", "421 Too many users\r\n"},
        {"binary", QByteArray("\x00\xff\xfe\r\n\r\n\n\n", 8)},
    };
    for (const auto& [name, greeting] : greetings) {
        SCOPED_TRACE(name);
        ScriptedFtpServer server(greeting, LoginReplies);
        Control control;
        control.ftp.setTimeoutMilliseconds(500);
        EXPECT_FALSE(control.ftp.Connect(server.address(), "publisher", "abc"));
        EXPECT_FALSE(server.received.contains("USER publisher"));
    }

    ScriptedFtpServer dropping("220 ready\r\n", [](const QByteArray& line) {
        return line.startsWith("USER") ? QByteArray("DROP") : LoginReplies(line);
    });
    Control control;
    EXPECT_FALSE(control.ftp.Connect(dropping.address(), "publisher", "abc"));
}

TEST(FTPUploadControl, ValuesWithLineBreaksAreNotSent)
{
    ScriptedFtpServer server("220 ready\r\n", LoginReplies);
    Control control;
    ASSERT_TRUE(control.ftp.Connect(server.address(), "publisher", "abc"));
    EXPECT_FALSE(control.ftp.CreateFolder("game\r\nDELE index.html"));
    EXPECT_FALSE(server.received.contains("DELE index.html"));
    EXPECT_FALSE(control.problems.isEmpty());
}

TEST(FTPUploadControl, AMissingLocalFileAnswersFalseWithTheUploadBox)
{
    ScriptedFtpServer server("220 ready\r\n", LoginReplies);
    Control control;
    ASSERT_TRUE(control.ftp.Connect(server.address(), "publisher", "abc"));
    EXPECT_FALSE(control.ftp.UploadFile("/nonexistent/folder/a.bin"));
    ASSERT_EQ(control.problems.size(), 1);
    EXPECT_EQ(control.problems[0].title, "Unable to upload file");
    EXPECT_TRUE(control.problems[0].error);
    EXPECT_TRUE(control.problems[0].text.contains("/nonexistent/folder/a.bin"));
    EXPECT_FALSE(server.received.contains("STOR a.bin"));
}

TEST(FTPUploadControl, GetLeftWord)
{
    struct Case {
        QString sentence, stop;
        bool remove;
        QString word, rest;
    };
    const QList<Case> cases = {
        {"230 Logged in", " ", true, "230", "Logged in"},
        {"abcXdef", "x", true, "abc", "def"},
        {"abc", "x", true, "abc", "abc"},
        {"a--b", "--", true, "a", "-b"},
        {"a b", " ", false, "a", "a b"},
    };
    for (const Case& c : cases) {
        QString sentence = c.sentence;
        EXPECT_EQ(FTPUploadControl::GetLeftWord(sentence, c.stop, c.remove), c.word) << c.sentence.toStdString();
        EXPECT_EQ(sentence, c.rest) << c.sentence.toStdString();
    }
}

} // namespace
