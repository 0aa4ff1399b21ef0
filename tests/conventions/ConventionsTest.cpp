// The product code takes each shared thing from its one home: twips from storage/ScreenUnits.h,
// stored colours from storage/StoredColour.h, whole-file writes from platform/AtomicFile.h, the
// program-wide pointer from platform/Pointer.h, letting events run from platform/Clock.h and an
// error's words from platform/ErrorText; and message boxes are opened by windows only, never by a
// widget-free library. Read from the sources: every hand-made copy of one of these shapes is listed
// with its file and line.
//
// Every library stands on its own floor: it links only libraries of its own folder or of folders
// before it in the build's order (VH_LIBRARIES), and so does every library whose sources a folder
// holds. Read from the link graph that CMake writes as it configures (cmake/Varnholt.cmake,
// vh_write_link_graph); docs/ARCHITECTURE.md's table of libraries follows the same order.
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>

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

// ---- the floors of the libraries ----------------------------------------------------------------

// One target as CMake made it: its kind, the folder of the CMakeLists.txt that made it, the folders
// of the source root that hold its sources, and the words of what it links.
struct GraphTarget {
    QString name;
    QString kind;
    QString madeIn;
    QStringList sourceFolders;
    QStringList linked;
};

struct LinkGraph {
    QStringList order;
    QList<GraphTarget> targets;
    // The libraries this build leaves out (the sanitizer build's windows), with their folders.
    QMap<QString, QString> leftOut;

    const GraphTarget* find(const QString& name) const
    {
        const auto it = std::find_if(targets.begin(), targets.end(), [&](const GraphTarget& t) { return t.name == name; });
        return it == targets.end() ? nullptr : &*it;
    }
    // The folder of a library of the build, made or left out; nothing for a name that is none.
    std::optional<QString> folderOfLibrary(const QString& name) const
    {
        if (const GraphTarget* target = find(name))
            return target->madeIn;
        if (leftOut.contains(name))
            return leftOut.value(name);
        return std::nullopt;
    }
    // The place of a folder of the source root in the build's order; nothing for tests, tools, apps.
    std::optional<qsizetype> floorOf(const QString& folder) const
    {
        const qsizetype index = order.indexOf(folder);
        return index < 0 ? std::nullopt : std::optional<qsizetype>(index);
    }
    // The targets of the source tree that target links (Qt's, the system's and the words of
    // generator expressions are no targets of ours).
    QStringList linksOf(const GraphTarget& target) const
    {
        QStringList links;
        for (const QString& word : target.linked)
            if (word != target.name && find(word) && !links.contains(word))
                links.append(word);
        return links;
    }
};

QString TopFolder(const QString& path)
{
    return path.section(u'/', 0, 0);
}

LinkGraph ReadLinkGraph(const QString& text)
{
    static const QRegularExpression word(QStringLiteral(R"([A-Za-z0-9_.+-]+(?:::[A-Za-z0-9_.+-]+)*)"));
    LinkGraph graph;
    for (const QString& line : text.split(u'\n', Qt::SkipEmptyParts)) {
        const QStringList fields = line.split(u'\t');
        if (fields.value(0) == QLatin1String("order")) {
            graph.order = fields.value(1).split(u' ', Qt::SkipEmptyParts);
        } else if (fields.value(0) == QLatin1String("target") && fields.size() == 6) {
            GraphTarget target{fields[1], fields[2], TopFolder(fields[3]), {}, {}};
            for (const QString& source : fields[4].split(u' ', Qt::SkipEmptyParts))
                if (!target.sourceFolders.contains(TopFolder(source)))
                    target.sourceFolders.append(TopFolder(source));
            for (auto it = word.globalMatch(fields[5]); it.hasNext();)
                target.linked.append(it.next().captured());
            graph.targets.append(target);
        } else if (fields.value(0) == QLatin1String("left-out") && fields.size() == 3) {
            graph.leftOut.insert(fields[1], TopFolder(fields[2]));
        }
    }
    return graph;
}

