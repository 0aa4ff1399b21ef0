// Names inside a folder that a hostile or damaged game controls: links that lead elsewhere,
// ".." that climbs out, pipes, devices and folders under file names, and the boxes that a
// thousand refused names would otherwise open one by one.
#include "TempFolder.h"

#include "platform/FolderConfinement.h"
#include "platform/FolderOwnership.h"
#include "platform/MessageBox.h"
#include "platform/NameReportBatch.h"
#include "platform/RegularFile.h"

#include <QFile>
#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

void Link(const QString& target, const QString& link)
{
    ASSERT_TRUE(QFile::link(target, link)) << qPrintable(link);
}

// game/ holds the names; outside/ is where links and ".." lead.
class HostileFolder : public ::testing::Test {
protected:
    void SetUp() override
    {
        game = temp.mkdir("game");
        outside = temp.mkdir("outside");
        temp.write("outside/decoy.sav", "decoy");
        temp.write("game/Areas/plain.bmp", "BM");
        temp.mkdir("game/Areas/Folder.bmp");
        Link(temp.file("outside"), temp.file("game/External"));
        Link(temp.file("outside/decoy.sav"), temp.file("game/Slot.sav"));
        Link(temp.file("game/Areas/plain.bmp"), temp.file("game/Inner.bmp"));
        Link(temp.file("outside/nowhere"), temp.file("game/Dangling.sav"));
        Link(temp.file("game/Loop"), temp.file("game/Loop"));
        ASSERT_EQ(::mkfifo(QFile::encodeName(temp.file("game/Pipe.bmp")).constData(), 0600), 0);
    }

    TempFolder temp;
    QString game;
    QString outside;
};

TEST_F(HostileFolder, OnlyNamesWhoseRealPathStaysInsideAreInside)
{
    const struct {
        const char* name;
        bool inside;
    } cases[] = {
        {"Areas/plain.bmp", true},
        {"Areas/new/not yet.bmp", true},     // missing parts are taken as written
        {"Inner.bmp", true},                 // a link that stays inside
        {"Areas/../Areas/plain.bmp", true},
        {"", true},                          // the folder itself
        {"../outside/decoy.sav", false},
        {"Areas/../../outside/decoy.sav", false},
        {"External/Game.ini", false},        // a linked folder on the way
        {"External/../Areas/plain.bmp", false}, // ".." after a link climbs from where it leads
        {"Slot.sav", false},
        {"Dangling.sav", false},
        {"Loop", false},
        {"missing/../../outside/x", false},  // ".." after a missing part
    };
    for (const auto& c : cases)
        EXPECT_EQ(platform::IsInsideFolder(game + c.name, game), c.inside) << c.name;
    // Backslashes are separators, and a game folder reached through a link holds its own files.
    EXPECT_FALSE(platform::IsInsideFolder(game + "Areas\\..\\..\\outside\\decoy.sav", game));
    Link(game, temp.file("linked game"));
    EXPECT_TRUE(platform::IsInsideFolder(temp.file("linked game/Areas/plain.bmp"), temp.file("linked game")));
    EXPECT_FALSE(platform::IsInsideFolder(game + "Areas/plain.bmp", temp.file("no such folder")));
}

TEST_F(HostileFolder, WritesGoOnlyToPlainFilesInside)
{
    EXPECT_EQ(platform::PlainFileWriteRefusal(game + "Areas/plain.bmp", game), QString());
    EXPECT_EQ(platform::PlainFileWriteRefusal(game + "New.sav", game), QString());
    for (const char* name : {"Slot.sav", "Inner.bmp", "Dangling.sav", "Pipe.bmp", "Areas/Folder.bmp"})
        EXPECT_EQ(platform::PlainFileWriteRefusal(game + name, game), platform::NotPlainFileDescription()) << name;
    for (const char* name : {"External/Game.ini", "../outside/new.sav"})
        EXPECT_EQ(platform::PlainFileWriteRefusal(game + name, game), platform::OutsideFolderDescription()) << name;
}

