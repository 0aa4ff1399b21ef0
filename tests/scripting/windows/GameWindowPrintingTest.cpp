// Scripts print through "PrinterObject" and list printers through "PrintersCollection": to a
// printer that writes its pages to a PDF file, read back with pdftotext, and with no printer.
#include "scripting/windows/GameWindowScriptHost.h"

#include "GameTestFixture.h"

#include "platform/Printing.h"
#include "storage/ProjectVariables.h"

#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace {

// The text of one page of a PDF file (pdftotext, layout kept); fails the test when it cannot run.
QString PageText(const QString& pdf, int page)
{
    QProcess process;
    process.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), QStringLiteral("-f"), QString::number(page),
                                                QStringLiteral("-l"), QString::number(page), pdf, QStringLiteral("-")});
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        ADD_FAILURE() << "pdftotext (poppler-utils) could not read " << pdf.toStdString() << ": "
                      << process.readAllStandardError().toStdString() << process.errorString().toStdString();
        return QString();
    }
    return QString::fromUtf8(process.readAllStandardOutput());
}

// Page 1 of a PDF file as a picture at 72 dots an inch (one dot a point, 20 twips), or a null image
// with the test failed.
QImage PagePicture(const QString& pdf)
{
    const QString prefix = QFileInfo(pdf).absolutePath() + QStringLiteral("/page");
    QProcess process;
    process.start(QStringLiteral("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("72"),
                                               QStringLiteral("-singlefile"), pdf, prefix});
    if (!process.waitForFinished(60000) || process.exitCode() != 0) {
        ADD_FAILURE() << "pdftoppm (poppler-utils) could not read " << pdf.toStdString();
        return QImage();
    }
    return QImage(prefix + QStringLiteral(".png"));
}

} // namespace

class GameWindowPrintingTest : public GameTestBase {
protected:
    scripting::GameWindowScriptHost& startHost()
    {
        startGame();
        host = std::make_unique<scripting::GameWindowScriptHost>(*game);
        return *host;
    }
    void TearDown() override
    {
        host.reset();
        GameTestBase::TearDown();
        storage::ResetProjectVariables();
    }
    QString note() const
    {
        return storage::ProjectVariables().VariablesVariant.Item(QStringLiteral("Note")).Value().toString();
    }
    std::unique_ptr<scripting::GameWindowScriptHost> host;
};

TEST_F(GameWindowPrintingTest, AScriptPrintsTwoLinesThatReadBackFromThePrintedPage)
{
    QTemporaryDir out;
    const QString pdf = out.filePath(QStringLiteral("page.pdf"));
    platform::FixedPrinterList printers({{"Office", "Laser 5", "lpt", QString()},
                                         {"File printer", "PDF", "file", pdf}});
    scripting::GameWindowScriptHost& service = startHost();

    // The collection lists both; the default printer is the list's default (its first).
    EXPECT_FALSE(service.ExecuteVBScript(
        QStringLiteral("Note = PrintersCollection.Count & \"|\" & PrintersCollection(1).DeviceName & \"|\" & "
                       "PrintersCollection.Item(0).DriverName\r\n"
                       "For Each p In PrintersCollection\r\n Note = Note & \"|\" & p.Port\r\nNext"),
        false));
    EXPECT_EQ(note(), QStringLiteral("2|File printer|Laser 5|lpt|file"));
    EXPECT_TRUE(boxes.shown().isEmpty());

    // The office printer is a real queue; print on the file printer by making it the default.
    platform::FixedPrinterList filePrinter({{"File printer", "PDF", "file", pdf}});
    EXPECT_FALSE(service.ExecuteVBScript(
        QStringLiteral("PrinterObject.FontName = \"Liberation Sans\"\r\n"
                       "PrinterObject.FontSize = 12\r\n"
                       "PrinterObject.Print \"Lantern lit in the cellar\"\r\n"
                       "y = PrinterObject.CurrentY\r\n"
                       "PrinterObject.Print \"Door\", \"open\"\r\n"
                       "Note = PrinterObject.DeviceName & \"|\" & (y > 0) & \"|\" & (PrinterObject.CurrentY >= 2 * y) & \"|\" & "
                       "PrinterObject.Page & \"|\" & (PrinterObject.ScaleWidth > 8000) & \"|\" & (PrinterObject.Width > PrinterObject.ScaleWidth)\r\n"
                       "PrinterObject.NewPage\r\n"
                       "PrinterObject.Print \"Second page\"\r\n"
                       "Note = Note & \"|\" & PrinterObject.Page\r\n"
                       "PrinterObject.EndDoc"),
        false));
    EXPECT_TRUE(boxes.shown().isEmpty());
    EXPECT_EQ(note(), QStringLiteral("File printer|True|True|1|True|True|2"));
    ASSERT_TRUE(QFileInfo(pdf).isFile());

    const QStringList lines = PageText(pdf, 1).split(u'\n', Qt::SkipEmptyParts);
    ASSERT_GE(lines.size(), 2) << PageText(pdf, 1).toStdString();
    EXPECT_EQ(lines[0].trimmed(), QStringLiteral("Lantern lit in the cellar"));
    // The second text starts at the next print zone, on the same line.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^Door\\s+open$")).match(lines[1].trimmed()).hasMatch())
        << lines[1].toStdString();
    EXPECT_EQ(PageText(pdf, 2).trimmed(), QStringLiteral("Second page"));
}

