// The game runtime holds the engine and nothing of the editor: no editor window, no interface-kit
// control, no code of the editor's subsystems. Read from the symbols that the `run` binary defines.
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QStandardPaths>
#include <gtest/gtest.h>

namespace {

// The windows that `run` holds; every other window named frm... belongs to the editor.
const QSet<QString> GameWindows = {QStringLiteral("frmWelcome"), QStringLiteral("frmLoadGame"),
                                   QStringLiteral("frmSaveGame"), QStringLiteral("frmRunFromCD")};

// The namespaces of the editor's subsystems (shell, authoring tools, frame editor, properties, frame
// operations, project settings, distribution, publishing) and of the launchers.
const QStringList EditorNamespaces = {
    QStringLiteral("shell"),           QStringLiteral("authoring_tools"), QStringLiteral("frame_editor"),
    QStringLiteral("properties"),      QStringLiteral("frame_operations"), QStringLiteral("project_settings"),
    QStringLiteral("distribution"),    QStringLiteral("publishing"),      QStringLiteral("launchers")};

// The editor's skinned controls and windows that do not follow the frm naming.
const QStringList EditorClasses = {QStringLiteral("VHSkinControl"), QStringLiteral("VHTitleBarControl"),
                                   QStringLiteral("ScrollingViewPort"), QStringLiteral("CheckBoxControl2"),
                                   QStringLiteral("ProgressCircle")};

QStringList DefinedSymbols(const QString& binary, QString* error)
{
    QProcess nm;
    nm.start(QStringLiteral("nm"), {QStringLiteral("-C"), QStringLiteral("--defined-only"), binary});
    if (!nm.waitForStarted(10000) || !nm.waitForFinished(120000) || nm.exitStatus() != QProcess::NormalExit ||
        nm.exitCode() != 0) {
        *error = QStringLiteral("nm failed on ") + binary + QStringLiteral(": ") + nm.errorString() + u' ' +
                 QString::fromLocal8Bit(nm.readAllStandardError());
        nm.kill();
        return {};
    }
    QStringList symbols;
    for (const QByteArray& line : nm.readAllStandardOutput().split('\n')) {
        // "address type name"; the name may hold spaces.
        const QList<QByteArray> parts = line.split(' ');
        if (parts.size() >= 3)
            symbols.append(QString::fromLatin1(line.mid(parts[0].size() + parts[1].size() + 2)));
    }
    return symbols;
}

TEST(RunBinary, LinksNoEditorCode)
{
    if (QStandardPaths::findExecutable(QStringLiteral("nm")).isEmpty())
        GTEST_SKIP() << "needs nm (binutils)";
    QString error;
    const QStringList symbols = DefinedSymbols(QStringLiteral(VH_RUN_PROGRAM), &error);
    ASSERT_TRUE(error.isEmpty()) << error.toStdString();

    // The scan reads real symbols: the engine's own windows are there.
    EXPECT_FALSE(symbols.filter(QStringLiteral("player::frmWelcome::Form_Load")).isEmpty());
    EXPECT_FALSE(symbols.filter(QStringLiteral("Game::OpenFrame")).isEmpty());

    const QRegularExpression window(QStringLiteral("\\bfrm[A-Z]\\w*"));
    const QRegularExpression editorNamespace(QStringLiteral("(^|[^\\w:])(%1)::").arg(EditorNamespaces.join(u'|')));
    const QRegularExpression editorClass(QStringLiteral("\\b(%1)\\b").arg(EditorClasses.join(u'|')));
    QSet<QString> found;
    for (const QString& symbol : symbols) {
        for (auto match = window.globalMatch(symbol); match.hasNext();) {
            const QString name = match.next().captured();
            if (!GameWindows.contains(name))
                found.insert(name);
        }
        if (const auto match = editorNamespace.match(symbol); match.hasMatch())
            found.insert(match.captured(2) + QStringLiteral("::"));
        if (const auto match = editorClass.match(symbol); match.hasMatch())
            found.insert(match.captured(1));
    }
    QStringList names(found.begin(), found.end());
    names.sort();
    EXPECT_TRUE(names.isEmpty()) << "editor code in run: " << names.join(QStringLiteral(", ")).toStdString();
}

} // namespace
