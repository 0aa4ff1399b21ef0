// The help pages that the build lays out in the application folder: every page is reached from the
// index, every local link and anchor inside them exists, the pages are plain windows-1252 text, the
// Action page lists the engine's own members, and the editor's Help commands open pages that exist.
#include "authoring_tools/windows/frmPluginProperties.h"
#include "scripting/action/VBScriptActionModule.h"
#include "scripting/host/ScriptErrorBoxes.h"
#include "storage/HelpAndWebLinks.h"
#include "storage/ProjectPaths.h"
#include "storage/ShellOpen.h"
#include "platform/MessageBox.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QUrl>
#include <gtest/gtest.h>

namespace {

const QString HelpFolder = QString(VH_BINARY_DIR) + "/apps/Help/";

QString Read(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromLatin1(file.readAll());
}

QStringList Pages()
{
    return QDir(HelpFolder).entryList({"*.htm"}, QDir::Files, QDir::Name);
}

// The targets of href and src attributes.
QStringList Links(const QString& html)
{
    static const QRegularExpression attribute(R"re((?:href|src)\s*=\s*"([^"]*)")re",
                                              QRegularExpression::CaseInsensitiveOption);
    QStringList links;
    for (auto it = attribute.globalMatch(html); it.hasNext();)
        links << it.next().captured(1);
    return links;
}

bool HasAnchor(const QString& html, const QString& anchor)
{
    const QString escaped = QRegularExpression::escape(anchor);
    return QRegularExpression(R"((?:id|name)\s*=\s*")" + escaped + "\"").match(html).hasMatch();
}

bool IsOutside(const QString& link)
{
    return QRegularExpression("^[a-z][a-z0-9+.-]*:", QRegularExpression::CaseInsensitiveOption).match(link).hasMatch();
}

TEST(HelpPages, EveryLocalLinkAndAnchorExistsAndEveryPageIsReachedFromTheIndex)
{
    const QStringList pages = Pages();
    ASSERT_TRUE(pages.contains("index.htm")) << HelpFolder.toStdString();
    for (const char* page : {"project.htm", "frames.htm", "frame_editor.htm", "properties.htm", "items.htm",
                             "dialogues.htm", "scripts.htm", "vbscript.htm", "action.htm", "plugins.htm",
                             "plugin_properties.htm", "testing.htm", "packages.htm", "installers.htm", "exports.htm",
                             "publishing.htm"})
        EXPECT_TRUE(pages.contains(page)) << page;

    QSet<QString> reached{"index.htm"};
    QStringList queue{"index.htm"};
    int checked = 0;
    while (!queue.isEmpty()) {
        const QString page = queue.takeFirst();
        const QString html = Read(HelpFolder + page);
        for (const QString& link : Links(html)) {
            if (IsOutside(link))
                continue;
            ++checked;
            const qsizetype hash = link.indexOf('#');
            const QString file = hash < 0 ? link : link.left(hash);
            const QString anchor = hash < 0 ? QString() : link.mid(hash + 1);
            const QString target = file.isEmpty() ? page : QDir::cleanPath(QFileInfo(page).path() + '/' + file);
            // Exact names: the pages open in a browser, which does not forgive a wrong case.
            ASSERT_TRUE(QFileInfo(HelpFolder + target).isFile() && QDir(HelpFolder).entryList().contains(target))
                << page.toStdString() << " links to a missing " << link.toStdString();
            if (!anchor.isEmpty()) {
                EXPECT_TRUE(HasAnchor(Read(HelpFolder + target), anchor))
                    << page.toStdString() << " links to a missing anchor " << link.toStdString();
            }
            if (target.endsWith(".htm") && !reached.contains(target)) {
                reached.insert(target);
                queue << target;
            }
        }
    }
    EXPECT_GT(checked, 50);
    for (const QString& page : pages)
        EXPECT_TRUE(reached.contains(page)) << page.toStdString() << " is not reached from index.htm";
}

TEST(HelpPages, PagesArePlainWindows1252HtmlWithTitles)
{
    for (const QString& page : Pages()) {
        QFile file(HelpFolder + page);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << page.toStdString();
        const QByteArray bytes = file.readAll();
        for (char c : bytes) {
            const auto b = static_cast<unsigned char>(c);
            // Bytes that windows-1252 leaves undefined, and control characters other than tab and line ends.
            const bool undefined = b == 0x81 || b == 0x8D || b == 0x8F || b == 0x90 || b == 0x9D;
            EXPECT_FALSE(undefined || (b < 0x20 && b != '\t' && b != '\r' && b != '\n'))
                << page.toStdString() << " holds byte " << int(b);
        }
        const QString html = QString::fromLatin1(bytes);
        EXPECT_TRUE(html.contains("<meta charset=\"windows-1252\">")) << page.toStdString();
        EXPECT_TRUE(QRegularExpression("<title>[^<]+</title>").match(html).hasMatch()) << page.toStdString();
        EXPECT_FALSE(html.contains("<script", Qt::CaseInsensitive)) << page.toStdString();
    }
}

TEST(HelpPages, TheActionPageListsEveryMemberOfTheEngineWithItsParameters)
{
    const QString html = Read(HelpFolder + "action.htm");
    ASSERT_FALSE(html.isEmpty());
    const auto& members = scripting::VBScriptActionModule::Members();
    EXPECT_EQ(members.size(), 84u);
    for (const scripting::ActionMember& member : members) {
        const QString name = QString::fromStdU16String(member.name);
        QStringList parameters;
        for (const scripting::ActionParameter& parameter : member.parameters)
            parameters << QString::fromStdU16String(parameter.name);
        const QString signature = parameters.isEmpty() ? name : name + "(" + parameters.join(", ") + ")";
        EXPECT_TRUE(HasAnchor(html, name)) << name.toStdString();
        EXPECT_TRUE(html.contains("<code>" + signature + "</code>")) << signature.toStdString();
    }
    EXPECT_TRUE(html.contains(QString("all %1 members").arg(members.size())));
}

// The pages describe the script error box as the game shows it: its first sentence and the
// error's words, neither the line nor the code.
TEST(HelpPages, TheScriptPagesNameWhatTheScriptErrorBoxShows)
{
    const QString description = QStringLiteral("Object doesn't support this property or method");
    const QString box = scripting::host::ScriptErrorBox(scripting::host::ScriptErrorKind::Run, description, true).text;
    const QString head = box.section(QStringLiteral("\r\n"), 0, 0);
    ASSERT_EQ(head, "Error executing script.");
    for (const char* page : {"scripts.htm", "testing.htm"}) {
        const QString html = Read(HelpFolder + page).simplified();
        ASSERT_FALSE(html.isEmpty()) << page;
        EXPECT_TRUE(html.contains("\"" + head + "\"")) << page;
        EXPECT_TRUE(html.contains(description.toHtmlEscaped().replace("&#39;", "'"))) << page;
        EXPECT_TRUE(html.contains("<code>Err.Number</code>")) << page;
        EXPECT_FALSE(html.contains("shows the line and the error")) << page;
        EXPECT_FALSE(html.contains("with the code that was running")) << page;
    }
}

TEST(HelpPages, TheEditorsHelpCommandsOpenPagesThatExist)
{
    platform::ScopedRecordingMessageBox boxes;
    storage::RecordingShellOpener shell;
    storage::ApplicationPaths().AppPath = QString(VH_BINARY_DIR) + "/apps/";
    platform::ShowMessages(storage::OpenHelpIndex()); // the main menu's Help links and F1, F1 in the frame editor and the Frames window
    platform::ShowMessages(storage::OpenVBScriptHelp()); // the script editor, the property dialogs, the item-on-item window
    authoring_tools::frmPluginProperties().ClickHelp();
    storage::ApplicationPaths().AppPath.clear();

    ASSERT_EQ(shell.opened.size(), 3);
    const QStringList expected = {"index.htm", "vbscript.htm", "plugin_properties.htm"};
    for (qsizetype i = 0; i < shell.opened.size(); ++i) {
        ASSERT_TRUE(shell.opened[i].isLocalFile());
        const QFileInfo page(shell.opened[i].toLocalFile());
        EXPECT_EQ(page.fileName(), expected[i]);
        EXPECT_TRUE(page.isFile()) << page.filePath().toStdString();
        EXPECT_EQ(page.absolutePath() + "/", QFileInfo(HelpFolder).absoluteFilePath());
    }
    EXPECT_TRUE(boxes.shown().isEmpty());
}

} // namespace