TEST_F(GameWindowPrintingTest, ADocumentNotEndedIsPrintedWhenTheScriptObjectsGo)
{
    QTemporaryDir out;
    const QString pdf = out.filePath(QStringLiteral("left.pdf"));
    platform::FixedPrinterList printers({{"File printer", "PDF", "file", pdf}});
    scripting::GameWindowScriptHost& service = startHost();
    EXPECT_FALSE(service.ExecuteVBScript(QStringLiteral("PrinterObject.Print \"Left in the tray\""), false));
    host.reset();
    game.reset();
    ASSERT_TRUE(QFileInfo(pdf).isFile());
    EXPECT_EQ(PageText(pdf, 1).trimmed(), QStringLiteral("Left in the tray"));
}

TEST_F(GameWindowPrintingTest, ALineThatPassesTheBottomStartsANewPageAndBadSettingsAreRefused)
{
    QTemporaryDir out;
    const QString pdf = out.filePath(QStringLiteral("long.pdf"));
    platform::FixedPrinterList printers({{"File printer", "PDF", "file", pdf}});
    scripting::GameWindowScriptHost& service = startHost();
    EXPECT_FALSE(service.ExecuteVBScript(
        QStringLiteral("PrinterObject.FontSize = 20\r\n"
                       "PrinterObject.CurrentY = PrinterObject.ScaleHeight - PrinterObject.TextHeight(\"x\") / 2\r\n"
                       "PrinterObject.Print \"Overleaf\"\r\n"
                       "Note = PrinterObject.Page & \"|\" & (PrinterObject.CurrentY < 2 * PrinterObject.TextHeight(\"x\"))\r\n"
                       "On Error Resume Next\r\n"
                       "PrinterObject.FontSize = 0\r\n Note = Note & \"|\" & Err.Number : Err.Clear\r\n"
                       "PrinterObject.Orientation = 3\r\n Note = Note & \"|\" & Err.Number : Err.Clear\r\n"
                       "PrinterObject.Copies = 0\r\n Note = Note & \"|\" & Err.Number : Err.Clear\r\n"
                       "PrinterObject.PaintPicture \"not a picture\", 0, 0\r\n Note = Note & \"|\" & Err.Number : Err.Clear\r\n"
                       "PrinterObject.EndDoc"),
        false));
    EXPECT_EQ(note(), QStringLiteral("2|True|5|5|5|13"));
    EXPECT_TRUE(PageText(pdf, 1).trimmed().isEmpty());
    EXPECT_EQ(PageText(pdf, 2).trimmed(), QStringLiteral("Overleaf"));
}

