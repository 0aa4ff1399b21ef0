// The product code takes each shared thing from its one home: twips from storage/ScreenUnits.h,
// stored colours from storage/StoredColour.h, whole-file writes from platform/AtomicFile.h, the
// program-wide pointer from platform/Pointer.h, letting events run from platform/Clock.h and an
// error's words from platform/ErrorText; and message boxes are opened by windows only, never by a
// widget-free library. Read from the sources: every hand-made copy of one of these shapes is listed
// with its file and line.
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace {

struct Shape {
    QString name;
    QRegularExpression pattern;
    // The files (from the source root) that are the shape's home and may hold it.
    QStringList homes;
    // The files the shape is looked for in; every product file when empty.
    std::function<bool(const QString& file)> scope;
};

// A file that may hold a shape for a reason other than making the shared thing by hand.
struct Allowance {
    QString file;
    QString shape;
    QString reason;
};

struct Finding {
    QString file;
    int line = 0;
    QString shape;
    QString text;
};

const QString Twips = QStringLiteral("raw twips (* 15 or / 15)");
const QString Colours = QStringLiteral("stored colour by hand");
const QString WholeFile = QStringLiteral("whole-file write by hand (QFile::rename, QSaveFile)");
const QString Pointer = QStringLiteral("override cursor by hand");
const QString Events = QStringLiteral("processEvents by hand");
const QString What = QStringLiteral("what() decoded by hand");
const QString Box = QStringLiteral("message box opened by a widget-free library");

// The window sources that lie outside a windows/ folder: the message-box layer itself, the
// programs, the editor's window kit, the imaging dialogs on it and the launchers' window library,
// which keeps its sources in its folder's root.
bool IsWindowSource(const QString& file)
{
    static const QStringList roots = {QStringLiteral("platform/"), QStringLiteral("apps/"), QStringLiteral("kit/"),
                                      QStringLiteral("imaging_dialogs/")};
    static const QStringList windowFiles = {QStringLiteral("launchers/frmLauncher.cpp"),
                                            QStringLiteral("launchers/frmLauncher.h")};
    return file.contains(QStringLiteral("/windows/")) || windowFiles.contains(file)
        || std::any_of(roots.begin(), roots.end(), [&](const QString& root) { return file.startsWith(root); });
}

QList<Shape> Shapes()
{
    return {
        {Twips, QRegularExpression(QStringLiteral(R"([*/]=?\s*15(\.0*)?(?![\d.])\b)")), {QStringLiteral("storage/ScreenUnits.h"), QStringLiteral("storage/ScreenUnits.cpp")}, {}},
        // The blue part of &HBBGGRR taken out, or put in, by hand.
        {Colours,
         QRegularExpression(QStringLiteral(R"(>>\s*16\s*\)\s*&\s*(0[xX][fF]{2}|255)\b|blue\(\)\s*(<<\s*16|\*\s*65536)|65536\s*\*\s*\w+(\.|->)blue\(\))")),
         {QStringLiteral("storage/StoredColour.cpp")}, {}},
        {WholeFile, QRegularExpression(QStringLiteral(R"(QFile::rename|\bQSaveFile\b)")),
         {QStringLiteral("platform/AtomicFile.h"), QStringLiteral("platform/AtomicFile.cpp")}, {}},
        {Pointer, QRegularExpression(QStringLiteral(R"(\b(set|restore|change)OverrideCursor\b)")),
         {QStringLiteral("platform/Pointer.cpp")}, {}},
        {Events, QRegularExpression(QStringLiteral(R"(\bprocessEvents\s*\()")), {QStringLiteral("platform/Clock.cpp")}, {}},
        {What, QRegularExpression(QStringLiteral(R"((\.|->)\s*what\s*\(\s*\))")), {QStringLiteral("platform/ErrorText.cpp")}, {}},
        // A widget-free library hands its problem back (a value, or a question its window answers);
        // the window shows the box.
        {Box,
         QRegularExpression(QStringLiteral(
             R"(\b(ShowMessage|ShowMessages|ShowErrorBox|ShowMessageBox|AskWithBox)\s*\(|\bMessages\(\)\s*\.\s*show\b|\bSkinnedMessages\(\)|\bQMessageBox\b)")),
         {},
         [](const QString& file) { return !IsWindowSource(file); }},
    };
}

// Files that hold a shape for a reason of their own.
const QList<Allowance> Allowances = {
    {QStringLiteral("storage/FileHelpers.cpp"), WholeFile,
     QStringLiteral("the language's Name statement and the editor's file renames: moving a file, not writing one")},
    {QStringLiteral("frame_editor/FrameListFiles.cpp"), WholeFile,
     QStringLiteral("renames a frame's files and puts them back when a later step fails")},
    {QStringLiteral("frame_editor/AreaRenumbering.cpp"), WholeFile,
     QStringLiteral("moves hotspot files to their new numbers and back when a step fails")},
    {QStringLiteral("authoring_tools/ResourceFiles.cpp"), WholeFile,
     QStringLiteral("renames a resource's picture along with the resource")},
    {QStringLiteral("installer/SetupInstaller.cpp"), WholeFile,
     QStringLiteral("moves a replaced file aside and back when the install is rolled back")},
    {QStringLiteral("distribution/InstallerBuildJob.cpp"), WholeFile,
     QStringLiteral("moves a finished part of the installer to its place: a rename, not a write")},
    // The game's own script features show their boxes where the script asks for them.
    {QStringLiteral("scripting/action/ActionComponentMembers.cpp"), Box,
     QStringLiteral("the script object \"Action\" reports a script's component call in the game's box")},
    {QStringLiteral("scripting/host/GameScriptHost.cpp"), Box,
     QStringLiteral("the script host's own boxes: a script's error, its MsgBox and the commands a compiled game lacks")},
    {QStringLiteral("scripting/host/ScriptDialogsHost.cpp"), Box,
     QStringLiteral("a script's MsgBox and InputBox")},
    {QStringLiteral("scripting/plugins/PluginCompiler.cpp"), Box,
     QStringLiteral("a plugin's script that does not compile, reported as the game reports scripts")},
    {QStringLiteral("scripting/plugins/PluginsModule.cpp"), Box,
     QStringLiteral("the plugins' run-time loading and their refusals, as the game reports scripts")},
};

// The folders of the source root that are not product code.
const QSet<QString> NotProduct = {QStringLiteral("tests"), QStringLiteral("bench"),   QStringLiteral("tools"),
                                  QStringLiteral("scripts"), QStringLiteral("docs"),  QStringLiteral("samples"),
                                  QStringLiteral("cmake"),   QStringLiteral("build")};

// The line's code without its comments; `inBlock` carries a /* comment over to the next line.
QString CodeOf(const QString& line, bool& inBlock)
{
    QString code;
    QChar quote;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line[i];
        const QChar next = i + 1 < line.size() ? line[i + 1] : QChar();
        if (inBlock) {
            if (c == u'*' && next == u'/') {
                inBlock = false;
                ++i;
            }
            continue;
        }
        if (!quote.isNull()) {
            code += c;
            if (c == u'\\' && i + 1 < line.size())
                code += line[++i];
            else if (c == quote)
                quote = QChar();
            continue;
        }
        if (c == u'/' && next == u'/')
            break;
        if (c == u'/' && next == u'*') {
            inBlock = true;
            ++i;
            continue;
        }
        if (c == u'"' || c == u'\'')
            quote = c;
        code += c;
    }
    return code;
}

