#include "platform/WidgetListing.h"

#include <QCoreApplication>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSaveFile>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

// The records of a listing of one kind, each split at its tabs.
QList<QList<QByteArray>> Records(const QByteArray& listing, const QByteArray& kind)
{
    QList<QList<QByteArray>> records;
    for (const QByteArray& line : listing.split('\n'))
        if (line.startsWith(kind + '\t'))
            records.append(line.split('\t'));
    return records;
}

QRect GeometryOf(const QList<QByteArray>& record)
{
    const qsizetype n = record.size();
    return QRect(record[n - 4].toInt(), record[n - 3].toInt(), record[n - 2].toInt(), record[n - 1].toInt());
}

struct SampleWindow {
    SampleWindow()
    {
        window.setObjectName("frmSample");
        window.setWindowTitle("Sample\tWindow");
        window.setGeometry(120, 80, 400, 300);
        link = new QLabel("<u><font color=\"#0000ff\">Show Folders</font></u>", &window);
        link->setGeometry(10, 270, 100, 16);
        button = new QPushButton("  Load        Project...", &window);
        button->setObjectName("cpvButton1");
        button->setAccessibleName("Load");
        button->setGeometry(10, 10, 145, 47);
        auto* covered = new QLabel("Underneath", &window);
        covered->setGeometry(20, 20, 60, 20);
        covered->lower(); // below the button
        auto* hidden = new QLabel("Please wait...", &window);
        hidden->setObjectName("lblPleaseWait");
        hidden->hide();
        tree = new QTreeWidget(&window);
        tree->setObjectName("TView");
        tree->setHeaderHidden(true);
        tree->setGeometry(170, 10, 200, 200);
        auto* root = new QTreeWidgetItem(tree, {"All frames"});
        new QTreeWidgetItem(root, {"Upstairs"});
        new QTreeWidgetItem(root, {"Cellar"});
        auto* closed = new QTreeWidgetItem(tree, {"Closed"});
        new QTreeWidgetItem(closed, {"Unseen"});
        root->setExpanded(true);
        window.show();
    }
    QWidget window;
    QLabel* link = nullptr;
    QPushButton* button = nullptr;
    QTreeWidget* tree = nullptr;
};

TEST(WidgetListing, ListsTheVisibleControlsWithTheirNamesCaptionsRowsAndScreenPlaces)
{
    SampleWindow sample;
    QWidget unseen;
    unseen.setObjectName("frmUnseen");
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&sample.window));
    const QByteArray listing = platform::WidgetListing("7");
    EXPECT_TRUE(listing.startsWith("listing\t7\n")) << listing.constData();

    QList<QList<QByteArray>> windows;
    for (const auto& window : Records(listing, "window"))
        if (window[1].startsWith("frm"))
            windows.append(window);
    ASSERT_EQ(windows.size(), 1) << listing.constData(); // not the hidden one
    EXPECT_EQ(windows[0][1], "frmSample");
    EXPECT_EQ(windows[0][3], "Sample Window"); // a tab in a text becomes a space
    EXPECT_EQ(GeometryOf(windows[0]), QRect(sample.window.mapToGlobal(QPoint(0, 0)), QSize(400, 300)));

    QMap<QByteArray, QList<QByteArray>> byCaption;
    for (const auto& widget : Records(listing, "widget")) {
        ASSERT_EQ(widget.size(), 10) << widget.join('|').constData();
        if (widget[1] == "frmSample")
            byCaption.insert(widget[5], widget);
    }
    // Captions are the plain words a user reads, their runs of spaces made one.
    ASSERT_TRUE(byCaption.contains("Show Folders")) << listing.constData();
    EXPECT_EQ(GeometryOf(byCaption["Show Folders"]), QRect(sample.link->mapToGlobal(QPoint(0, 0)), QSize(100, 16)));
    ASSERT_TRUE(byCaption.contains("Load Project...")) << listing.constData();
    EXPECT_EQ(byCaption["Load Project..."][2], "QPushButton");
    EXPECT_EQ(byCaption["Load Project..."][3], "cpvButton1");
    EXPECT_EQ(byCaption["Load Project..."][4], "Load");
    EXPECT_EQ(GeometryOf(byCaption["Load Project..."]), QRect(sample.window.mapToGlobal(QPoint(10, 10)), QSize(145, 47)));
    EXPECT_FALSE(listing.contains("Please wait")) << "a hidden control is listed";
    EXPECT_FALSE(listing.contains("Underneath")) << "a covered control is listed";

    // The rows shown, top to bottom; a collapsed node's children are not.
    const auto items = Records(listing, "item");
    QList<QByteArray> rows;
    for (const auto& item : items)
        if (item[2] == "TView")
            rows.append(item[3]);
    EXPECT_EQ(rows, (QList<QByteArray>{"All frames", "Upstairs", "Cellar", "Closed"}));
    const QRect cellar = sample.tree->visualItemRect(sample.tree->topLevelItem(0)->child(1));
    for (const auto& item : items) {
        if (item[3] == "Cellar") {
            EXPECT_EQ(GeometryOf(item), QRect(sample.tree->viewport()->mapToGlobal(cellar.topLeft()), cellar.size()));
        }
    }
}

