#pragma once
// "PrinterObject" and "PrintersCollection", the printer objects offered to scripts, over the
// system's printers (platform/Printing.h).
//
// - PrinterObject, the default printer: DeviceName, DriverName, Port (read only); CurrentX,
//   CurrentY (twips), FontName, FontSize, FontBold, FontItalic, FontUnderline, Orientation (1
//   portrait, 2 landscape), Copies; Page, Width, Height (the paper) and ScaleWidth, ScaleHeight
//   (the printable area) in twips, read only; TextWidth(text), TextHeight(text);
//   Print(texts...), a line of texts in print zones; PaintPicture(picture, x, y[, width,
//   height]); Line(x1, y1, x2, y2[, colour[, "B" | "BF"]]), Circle(x, y, radius[, colour]) and
//   PSet(x, y[, colour]) with ForeColor, FillColor, FillStyle and DrawWidth; NewPage; EndDoc (sends the document); KillDoc (drops it). The document also goes
//   to the printer when the object goes.
// - PrintersCollection: Count, Item(index) from 0 (the default member; For Each), each printer
//   with DeviceName, DriverName and Port.
// Without a printer DeviceName, DriverName and Port are empty, the collection is empty, and
// every member that prints or measures raises 482 "Printer error".
#include "vbscript/Object.h"

namespace scripting::host {

vb::Object* MakePrinterObject();
vb::Object* MakePrintersCollection();

} // namespace scripting::host