// Every shape in the product code under `root`, outside its homes and the allowances.
QList<Finding> ScanTree(const QString& root)
{
    const QList<Shape> shapes = Shapes();
    const QDir base(root);
    QStringList files;
    for (const QString& folder : base.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        if (NotProduct.contains(folder) || folder.startsWith(u'.') || folder.startsWith(QStringLiteral("build")))
            continue;
        QDirIterator it(base.filePath(folder), {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext())
            files.append(base.relativeFilePath(it.next()));
    }
    files.sort();

    QList<Finding> found;
    for (const QString& file : files) {
        QFile source(base.filePath(file));
        if (!source.open(QIODevice::ReadOnly))
            continue;
        const QStringList lines = QString::fromUtf8(source.readAll()).split(u'\n');
        bool inBlock = false;
        for (qsizetype n = 0; n < lines.size(); ++n) {
            const QString code = CodeOf(lines[n], inBlock);
            for (const Shape& shape : shapes) {
                if (shape.homes.contains(file) || (shape.scope && !shape.scope(file))
                    || !shape.pattern.match(code).hasMatch())
                    continue;
                const bool allowed = std::any_of(Allowances.begin(), Allowances.end(), [&](const Allowance& a) {
                    return a.file == file && a.shape == shape.name;
                });
                if (!allowed)
                    found.append({file, int(n + 1), shape.name, lines[n].trimmed()});
            }
        }
    }
    return found;
}

std::string Listed(const QList<Finding>& findings)
{
    QString text;
    for (const Finding& f : findings)
        text += QStringLiteral("%1:%2: %3: %4\n").arg(f.file).arg(f.line).arg(f.shape, f.text);
    return text.toStdString();
}

void Plant(const QDir& root, const QString& file, const QByteArray& text)
{
    ASSERT_TRUE(root.mkpath(QFileInfo(file).path()));
    QFile out(root.filePath(file));
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(text);
}

TEST(Conventions, ProductCodeTakesSharedThingsFromTheirHomes)
{
    const QList<Finding> outstanding = ScanTree(QStringLiteral(VH_SOURCE_DIR));
    EXPECT_TRUE(outstanding.isEmpty()) << "Take these from their one home (docs/ARCHITECTURE.md):\n"
                                       << Listed(outstanding);
}

TEST(Conventions, AllowedFilesExist)
{
    for (const Allowance& allowance : Allowances)
        EXPECT_TRUE(QFile::exists(QStringLiteral(VH_SOURCE_DIR "/") + allowance.file)) << allowance.file.toStdString();
}

TEST(Conventions, ScannerFindsEachPlantedShapeWithItsFileAndLine)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QDir root(dir.path());
    Plant(root, QStringLiteral("shell/windows/Planted.cpp"),
          "void Planted()\n"
          "{\n"
          "    const int twips = width * 15;\n"
          "    const int pixels = height / 15.0;\n"
          "    const int blue = (colour >> 16) & 0xFF;\n"
          "    const qint32 stored = c.red() + 256 * c.green() + 65536 * c.blue();\n"
          "    QFile::rename(partial, target);\n"
          "    QSaveFile file(path);\n"
          "    QApplication::setOverrideCursor(Qt::WaitCursor);\n"
          "    QCoreApplication::processEvents();\n"
          "    ShowMessage(QString::fromUtf8(error.what()));\n"
          "    // None in comments: width * 15, processEvents(), error.what()\n"
          "    /* setOverrideCursor(x);\n"
          "       nor here: QFile::rename(a, b) */ const int x = 1;\n"
          "    const char* text = \"// a string, not a comment\"; int y = z * 15;\n"
          "    const int fine = a * 150 + b / 16 + (value >> 8) & 0xFF;\n"
          "}\n");
    // The homes, the non-product folders and an allowed file hold the shapes freely.
    Plant(root, QStringLiteral("platform/Clock.cpp"), "void LetEventsRun() { QCoreApplication::processEvents(); }\n");
    Plant(root, QStringLiteral("platform/Pointer.cpp"), "void PopPointer() { QGuiApplication::restoreOverrideCursor(); }\n");
    Plant(root, QStringLiteral("platform/ErrorText.cpp"), "QString ErrorText() { return error.what(); }\n");
    Plant(root, QStringLiteral("storage/FileHelpers.cpp"), "bool Rename() { return QFile::rename(a, b); }\n");
    Plant(root, QStringLiteral("tests/shell/PlantedTest.cpp"), "int t = w * 15; QCoreApplication::processEvents();\n");
    Plant(root, QStringLiteral("bench/Planted.cpp"), "int t = w * 15;\n");

    const QList<Finding> found = ScanTree(root.path());
    struct Expected {
        int line;
        QString shape;
    };
    const QList<Expected> expected = {{3, Twips},     {4, Twips},     {5, Colours},  {6, Colours},
                                      {7, WholeFile}, {8, WholeFile}, {9, Pointer},  {10, Events},
                                      {11, What},     {15, Twips}};
    ASSERT_EQ(found.size(), expected.size()) << Listed(found);
    for (qsizetype i = 0; i < found.size(); ++i) {
        EXPECT_EQ(found[i].file, QStringLiteral("shell/windows/Planted.cpp"));
        EXPECT_EQ(found[i].line, expected[i].line) << Listed(found);
        EXPECT_EQ(found[i].shape, expected[i].shape) << Listed(found);
    }

    // The same shape in a file outside every home is found there too.
    Plant(root, QStringLiteral("player/windows/Other.cpp"), "void F() { QApplication::processEvents(); }\n");
    const QList<Finding> again = ScanTree(root.path());
    ASSERT_EQ(again.size(), expected.size() + 1) << Listed(again);
    EXPECT_TRUE(std::any_of(again.begin(), again.end(), [](const Finding& f) {
        return f.file == QStringLiteral("player/windows/Other.cpp") && f.line == 1 && f.shape == Events;
    })) << Listed(again);
}