// Every link that runs down the order: a target made in a folder of the order, or whose sources a
// folder of the order holds, that links a target of a later folder or of none (tests, tools).
QStringList LinksDownTheOrder(const LinkGraph& graph)
{
    QStringList found;
    for (const GraphTarget& target : graph.targets) {
        if (!graph.floorOf(target.madeIn))
            continue; // a test or a program: it stands above every floor
        QStringList folders{target.madeIn};
        for (const QString& folder : target.sourceFolders)
            if (graph.floorOf(folder) && !folders.contains(folder))
                folders.append(folder);
        for (const QString& link : graph.linksOf(target)) {
            const QString linkFolder = graph.find(link)->madeIn;
            const std::optional<qsizetype> linkFloor = graph.floorOf(linkFolder);
            for (const QString& folder : folders) {
                if (linkFloor && *linkFloor <= *graph.floorOf(folder))
                    continue;
                const QString holds = folder == target.madeIn ? QStringLiteral("%1 (made in %2/)").arg(target.name, folder)
                                                              : QStringLiteral("%1/ holds %2, which").arg(folder, target.name);
                found.append(QStringLiteral("%1 links %2 of %3/, %4").arg(holds, link, linkFolder,
                                                                       linkFloor ? QStringLiteral("listed after %1/").arg(folder)
                                                                                 : QStringLiteral("which is in no floor")));
            }
        }
    }
    return found;
}

// The cells of a table row "| a | b | c |", trimmed.
QStringList Cells(const QString& row)
{
    QStringList cells = row.trimmed().split(u'|');
    cells = cells.mid(1, cells.size() - 2);
    for (QString& cell : cells)
        cell = cell.trimmed();
    return cells;
}

QStringList Quoted(const QString& cell)
{
    static const QRegularExpression quoted(QStringLiteral("`([^`]+)`"));
    QStringList names;
    for (auto it = quoted.globalMatch(cell); it.hasNext();)
        names.append(it.next().captured(1));
    return names;
}

// A row of the table of libraries: its folder and the names its libraries and links columns quote.
struct TableRow {
    QString folder;
    QStringList libraries;
    QStringList links;
};

// The rows of the table of libraries in the architecture page ("## Libraries, bottom up": folder,
// libraries, links, holds), in their order; a library's namespace in parentheses is left out.
QList<TableRow> TableRows(const QString& page)
{
    const qsizetype start = page.indexOf(QStringLiteral("## Libraries, bottom up"));
    if (start < 0)
        return {};
    const qsizetype end = page.indexOf(QStringLiteral("\n## "), start + 1);
    QList<TableRow> rows;
    for (const QString& line : page.mid(start, end < 0 ? -1 : end - start).split(u'\n')) {
        const QStringList cells = Cells(line);
        if (!line.startsWith(QStringLiteral("| `")) || cells.size() < 3)
            continue;
        QString folder = Quoted(cells[0]).value(0);
        if (folder.endsWith(u'/'))
            folder.chop(1);
        // A library's namespace follows it in parentheses.
        static const QRegularExpression aside(QStringLiteral(R"(\([^)]*\))"));
        rows.append({folder, Quoted(QString(cells[1]).remove(aside)), Quoted(cells[2])});
    }
    return rows;
}

