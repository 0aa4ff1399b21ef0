#pragma once
// One box per kind of failure in one operation. A damaged or hostile file can name thousands of
// things the program refuses (unknown variables in a save, for instance); reporting each in its
// own modal box would bury the player. While a batch is open, reported names are gathered by
// kind, and closing the batch shows one box per kind naming the first ten and the count of the
// rest. Outside a batch a name is reported at once, as before.
#include <QString>
#include <QStringList>

#include <functional>

namespace platform {

// Shows the box of one kind: names is the list text (one quoted name, or NameListText of
// many), count the number of names it stands for.
using NameReportBox = std::function<void(const QString& names, qsizetype count)>;

class NameReportBatch {
public:
    // Opens a batch; a batch opened while another is open joins the outer one.
    NameReportBatch();
    // Shows what the batch gathered (see flush).
    ~NameReportBatch();
    NameReportBatch(const NameReportBatch&) = delete;
    NameReportBatch& operator=(const NameReportBatch&) = delete;

    // Shows one box per kind, in the order the kinds were first reported, and starts again
    // empty. Only the outermost batch shows anything.
    void flush();

private:
    bool outermost_ = false;
};

// Reports one refused name of a kind: at once (show with the quoted name and 1) outside a batch,
// else gathered; the show of a kind's first report is the one the batch calls.
void ReportName(const QString& kind, const QString& name, const NameReportBox& show);

// How many names a list text names before it counts the rest.
inline constexpr qsizetype NamesListed = 10;

// "'a', 'b' and 'c'" for a few names; for more than NamesListed, the first ten and
// "and 99990 more". firstNames holds at most NamesListed names of the total.
QString NameListText(const QStringList& firstNames, qsizetype total);

} // namespace platform
