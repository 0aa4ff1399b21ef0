/*
 * Prints one document at a time, turning positions in twips into device dots by the printer's
 * resolution. job() picks the printer and applies the page settings; painting() starts the real
 * print job at the first drawing, so measuring text or asking for the page size begins nothing.
 * Print, the shapes and NewPage move a shared current position. EndDoc and KillDoc drop the job
 * and set position and page number back, so the next document chooses its printer anew.
 */
#include "platform/Printing.h"
#include "platform/InstalledService.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>

#include <algorithm>
#include <cmath>

namespace platform {
namespace {

class SystemPrinters : public PrinterList {
public:
    QList<PrinterDescription> printers() override
    {
        QList<PrinterDescription> list;
        // The empty last field is the output file, which makes a job on this printer go to its
        // queue and not to a PDF.
        for (const QPrinterInfo& info : QPrinterInfo::availablePrinters())
            list.append(PrinterDescription{info.printerName(), info.makeAndModel(), info.location(), QString()});
        return list;
    }
    QString defaultPrinter() override { return QPrinterInfo::defaultPrinterName(); }
};

platform::InstalledService<PrinterList, SystemPrinters> installedList;

constexpr double TwipsPerPoint = 20;
constexpr double TwipsPerInch = 1440;

} // namespace

PrinterList& Printers()
{
    return installedList.get();
}

void SetPrinterList(PrinterList* list)
{
    installedList.install(list);
}

std::optional<PrinterDescription> DefaultPrinter()
{
    PrinterList& list = Printers();
    const QList<PrinterDescription> printers = list.printers();
    if (printers.isEmpty())
        return std::nullopt;
    const QString name = list.defaultPrinter();
    for (const PrinterDescription& printer : printers)
        if (printer.deviceName == name)
            return printer;
    // Also reached when the default printer's name matches no entry in the list.
    return printers.first();
}

struct PrintDocument::Job {
    explicit Job(const PrinterDescription& description)
        : printer(QPrinter::HighResolution)
    {
        if (description.outputFile.isEmpty()) {
            printer.setPrinterName(description.deviceName);
        } else {
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(description.outputFile);
        }
    }
    // Device units for one twip.
    double scale() const { return printer.resolution() / TwipsPerInch; }
    // Begins the painter on first use, which starts the print job. Page settings must be in place
    // by then, so callers get the Job through job() first.
    QPainter& painting()
    {
        if (!painter.isActive() && !painter.begin(&printer))
            throw PrintFailed();
        return painter;
    }
    // Declared before the painter so that it is destroyed after it: the painter needs its device
    // until it has ended.
    QPrinter printer;
    QPainter painter;
};

PrintDocument::PrintDocument() = default;

PrintDocument::~PrintDocument()
{
    if (job_ && job_->painter.isActive())
        job_->painter.end();
}

PrintDocument::Job& PrintDocument::job()
{
    // The default printer is looked up only when there is no job, so a change of default does not
    // move a document already under way.
    if (!job_) {
        const std::optional<PrinterDescription> printer = DefaultPrinter();
        if (!printer)
            throw PrintFailed();
        job_ = std::make_unique<Job>(*printer);
    }
    // Until drawing begins, each call applies the settings again, so changes made after measuring
    // still count. Once the painter is active they are fixed for the document.
    if (!job_->painter.isActive()) {
        job_->printer.setPageOrientation(orientation == 2 ? QPageLayout::Landscape : QPageLayout::Portrait);
        job_->printer.setCopyCount(std::max(1, copies));
        if (paper)
            job_->printer.setPageSize(QPageSize(*paper));
    }
    return *job_;
}

int PrintDocument::Page() const
{
    return page_;
}

QSizeF PrintDocument::PageSize()
{
    // Checked first because job() throws without a printer, while a size query answers with an
    // empty size.
    if (!DefaultPrinter())
        return QSizeF();
    // Points times 20 gives twips: a Letter page of 612 by 792 points is 12240 by 15840.
    return QSizeF(job().printer.pageLayout().fullRectPoints().size()) * TwipsPerPoint;
}

QPageSize::PageSizeId PrintDocument::Paper()
{
    return job().printer.pageLayout().pageSize().id();
}

int PrintDocument::Resolution()
{
    return job().printer.resolution();
}

QSizeF PrintDocument::PrintableSize()
{
    if (!DefaultPrinter())
        return QSizeF();
    return QSizeF(job().printer.pageLayout().paintRectPoints().size()) * TwipsPerPoint;
}

namespace {

QFont DocumentFont(const QString& name, double size, bool bold, bool italic, bool underline)
{
    QFont font(name);
    // Qt accepts only point sizes above 0, so zero or less becomes 10.
    font.setPointSizeF(size > 0 ? size : 10);
    font.setBold(bold);
    font.setItalic(italic);
    font.setUnderline(underline);
    return font;
}

} // namespace

double PrintDocument::TextWidth(const QString& text)
{
    Job& j = job();
    const QFontMetricsF metrics(DocumentFont(fontName, fontSize, fontBold, fontItalic, fontUnderline), &j.printer);
    // The metrics are in printer dots. At 1200 dots per inch the scale is 1200 / 1440, so 600 dots
    // come back as 720 twips.
    return metrics.horizontalAdvance(text) / j.scale();
}

double PrintDocument::TextHeight(const QString& text)
{
    Job& j = job();
    const QFontMetricsF metrics(DocumentFont(fontName, fontSize, fontBold, fontItalic, fontUnderline), &j.printer);
    // One line more than there are line feeds: "a\nb" is two lines high, and an empty text still
    // one.
    const qsizetype lines = std::max<qsizetype>(1, text.count(u'\n') + 1);
    return metrics.lineSpacing() * double(lines) / j.scale();
}

void PrintDocument::Print(const QStringList& texts)
{
    Job& j = job();
    QPainter& painter = j.painting();
    const QFont font = DocumentFont(fontName, fontSize, fontBold, fontItalic, fontUnderline);
    painter.setFont(font);
    const QFontMetricsF metrics(font, &j.printer);
    const double scale = j.scale();
    const double lineHeight = metrics.lineSpacing() / scale;
    const double zone = 14 * metrics.horizontalAdvance(u'0') / scale;
    const double bottom = PrintableSize().height();

    auto lineFits = [&] {
        // At the top of a page the line is drawn even if it is taller than the page; without that
        // test such a line would first leave a blank page.
        if (currentY > 0 && currentY + lineHeight > bottom)
            NewPage();
    };
    auto endLine = [&] {
        currentX = 0;
        currentY += lineHeight;
    };
    lineFits();
    for (qsizetype i = 0; i < texts.size(); ++i) {
        // Moves to the next zone strictly to the right: with zones of 1400 twips, 1500 goes to
        // 2800, and so does exactly 1400.
        if (i > 0)
            currentX = (std::floor(currentX / zone) + 1) * zone;
        QString text = texts[i];
        // Leaves the line feed as the only break, so a CR LF pair ends one line.
        text.remove(u'\r');
        const QStringList lines = text.split(u'\n');
        for (qsizetype n = 0; n < lines.size(); ++n) {
            if (n > 0) {
                endLine();
                lineFits();
            }
            // drawText places the baseline, so the ascent is added to make currentY the top of the
            // line.
            painter.drawText(QPointF(currentX * scale, currentY * scale + metrics.ascent()), lines[n]);
            currentX += metrics.horizontalAdvance(lines[n]) / scale;
        }
    }
    endLine();
}

void PrintDocument::PaintPicture(const QImage& picture, const QRectF& twips)
{
    Job& j = job();
    const double scale = j.scale();
    QRectF target(twips.topLeft() * scale, twips.size() * scale);
    // Without a positive width and height the picture keeps its own size at 96 pixels per inch:
    // 192 pixels at 1200 dots per inch become 2400 dots, or two inches.
    if (twips.width() <= 0 || twips.height() <= 0)
        target.setSize(QSizeF(picture.size()) * (j.printer.resolution() / 96.0));
    j.painting().drawImage(target, picture);
}

namespace {

QBrush PrintFill(int fillStyle, const QColor& colour)
{
    static const Qt::BrushStyle styles[] = {Qt::SolidPattern, Qt::NoBrush,      Qt::HorPattern,  Qt::VerPattern,
                                            Qt::BDiagPattern, Qt::FDiagPattern, Qt::CrossPattern, Qt::DiagCrossPattern};
    // The range test guards the table index; a style outside 0 to 7 leaves the shape unfilled.
    return fillStyle >= 0 && fillStyle <= 7 ? QBrush(colour, styles[fillStyle]) : QBrush(Qt::NoBrush);
}

} // namespace

void PrintDocument::Line(const QPointF& from, const QPointF& to, const QColor& colour, int box)
{
    Job& j = job();
    const double scale = j.scale();
    QPainter& painter = j.painting();
    const QColor used = colour.isValid() ? colour : foreColor;
    // The pen width goes from 96ths of an inch to dots: a drawWidth of 2 at 1200 dots per inch is
    // 25 dots. Widths below 1 count as 1.
    painter.setPen(QPen(used, std::max(1, drawWidth) * j.printer.resolution() / 96.0));
    if (box == 0) {
        painter.setBrush(Qt::NoBrush);
        painter.drawLine(from * scale, to * scale);
    } else {
        painter.setBrush(box == 2 ? QBrush(used) : PrintFill(fillStyle, fillColor));
        // normalized() lets the two points be any opposite corners.
        painter.drawRect(QRectF(from * scale, to * scale).normalized());
    }
    currentX = to.x();
    currentY = to.y();
}

void PrintDocument::Circle(const QPointF& centre, double radius, const QColor& colour)
{
    Job& j = job();
    const double scale = j.scale();
    QPainter& painter = j.painting();
    painter.setPen(QPen(colour.isValid() ? colour : foreColor, std::max(1, drawWidth) * j.printer.resolution() / 96.0));
    painter.setBrush(PrintFill(fillStyle, fillColor));
    painter.drawEllipse(centre * scale, radius * scale, radius * scale);
    currentX = centre.x();
    currentY = centre.y();
}

void PrintDocument::PSet(const QPointF& at, const QColor& colour)
{
    Job& j = job();
    const double scale = j.scale();
    QPainter& painter = j.painting();
    const double size = std::max(1, drawWidth) * j.printer.resolution() / 96.0;
    // The point is a filled square centred on the position, as wide as a line of the same
    // drawWidth.
    painter.fillRect(QRectF(at * scale - QPointF(size / 2, size / 2), QSizeF(size, size)),
                     colour.isValid() ? colour : foreColor);
    currentX = at.x();
    currentY = at.y();
}

void PrintDocument::NewPage()
{
    Job& j = job();
    // A page can only be added to a running job. Called before any drawing, this begins the
    // document and leaves its first page blank.
    j.painting();
    if (!j.printer.newPage())
        throw PrintFailed();
    ++page_;
    currentX = 0;
    currentY = 0;
}

void PrintDocument::EndDoc()
{
    if (job_ && job_->painter.isActive()) {
        // The result is kept while the job and position are reset, so the object is ready for a
        // new document even when PrintFailed is thrown.
        const bool sent = job_->painter.end();
        job_.reset();
        page_ = 1;
        currentX = currentY = 0;
        if (!sent)
            throw PrintFailed();
        return;
    }
    job_.reset();
    page_ = 1;
    currentX = currentY = 0;
}

void PrintDocument::KillDoc()
{
    if (job_ && job_->painter.isActive()) {
        // Must come before end(), which would otherwise finish the job and send its pages.
        job_->printer.abort();
        job_->painter.end();
    }
    job_.reset();
    page_ = 1;
    currentX = currentY = 0;
}

} // namespace platform