// Where the table of libraries disagrees with the build: its folders are the build's order and
// then apps/; each library of the build is named in its folder's row and in no other, and each
// name in the libraries and links columns is a library of the build; a library that a row's links
// column names has its row above it and is linked by a library of that row (unless the build
// leaves one of the row's libraries out).
QStringList TableDisagreements(const LinkGraph& graph, const QString& page)
{
    const QList<TableRow> rows = TableRows(page);
    if (rows.isEmpty())
        return {QStringLiteral("the page has no table under \"Libraries, bottom up\"")};
    QStringList folders;
    for (const TableRow& row : rows)
        folders.append(row.folder);

    QStringList found;
    for (qsizetype r = 0; r < rows.size(); ++r) {
        const TableRow& row = rows[r];
        bool allBuilt = true;
        for (const QString& name : row.libraries) {
            const std::optional<QString> folder = graph.folderOfLibrary(name);
            allBuilt = allBuilt && graph.find(name);
            if (!folder)
                found.append(QStringLiteral("the row of %1/ names %2, which is no library of the build").arg(row.folder, name));
            else if (*folder != row.folder)
                found.append(QStringLiteral("the row of %1/ names %2, a library of %3/").arg(row.folder, name, *folder));
        }
        for (const QString& name : row.links) {
            const std::optional<QString> folder = graph.folderOfLibrary(name);
            if (!folder) {
                found.append(QStringLiteral("the row of %1/ links %2, which is no library of the build").arg(row.folder, name));
                continue;
            }
            const bool linked = std::any_of(row.libraries.begin(), row.libraries.end(), [&](const QString& library) {
                return graph.find(library) && graph.linksOf(*graph.find(library)).contains(name);
            });
            if (allBuilt && graph.find(name) && !linked)
                found.append(QStringLiteral("the row of %1/ says it links %2, which none of its libraries links").arg(row.folder, name));
            const qsizetype linkRow = folders.indexOf(*folder);
            if (linkRow < 0)
                found.append(QStringLiteral("the row of %1/ links %2 of %3/, which has no row").arg(row.folder, name, *folder));
            else if (linkRow > r)
                found.append(QStringLiteral("the row of %1/ links %2 of %3/, listed after it").arg(row.folder, name, *folder));
        }
    }
    const QStringList expected = graph.order + QStringList{QStringLiteral("apps")};
    if (folders != expected)
        found.append(QStringLiteral("the table lists the folders %1; the build's order is %2")
                         .arg(folders.join(u' '), expected.join(u' ')));
    for (const GraphTarget& target : graph.targets) {
        if (target.kind != QLatin1String("STATIC_LIBRARY") || !graph.floorOf(target.madeIn))
            continue;
        const bool named = std::any_of(rows.begin(), rows.end(), [&](const TableRow& row) {
            return row.folder == target.madeIn && row.libraries.contains(target.name);
        });
        if (!named)
            found.append(QStringLiteral("%1, a library of %2/, is not named in its folder's row").arg(target.name, target.madeIn));
    }
    return found;
}

