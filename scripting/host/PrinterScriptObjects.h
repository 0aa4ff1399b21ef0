#pragma once
// "PrinterObject" and "PrintersCollection", the printer objects offered to scripts, over the
// system's printers (platform/Printing.h).
//
// - PrinterObject, the default printer: DeviceName, DriverName, Port (read only); ScaleMode (1
//   twips, the default, 2 points, 3 the printer's dots, 4 characters of 120 by 240 twips, 5
//   inches, 6 millimetres, 7 centimetres), the unit of every position and size below but Width
//   and Height; CurrentX, CurrentY, FontName, FontSize, FontBold, FontItalic, FontUnderline,
//   Orientation (1 portrait, 2 landscape), Copies, PaperSize (the system's paper numbers: 1
//   letter, 5 legal, 8 A3, 9 A4, 11 A5 ...; 256 for a paper the list lacks; orientation and
//   paper take effect when the document begins); Page, Width, Height (the paper, in twips) and
//   ScaleWidth, ScaleHeight (the printable area), read only; TextWidth(text), TextHeight(text);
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