TEST_F(HostileFolder, OnlyRegularFilesOpenAndNothingBlocks)
{
    const QString socketPath = temp.file("game/Socket.wav");
    const int server = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    const QByteArray encoded = QFile::encodeName(socketPath);
    if (server >= 0 && size_t(encoded.size()) < sizeof(address.sun_path)) {
        std::memcpy(address.sun_path, encoded.constData(), size_t(encoded.size()));
        ASSERT_EQ(::bind(server, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
    }
    const struct {
        QString path;
        bool regular;
    } cases[] = {
        {game + "Areas/plain.bmp", true},
        {game + "Inner.bmp", true},
        {game + "Slot.sav", true}, // reads follow a link; whether it may be read is the confinement's question
        {game + "Pipe.bmp", false},
        {game + "Areas/Folder.bmp", false},
        {"/dev/zero", false},
        {socketPath, false},
        {game + "Missing.bmp", false},
        {game + "Dangling.sav", false},
        {QString(), false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(platform::IsRegularFile(c.path), c.regular) << qPrintable(c.path);
        QFile file;
        QString reason;
        EXPECT_EQ(platform::OpenRegularFileForReading(file, c.path, &reason), c.regular) << qPrintable(c.path);
        EXPECT_EQ(reason.isEmpty(), c.regular) << qPrintable(c.path);
        if (c.regular) {
            EXPECT_FALSE(file.readAll().isEmpty());
        }
    }
    if (server >= 0)
        ::close(server);
}

TEST(NameReportBatch, OneBoxPerKindNamesTheFirstTenAndCountsTheRest)
{
    platform::MessageRequests reported;
    auto report = [&reported](const QString& kind, const QString& name) {
        platform::ReportName(kind, name, [kind](const QString& names, qsizetype count) {
            return platform::MessageRequest{QString(), QStringLiteral("%1 %2: %3").arg(count).arg(kind, names)};
        }, reported);
    };
    report("variable", "Alone"); // outside a batch: at once, as before
    ASSERT_EQ(reported.size(), 1);
    EXPECT_EQ(reported[0].text, "1 variable: 'Alone'");
    reported.clear();
    platform::MessageRequests gathered;
    {
        platform::NameReportBatch batch(gathered);
        for (int i = 0; i < 100000; ++i)
            report("variable", QString("V%1").arg(i));
        {
            platform::MessageRequests innerList;
            platform::NameReportBatch inner(innerList); // joins the outer batch
            report("item", "Sword");
            report("item", "Shield");
        }
        EXPECT_TRUE(gathered.isEmpty());
    }
    EXPECT_TRUE(reported.isEmpty()); // the batch's own list receives its boxes
    ASSERT_EQ(gathered.size(), 2);
    EXPECT_EQ(gathered[0].text, "100000 variable: 'V0', 'V1', 'V2', 'V3', 'V4', 'V5', 'V6', 'V7', 'V8', 'V9' and 99990 more");
    EXPECT_EQ(gathered[1].text, "2 item: 'Sword' and 'Shield'");
    gathered.clear();
    { platform::NameReportBatch empty(gathered); }
    EXPECT_TRUE(gathered.isEmpty());
    // After the batch a report is at once again.
    report("item", "Lamp");
    EXPECT_EQ(reported.size(), 1);
}

TEST(FolderOwnership, AClaimLastsAsLongAsItsProcess)
{
    TempFolder temp;
    const QString mine = temp.file("00001");
    ASSERT_TRUE(platform::ClaimFolder(mine));
    EXPECT_TRUE(QFile::exists(platform::FolderLockPath(mine)));
    EXPECT_FALSE(platform::ClaimFolder(mine)); // this process holds it already
    platform::ReleaseFolder(mine);
    EXPECT_FALSE(QFile::exists(platform::FolderLockPath(mine)));

    // Another process holds a claim until it is killed; then the claim is free.
    const QString theirs = temp.file("00002");
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const char answer = platform::ClaimFolder(theirs) ? 'y' : 'n';
        (void)!::write(ready[1], &answer, 1);
        ::pause();
        ::_exit(0);
    }
    char answer = 0;
    ASSERT_EQ(::read(ready[0], &answer, 1), 1);
    ASSERT_EQ(answer, 'y');
    EXPECT_FALSE(platform::ClaimFolder(theirs));
    ::kill(child, SIGTERM);
    ::waitpid(child, nullptr, 0);
    EXPECT_TRUE(platform::ClaimFolder(theirs));
    platform::ReleaseFolder(theirs);
    ::close(ready[0]);
    ::close(ready[1]);
}

} // namespace