TEST(Conventions, ScannerFindsABoxOpenedByAWidgetFreeLibrary)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QDir root(dir.path());
    Plant(root, QStringLiteral("storage/Planted.cpp"),
          "bool Save()\n"
          "{\n"
          "    platform::ShowMessage(QStringLiteral(\"Unable to save.\"));\n"
          "    return platform::Messages().show(box) == platform::AnswerOk;\n"
          "    // platform::ShowMessage(text) in a comment is no box\n"
          "    problems.append(box);\n"
          "    QMessageBox::warning(nullptr, title, text);\n"
          "}\n");
    // Windows, the message-box layer, the programs and the window kit show boxes freely.
    Plant(root, QStringLiteral("storage/windows/PlantedBoxes.cpp"), "void Show() { platform::ShowMessages(problems); }\n");
    Plant(root, QStringLiteral("platform/MessageBox.cpp"), "void F() { Messages().show(request); QMessageBox box; }\n");
    Plant(root, QStringLiteral("apps/EditorMain.cpp"), "void F() { platform::ShowMessage(text); }\n");
    Plant(root, QStringLiteral("kit/JobDialog.cpp"), "void F() { platform::ShowMessage(text); }\n");

    const QList<Finding> found = ScanTree(root.path());
    ASSERT_EQ(found.size(), 3) << Listed(found);
    const QList<int> lines = {3, 4, 7};
    for (qsizetype i = 0; i < found.size(); ++i) {
        EXPECT_EQ(found[i].file, QStringLiteral("storage/Planted.cpp"));
        EXPECT_EQ(found[i].line, lines[i]) << Listed(found);
        EXPECT_EQ(found[i].shape, Box) << Listed(found);
    }
}

} // namespace