TEST(WidgetListing, ListsTheTabsOfATabBarAndTheItemsOfAShownMenuWithTheirScreenPlaces)
{
    QWidget window;
    window.setObjectName("frmTabs");
    window.setGeometry(100, 100, 300, 200);
    auto* tabs = new QTabWidget(&window);
    tabs->setGeometry(10, 10, 280, 180);
    for (const char* caption : {"&General", "Startup", "Hidden"})
        tabs->addTab(new QWidget, QString::fromLatin1(caption));
    tabs->setTabVisible(2, false);
    window.show();
    QMenu menu;
    menu.addAction("Rename Folder...");
    menu.addSeparator();
    menu.addAction("Organize &Frames...");
    menu.addAction("Unseen")->setVisible(false);
    menu.popup(QPoint(150, 150));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&menu));

    const QByteArray listing = platform::WidgetListing("1");
    const QTabBar* bar = tabs->tabBar();
    QList<QByteArray> tabTexts;
    QList<QByteArray> menuTexts;
    bool inMenu = false;
    for (const QByteArray& line : listing.split('\n')) {
        const QList<QByteArray> record = line.split('\t');
        if (record[0] == "window")
            inMenu = record[2] == "QMenu";
        if (record[0] != "item")
            continue;
        ASSERT_EQ(record.size(), 8) << line.constData();
        if (inMenu) {
            menuTexts.append(record[3]);
            QAction* action = menu.actions().value(menuTexts.size() == 1 ? 0 : 2);
            const QRect place = menu.actionGeometry(action);
            EXPECT_EQ(GeometryOf(record), QRect(menu.mapToGlobal(place.topLeft()), place.size())) << line.constData();
        } else if (record[1] == "frmTabs" && record[2] == bar->objectName().toUtf8()) {
            const QRect place = bar->tabRect(int(tabTexts.size()));
            tabTexts.append(record[3]);
            EXPECT_EQ(GeometryOf(record), QRect(bar->mapToGlobal(place.topLeft()), place.size())) << line.constData();
        }
    }
    // Mnemonics' ampersands go; hidden tabs and actions and separators are left out.
    EXPECT_EQ(tabTexts, (QList<QByteArray>{"General", "Startup"})) << listing.constData();
    EXPECT_EQ(menuTexts, (QList<QByteArray>{"Rename Folder...", "Organize Frames..."})) << listing.constData();
}

TEST(WidgetListing, AnswersEachRequestWhenTheVariableNamesAFileAndHidesTheVariableFromChildren)
{
    QTemporaryDir folder;
    const QString listing = folder.filePath("listing.txt");
    qputenv(platform::WidgetListingVariable, listing.toLocal8Bit());
    platform::ListWidgetsWhenAsked();
    EXPECT_FALSE(qEnvironmentVariableIsSet(platform::WidgetListingVariable));
    SampleWindow sample;
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&sample.window));

    const auto ask = [&](const QByteArray& serial) {
        QSaveFile request(listing + ".request");
        EXPECT_TRUE(request.open(QIODevice::WriteOnly));
        request.write(serial + "\n");
        EXPECT_TRUE(request.commit());
        QByteArray answer;
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                QFile file(listing);
                return file.open(QIODevice::ReadOnly) && (answer = file.readAll()).startsWith("listing\t" + serial + "\n");
            },
            30000))
            << answer.constData();
        EXPECT_TRUE(QTest::qWaitFor([&] { return !QFile::exists(listing + ".request"); }, 30000));
        return answer;
    };
    QCoreApplication::processEvents(); // nothing is written unasked
    EXPECT_FALSE(QFile::exists(listing));
    EXPECT_TRUE(ask("1").contains("\tcpvButton1\t"));
    sample.button->hide();
    EXPECT_FALSE(ask("2").contains("\tcpvButton1\t")) << "the listing is not made afresh";
}

} // namespace
