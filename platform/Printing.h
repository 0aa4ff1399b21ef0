#pragma once
// The system's printers and a print job on one of them, over Qt Print Support (CUPS on Linux).
// Tests install their own printer list, usually a printer that writes its pages to a PDF file,
// so that a job can be printed for real and read back without a print server.
#include <QColor>
#include <QImage>
#include <QList>
#include <QPageSize>
#include <QRectF>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

namespace platform {

struct PrinterDescription {
    QString deviceName;
    QString driverName;
    QString port;
    // Not empty: the printer writes each job to this file as PDF in place of a print queue.
    QString outputFile;
};

class PrinterList {
public:
    virtual ~PrinterList() = default;
    virtual QList<PrinterDescription> printers() = 0;
    // The name of the default printer; empty when there is none.
    virtual QString defaultPrinter() = 0;
};

// The list in use: the system's (QPrinterInfo) unless another is installed.
PrinterList& Printers();
// Installs a list (the caller keeps ownership); nullptr goes back to the system's.
void SetPrinterList(PrinterList* list);

// The default printer; the first printer when none is marked default; nothing without printers.
std::optional<PrinterDescription> DefaultPrinter();

// For tests: a fixed list that stays installed while it lives.
class FixedPrinterList : public PrinterList {
public:
    explicit FixedPrinterList(QList<PrinterDescription> list) : list_(std::move(list)) { SetPrinterList(this); }
    ~FixedPrinterList() override { SetPrinterList(nullptr); }
    QList<PrinterDescription> printers() override { return list_; }
    QString defaultPrinter() override { return list_.isEmpty() ? QString() : list_.first().deviceName; }

private:
    QList<PrinterDescription> list_;
};

class PrintFailed : public std::exception {
public:
    const char* what() const noexcept override { return "printer error"; }
};

// One document on the default printer, begun by the first thing drawn and sent by EndDoc (or when
// the object goes). Positions and sizes are in twips from the printable area's top left corner;
// fonts in points. Every drawing call throws PrintFailed when there is no printer or the job
// cannot begin.
class PrintDocument {
public:
    PrintDocument();
    ~PrintDocument();
    PrintDocument(const PrintDocument&) = delete;
    PrintDocument& operator=(const PrintDocument&) = delete;

    // Draws the texts at the current position, each from the next print zone (14 widths of "0"),
    // then moves to the start of the next line.
    void Print(const QStringList& texts);
    void PaintPicture(const QImage& picture, const QRectF& twips);
    // Lines, boxes, circles and points in the fore colour, DrawWidth pixels wide (at 96 per inch);
    // boxes and circles are filled by FillStyle (0 solid, 1 transparent, 2 to 7 hatched) in the
    // fill colour. box: 0 a line, 1 a frame, 2 a box filled with the line's colour. Each leaves
    // the current position at its end (the centre for a circle).
    void Line(const QPointF& from, const QPointF& to, const QColor& colour, int box);
    void Circle(const QPointF& centre, double radius, const QColor& colour);
    void PSet(const QPointF& at, const QColor& colour);
    void NewPage();
    // Sends the document; nothing happens when nothing was drawn.
    void EndDoc();
    // Drops the document unprinted.
    void KillDoc();

    double currentX = 0;
    double currentY = 0;
    QString fontName = QStringLiteral("Arial");
    double fontSize = 10;
    bool fontBold = false;
    bool fontItalic = false;
    bool fontUnderline = false;
    QColor foreColor = Qt::black;
    QColor fillColor = Qt::black;
    int fillStyle = 1;
    int drawWidth = 1;
    // 1 portrait, 2 landscape; read when a document begins.
    int orientation = 1;
    int copies = 1;
    // The paper; none: the printer's own. Read when a document begins.
    std::optional<QPageSize::PageSizeId> paper;

    // The page number of the document being drawn (1 before anything is drawn).
    int Page() const;
    // The page in twips, and the printable area; 0 without a printer.
    QSizeF PageSize();
    QSizeF PrintableSize();
    // The paper the document prints on; the printer's dots per inch.
    QPageSize::PageSizeId Paper();
    int Resolution();
    double TextWidth(const QString& text);
    double TextHeight(const QString& text);

private:
    struct Job;
    Job& job();
    std::unique_ptr<Job> job_;
    int page_ = 1;
};

} // namespace platform