TEST_F(GameWindowPrintingTest, WithoutPrintersTheCollectionIsEmptyAndPrintingRaisesPrinterError)
{
    platform::FixedPrinterList none(QList<platform::PrinterDescription>{});
    scripting::GameWindowScriptHost& service = startHost();
    EXPECT_FALSE(service.ExecuteVBScript(
        QStringLiteral("Note = PrintersCollection.Count & \"|\" & PrinterObject.DeviceName & \"|\"\r\n"
                       "For Each p In PrintersCollection\r\n Note = Note & \"listed\"\r\nNext\r\n"
                       "On Error Resume Next\r\n"
                       "PrinterObject.Print \"x\"\r\n Note = Note & Err.Number & \"|\" : Err.Clear\r\n"
                       "w = PrinterObject.TextWidth(\"x\")\r\n Note = Note & Err.Number & \"|\" : Err.Clear\r\n"
                       "PrinterObject.NewPage\r\n Note = Note & Err.Number & \"|\" : Err.Clear\r\n"
                       "PrinterObject.EndDoc\r\n Note = Note & Err.Number & \"|\" : Err.Clear\r\n"
                       "Set p = PrintersCollection(0)\r\n Note = Note & Err.Number"),
        false));
    EXPECT_EQ(note(), QStringLiteral("0||482|482|482|0|9"));
    EXPECT_TRUE(boxes.shown().isEmpty());

    // Unhandled, the error reaches the author as the script error box, and the game goes on.
    EXPECT_TRUE(service.ExecuteVBScript(QStringLiteral("PrinterObject.Print \"Lantern\""), false));
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_TRUE(boxes.shown()[0].text.contains(QStringLiteral("Printer error"))) << boxes.shown()[0].text.toStdString();
    EXPECT_FALSE(service.ExecuteVBScript(QStringLiteral("Note = \"still running\""), false));
    EXPECT_EQ(note(), QStringLiteral("still running"));
}

TEST_F(GameWindowPrintingTest, AScriptDrawsBoxesCirclesAndPointsOnThePage)
{
    QTemporaryDir out;
    const QString pdf = out.filePath(QStringLiteral("drawn.pdf"));
    platform::FixedPrinterList printers({{"File printer", "PDF", "file", pdf}});
    scripting::GameWindowScriptHost& service = startHost();
    // A red box from 1 to 3 inches, a blue disc of half an inch around (5, 2) inches, a thick
    // green point at (2, 5) inches.
    EXPECT_FALSE(service.ExecuteVBScript(
        QStringLiteral("PrinterObject.ForeColor = RGB(255, 0, 0)\r\n"
                       "PrinterObject.Line 1440, 1440, 4320, 4320, , \"BF\"\r\n"
                       "PrinterObject.FillStyle = 0\r\n"
                       "PrinterObject.FillColor = RGB(0, 0, 255)\r\n"
                       "PrinterObject.Circle 7200, 2880, 720, RGB(0, 0, 255)\r\n"
                       "PrinterObject.DrawWidth = 20\r\n"
                       "PrinterObject.PSet 2880, 7200, RGB(0, 255, 0)\r\n"
                       "Note = PrinterObject.CurrentX & \",\" & PrinterObject.CurrentY & \",\" & PrinterObject.FillStyle & \",\" & "
                       "Hex(PrinterObject.FillColor) & \",\" & PrinterObject.DrawWidth\r\n"
                       "On Error Resume Next\r\n"
                       "PrinterObject.FillStyle = 9\r\n Note = Note & \"|\" & Err.Number : Err.Clear\r\n"
                       "PrinterObject.Line 0, 0, 10, 10, 0, \"X\"\r\n Note = Note & \"|\" & Err.Number : Err.Clear\r\n"
                       "PrinterObject.EndDoc"),
        false));
    EXPECT_TRUE(boxes.shown().isEmpty());
    EXPECT_EQ(note(), QStringLiteral("2880,7200,0,FF0000,20|380|5"));
    const QImage page = PagePicture(pdf);
    ASSERT_FALSE(page.isNull());
    // The printable area starts a margin in from the paper's corner; the probes allow for up to 40
    // points of margin.
    auto near = [](const QColor& a, const QColor& b) {
        return std::abs(a.red() - b.red()) < 40 && std::abs(a.green() - b.green()) < 40 && std::abs(a.blue() - b.blue()) < 40;
    };
    EXPECT_TRUE(near(page.pixelColor(160, 160), Qt::red)) << page.pixelColor(160, 160).name().toStdString();
    EXPECT_TRUE(near(page.pixelColor(380, 165), Qt::blue)) << page.pixelColor(380, 165).name().toStdString();
    EXPECT_TRUE(near(page.pixelColor(5, 5), Qt::white));
    EXPECT_TRUE(near(page.pixelColor(300, 300), Qt::white));
    bool green = false;
    for (int y = 360; y < 400 && !green; ++y)
        for (int x = 144; x < 184 && !green; ++x)
            green = near(page.pixelColor(x, y), Qt::green);
    EXPECT_TRUE(green);
}

