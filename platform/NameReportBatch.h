#pragma once
// One box per kind of failure in one operation. A damaged or hostile file can name thousands of
// things the program refuses (unknown variables in a save, for instance); reporting each in its
// own modal box would bury the player. While a batch is open, reported names are gathered by
// kind, and closing the batch adds one box per kind naming the first ten and the count of the
// rest to the batch's list, for its window to show. Outside a batch a name's box is added to the
// reporter's list at once.
#include "platform/MessageBox.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace platform {

// The box of one kind: names is the list text (one quoted name, or NameListText of many), count
// the number of names it stands for.
using NameReportBox = std::function<MessageRequest(const QString& names, qsizetype count)>;

class NameReportBatch {
public:
    // Opens a batch whose boxes are added to problems (which must outlive it); a batch opened
    // while another is open joins the outer one, and the outer one's list receives the boxes.
    explicit NameReportBatch(MessageRequests& problems);
    // Adds what the batch gathered (see flush).
    ~NameReportBatch();
    NameReportBatch(const NameReportBatch&) = delete;
    NameReportBatch& operator=(const NameReportBatch&) = delete;

    // Adds one box per kind to the outermost batch's list, in the order the kinds were first
    // reported, and starts again empty. Only the outermost batch adds anything.
    void flush();

private:
    bool outermost_ = false;
};

// Reports one refused name of a kind: outside a batch its box (box with the quoted name and 1) is
// added to problems at once; inside one the name is gathered, and the batch adds the box of the
// kind's first report to its own list.
void ReportName(const QString& kind, const QString& name, const NameReportBox& box, MessageRequests& problems);

// How many names a list text names before it counts the rest.
inline constexpr qsizetype NamesListed = 10;

// "'a', 'b' and 'c'" for a few names; for more than NamesListed, the first ten and
// "and 99990 more". firstNames holds at most NamesListed names of the total.
QString NameListText(const QStringList& firstNames, qsizetype total);

} // namespace platform
