// The game runtime holds the engine and nothing of the editor: no editor window, no interface-kit
// control, no code of the editor's subsystems, the installer or the launchers. Read from the
// libraries on `run`'s link line and from the symbols that the `run` binary defines.
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QStandardPaths>
#include <gtest/gtest.h>

namespace {

// The windows that `run` holds; every other window named frm... belongs to the editor.
const QSet<QString> GameWindows = {QStringLiteral("frmWelcome"), QStringLiteral("frmLoadGame"),
                                   QStringLiteral("frmSaveGame"), QStringLiteral("frmRunFromCD")};

// The namespaces of the editor's subsystems (shell and its interface kit, authoring tools with their
// resource and plugin code, frame editor, properties, frame operations, project settings,
// distribution, publishing, the editor program's own), of the installer and of the launchers. A
// nested namespace counts too (authoring::plugin_query::).
const QStringList EditorNamespaces = {
    QStringLiteral("shell"),           QStringLiteral("kit"),              QStringLiteral("authoring_tools"),
    QStringLiteral("authoring"),       QStringLiteral("plugin_query"),     QStringLiteral("frame_editor"),
    QStringLiteral("properties"),      QStringLiteral("frame_operations"), QStringLiteral("project_settings"),
    QStringLiteral("distribution"),    QStringLiteral("publishing"),       QStringLiteral("editor_app"),
    QStringLiteral("installer"),       QStringLiteral("launchers")};

// The libraries of those subsystems (each with its windows library, "<name>_windows"), which
// `run` must not link at all.
const QStringList EditorLibraries = {
    QStringLiteral("shell"),           QStringLiteral("kit"),              QStringLiteral("authoring_tools"),
    QStringLiteral("frame_editor"),    QStringLiteral("properties"),       QStringLiteral("frame_operations"),
    QStringLiteral("project_settings"), QStringLiteral("distribution"),    QStringLiteral("publishing"),
    QStringLiteral("installer"),       QStringLiteral("launchers")};

// The editor's skinned controls and windows that do not follow the frm naming.
const QStringList EditorClasses = {QStringLiteral("VHSkinControl"), QStringLiteral("VHTitleBarControl"),
                                   QStringLiteral("ScrollingViewPort"), QStringLiteral("CheckBoxControl2"),
                                   QStringLiteral("ProgressCircle")};

QStringList DefinedSymbols(const QString& binary, QString* error)
{
    QProcess nm;
    nm.start(QStringLiteral("nm"), {QStringLiteral("-C"), QStringLiteral("--defined-only"), binary});
    if (!nm.waitForStarted(30000) || !nm.waitForFinished(120000) || nm.exitStatus() != QProcess::NormalExit ||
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

// The static libraries on `run`'s link line in this build ("runtime", "scripting_windows", ...): from
// its link command with the Makefile generators, else from its build statement in build.ninja
// (the libraries are inputs there). Empty with the reason in error when neither can be read.
QStringList RunLinkLibraries(QString* error)
{
    const QString binaryDir = QStringLiteral(VH_BINARY_DIR);
    QString linkLine;
    QFile makeLink(binaryDir + QStringLiteral("/apps/CMakeFiles/run.dir/link.txt"));
    QFile ninja(binaryDir + QStringLiteral("/build.ninja"));
    if (makeLink.open(QIODevice::ReadOnly)) {
        linkLine = QString::fromUtf8(makeLink.readAll());
    } else if (ninja.open(QIODevice::ReadOnly)) {
        for (const QByteArray& line : ninja.readAll().split('\n')) {
            if (line.startsWith("build apps/run:")) {
                linkLine = QString::fromUtf8(line);
                break;
            }
        }
    }
    if (linkLine.isEmpty()) {
        *error = QStringLiteral("no link command of run found in ") + binaryDir;
        return {};
    }
    QStringList libraries;
    const QRegularExpression archive(QStringLiteral("(?:^|[\\s/])lib(\\w+)\\.a(?=\\s|$)"));
    for (auto match = archive.globalMatch(linkLine); match.hasNext();) {
        const QString name = match.next().captured(1);
        if (!libraries.contains(name))
            libraries << name;
    }
    return libraries;
}

TEST(RunBinary, LinksNoEditorLibrary)
{
    QString error;
    const QStringList libraries = RunLinkLibraries(&error);
    ASSERT_TRUE(error.isEmpty()) << error.toStdString();
    // The scan reads the real link line: the engine's own libraries are there.
    EXPECT_TRUE(libraries.contains(QStringLiteral("runtime"))) << libraries.join(u' ').toStdString();
    EXPECT_TRUE(libraries.contains(QStringLiteral("scripting_windows"))) << libraries.join(u' ').toStdString();

    QStringList found;
    for (const QString& library : libraries) {
        for (const QString& editor : EditorLibraries) {
            if (library == editor || library == editor + QStringLiteral("_windows"))
                found << library;
        }
    }
    EXPECT_TRUE(found.isEmpty()) << "editor libraries linked into run: " << found.join(QStringLiteral(", ")).toStdString();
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
    const QRegularExpression editorNamespace(QStringLiteral("(^|[^\\w])(%1)::").arg(EditorNamespaces.join(u'|')));
    const QRegularExpression editorClass(QStringLiteral("\\b(%1)\\b").arg(EditorClasses.join(u'|')));
    QSet<QString> found;
    for (const QString& symbol : symbols) {
        for (auto match = window.globalMatch(symbol); match.hasNext();) {
            const QString name = match.next().captured();
            if (!GameWindows.contains(name))
                found.insert(name);
        }
        for (auto match = editorNamespace.globalMatch(symbol); match.hasNext();)
            found.insert(match.next().captured(2) + QStringLiteral("::"));
        if (const auto match = editorClass.match(symbol); match.hasMatch())
            found.insert(match.captured(1));
    }
    QStringList names(found.begin(), found.end());
    names.sort();
    EXPECT_TRUE(names.isEmpty()) << "editor code in run: " << names.join(QStringLiteral(", ")).toStdString();
}

} // namespace