QString ReadText(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

TEST(Conventions, EveryLibraryLinksOnlyLibrariesOfItsOwnOrAnEarlierFolder)
{
    const LinkGraph graph = ReadLinkGraph(ReadText(QStringLiteral(VH_LINK_GRAPH_FILE)));
    ASSERT_TRUE(graph.order.contains(QStringLiteral("kit"))) << "no build order in " VH_LINK_GRAPH_FILE;
    ASSERT_TRUE(graph.find(QStringLiteral("storage")) && graph.find(QStringLiteral("vh_testmain")));
    const QStringList found = LinksDownTheOrder(graph);
    EXPECT_TRUE(found.isEmpty()) << "A library links down the build's order (VH_LIBRARIES):\n"
                                 << found.join(u'\n').toStdString();
}

TEST(Conventions, TheArchitectureTableFollowsTheBuildsOrderAndLinks)
{
    const LinkGraph graph = ReadLinkGraph(ReadText(QStringLiteral(VH_LINK_GRAPH_FILE)));
    ASSERT_FALSE(graph.order.isEmpty());
    const QString page = ReadText(QStringLiteral(VH_SOURCE_DIR "/docs/ARCHITECTURE.md"));
    ASSERT_FALSE(page.isEmpty());
    const QStringList found = TableDisagreements(graph, page);
    EXPECT_TRUE(found.isEmpty()) << "docs/ARCHITECTURE.md and the build disagree:\n" << found.join(u'\n').toStdString();
}

// A small build: three folders in order, a test folder, and the targets of each case.
QString Graph(const QStringList& targets)
{
    return QStringLiteral("order\tlow mid high\n") + targets.join(u'\n') + u'\n';
}

TEST(Conventions, TheFloorCheckFindsEveryLinkDownTheOrder)
{
    const QStringList base = {
        QStringLiteral("target\tlow\tSTATIC_LIBRARY\tlow\tlow/A.cpp low/A.h\tQt6::Core /usr/lib/libz.so"),
        QStringLiteral("target\tlow_windows\tSTATIC_LIBRARY\tlow\tlow/windows/B.cpp\tlow Qt6::Widgets"),
        QStringLiteral("target\tmid\tSTATIC_LIBRARY\tmid\tmid/C.cpp\tlow $<LINK_ONLY:low_windows>"),
        QStringLiteral("target\thigh\tSTATIC_LIBRARY\thigh\thigh/D.cpp\tmid low"),
        QStringLiteral("target\thigh_tool\tEXECUTABLE\thigh/tool\thigh/tool/main.cpp\thigh"),
        QStringLiteral("target\tfixture\tSTATIC_LIBRARY\ttests/support\ttests/support/F.cpp\thigh"),
        // A test may borrow a source of any folder and link anything.
        QStringLiteral("target\tlow_tests\tEXECUTABLE\ttests/low\ttests/low/T.cpp low/windows/B.cpp\tfixture high"),
    };
    struct Case {
        const char* name;
        QString added;
        QStringList found;
    };
    const Case cases[] = {
        {"links of the own and earlier folders", {}, {}},
        {"a library links one of a later folder",
         QStringLiteral("target\tlow_dialogs\tSTATIC_LIBRARY\tlow\tlow/windows/E.cpp\tlow_windows mid"),
         {QStringLiteral("low_dialogs (made in low/) links mid of mid/, listed after low/")}},
        {"a generator expression hides no link",
         QStringLiteral("target\tmid_windows\tSTATIC_LIBRARY\tmid\tmid/windows/G.cpp\tmid $<LINK_ONLY:high>"),
         {QStringLiteral("mid_windows (made in mid/) links high of high/, listed after mid/")}},
        {"a folder holds a library made later that links a later folder",
         QStringLiteral("target\tlow_dialogs\tSTATIC_LIBRARY\thigh\tlow/windows/E.cpp\tlow mid"),
         {QStringLiteral("low/ holds low_dialogs, which links mid of mid/, listed after low/")}},
        {"a library links a test's library",
         QStringLiteral("target\tmid_windows\tSTATIC_LIBRARY\tmid\tmid/windows/G.cpp\tmid fixture"),
         {QStringLiteral("mid_windows (made in mid/) links fixture of tests/, which is in no floor")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QStringList targets = base;
        if (!c.added.isEmpty())
            targets.append(c.added);
        EXPECT_EQ(LinksDownTheOrder(ReadLinkGraph(Graph(targets))), c.found);
    }
}

TEST(Conventions, TheTableCheckFindsARowOutOfOrderOrALinkItDoesNotHave)
{
    const LinkGraph graph = ReadLinkGraph(Graph({
        QStringLiteral("target\tlow\tSTATIC_LIBRARY\tlow\tlow/A.cpp\tQt6::Core"),
        QStringLiteral("target\tmid\tSTATIC_LIBRARY\tmid\tmid/C.cpp\tlow"),
        QStringLiteral("target\tmid_windows\tSTATIC_LIBRARY\tmid\tmid/windows/C.cpp\tmid"),
        QStringLiteral("target\tmid_tool\tEXECUTABLE\tmid\tmid/tool.cpp\tmid"),
        QStringLiteral("target\thigh\tSTATIC_LIBRARY\thigh\thigh/D.cpp\tmid low"),
    }));
    const auto page = [](const QStringList& rows) {
        return QStringLiteral("# Layout\n\n## Libraries, bottom up\n\n| folder | libraries | links | holds |\n|---|---|---|---|\n")
               + rows.join(u'\n') + QStringLiteral("\n\n## Other\n\n| `elsewhere/` | `mid` | `high` | not the table |\n");
    };
    const QString low = QStringLiteral("| `low/` | `low` | Qt | the bottom |");
    // A namespace in parentheses is no library, whatever its name.
    const QString mid = QStringLiteral("| `mid/` | `mid` (`low`), `mid_windows` | `low`; windows: `mid` | the middle |");
    const QString high = QStringLiteral("| `high/` | `high` (`h`) | `mid`, `low`, libz | the top |");
    const QString apps = QStringLiteral("| `apps/` | programs | | the programs |");
    struct Case {
        const char* name;
        QStringList rows;
        QStringList found;
    };
    const Case cases[] = {
        {"the rows agree with the build", {low, mid, high, apps}, {}},
        {"a row out of the build's order",
         {low, high, mid, apps},
         {QStringLiteral("the row of high/ links mid of mid/, listed after it"),
          QStringLiteral("the table lists the folders low high mid apps; the build's order is low mid high apps")}},
        {"a row that names a link its libraries lack",
         {low, QStringLiteral("| `mid/` | `mid`, `mid_windows` | `low`, `high` | the middle |"), high, apps},
         {QStringLiteral("the row of mid/ says it links high, which none of its libraries links"),
          QStringLiteral("the row of mid/ links high of high/, listed after it")}},
        {"a library named in another folder's row",
         {QStringLiteral("| `low/` | `low`, `mid_windows` | Qt | the bottom |"), QStringLiteral("| `mid/` | `mid` | `low` | the middle |"), high,
          apps},
         {QStringLiteral("the row of low/ names mid_windows, a library of mid/"),
          QStringLiteral("mid_windows, a library of mid/, is not named in its folder's row")}},
        {"a name that is no library of the build",
         {low, QStringLiteral("| `mid/` | `mid`, `mid_window` | `low`, `lowe` | the middle |"), high, apps},
         {QStringLiteral("the row of mid/ names mid_window, which is no library of the build"),
          QStringLiteral("the row of mid/ links lowe, which is no library of the build"),
          QStringLiteral("mid_windows, a library of mid/, is not named in its folder's row")}},
        {"a folder of the build without a row",
         {low, high, apps},
         {QStringLiteral("the row of high/ links mid of mid/, which has no row"),
          QStringLiteral("the table lists the folders low high apps; the build's order is low mid high apps"),
          QStringLiteral("mid, a library of mid/, is not named in its folder's row"),
          QStringLiteral("mid_windows, a library of mid/, is not named in its folder's row")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(TableDisagreements(graph, page(c.rows)), c.found);
    }

    // A build that leaves the window libraries out still knows their folders: their rows and links
    // are checked for order, and a row whose library is left out is not held to its links.
    const LinkGraph withoutWindows = ReadLinkGraph(Graph({
        QStringLiteral("target\tlow\tSTATIC_LIBRARY\tlow\tlow/A.cpp\tQt6::Core"),
        QStringLiteral("target\tmid\tSTATIC_LIBRARY\tmid\tmid/C.cpp\tlow"),
        QStringLiteral("left-out\tmid_windows\tmid"),
        QStringLiteral("target\thigh\tSTATIC_LIBRARY\thigh\thigh/D.cpp\tmid low"),
        QStringLiteral("left-out\thigh_windows\thigh"),
    }));
    const QString highWithWindows = QStringLiteral("| `high/` | `high`, `high_windows` | `mid`; windows: `mid_windows`, `low` | the top |");
    EXPECT_EQ(TableDisagreements(withoutWindows, page({low, mid, highWithWindows, apps})), QStringList());
    EXPECT_EQ(TableDisagreements(withoutWindows, page({low, highWithWindows, mid, apps})),
              QStringList({QStringLiteral("the row of high/ links mid of mid/, listed after it"),
                           QStringLiteral("the row of high/ links mid_windows of mid/, listed after it"),
                           QStringLiteral("the table lists the folders low high mid apps; the build's order is low mid high apps")}));
}

} // namespace