TEST_F(GameWindowPrintingTest, ScaleModeSetsTheUnitsAndPaperSizeThePaper)
{
    QTemporaryDir out;
    const QString pdf = out.filePath(QStringLiteral("inches.pdf"));
    platform::FixedPrinterList printers({{"File printer", "PDF", "file", pdf}});
    scripting::GameWindowScriptHost& service = startHost();
    // A3 paper, and a red box from 1 to 3 inches given in inches.
    EXPECT_FALSE(service.ExecuteVBScript(
        QStringLiteral("Note = PrinterObject.ScaleMode & \",\" & (PrinterObject.PaperSize = 1 Or PrinterObject.PaperSize = 9)\r\n"
                       "PrinterObject.PaperSize = 8\r\n"
                       "twipsWide = PrinterObject.ScaleWidth\r\n"
                       "PrinterObject.ScaleMode = 5\r\n"
                       "Note = Note & \",\" & PrinterObject.PaperSize & \",\" & (Abs(PrinterObject.Width - 16838) < 5) & \",\" & "
                       "(Abs(PrinterObject.ScaleWidth * 1440 - twipsWide) < 1)\r\n"
                       "PrinterObject.ForeColor = RGB(255, 0, 0)\r\n"
                       "PrinterObject.Line 1, 1, 3, 3, , \"BF\"\r\n"
                       "Note = Note & \",\" & PrinterObject.CurrentX\r\n"
                       "PrinterObject.ScaleMode = 7\r\n"
                       "Note = Note & \",\" & Round(PrinterObject.CurrentX, 2)\r\n"
                       "On Error Resume Next\r\n"
                       "PrinterObject.ScaleMode = 0\r\n Note = Note & \"|\" & Err.Number : Err.Clear\r\n"
                       "PrinterObject.PaperSize = 999\r\n Note = Note & \"|\" & Err.Number : Err.Clear\r\n"
                       "PrinterObject.EndDoc"),
        false));
    EXPECT_TRUE(boxes.shown().isEmpty());
    // The printer's own paper is letter or A4; A3 is 297 mm (16838 twips) wide; 3 inches are 7.62 cm.
    EXPECT_EQ(note(), QStringLiteral("1,True,8,True,True,3,7.62|380|380"));
    const QImage page = PagePicture(pdf);
    ASSERT_FALSE(page.isNull());
    EXPECT_NEAR(page.width(), 842, 2);
    EXPECT_NEAR(page.height(), 1191, 2);
    const QColor inside = page.pixelColor(160, 160);
    EXPECT_TRUE(inside.red() > 200 && inside.green() < 60 && inside.blue() < 60) << inside.name().toStdString();
    EXPECT_EQ(page.pixelColor(300, 300), QColor(Qt::white));
}
