/*
 * Gathers refused names by kind in one state shared by the whole process, so that many reports end
 * in few message boxes. The outermost batch sets the list that receives the boxes, inner ones only
 * raise the depth, and ReportName reads that depth to choose between a box at once and gathering.
 * Nothing locks the state, so batches and reports belong on one thread.
 */
#include "platform/NameReportBatch.h"

#include <QList>

#include <algorithm>
#include <utility>

namespace platform {
namespace {

struct GatheredKind {
    QString kind;
    QStringList firstNames;
    qsizetype total = 0;
    NameReportBox box;
};

struct BatchState {
    int depth = 0;
    MessageRequests* problems = nullptr; // the outermost batch's list
    QList<GatheredKind> kinds;
};

BatchState& State()
{
    static BatchState state;
    return state;
}

QString Quoted(const QString& name)
{
    return u'\'' + name + u'\'';
}

} // namespace

NameReportBatch::NameReportBatch(MessageRequests& problems)
{
    outermost_ = State().depth == 0;
    if (outermost_)
        State().problems = &problems;
    ++State().depth;
}

NameReportBatch::~NameReportBatch()
{
    // The boxes must be added before the list pointer is cleared, since flush writes through it.
    flush();
    --State().depth;
    if (outermost_)
        State().problems = nullptr;
}

void NameReportBatch::flush()
{
    if (!outermost_)
        return;
    // The kinds are moved out first, so the shared state is already empty while the box functions
    // run.
    const QList<GatheredKind> kinds = std::exchange(State().kinds, {});
    for (const GatheredKind& gathered : kinds) {
        if (!gathered.box)
            continue;
        State().problems->append(gathered.box(gathered.total == 1 ? Quoted(gathered.firstNames.value(0))
                                                                  : NameListText(gathered.firstNames, gathered.total),
                                              gathered.total));
    }
}

void ReportName(const QString& kind, const QString& name, const NameReportBox& box, MessageRequests& problems)
{
    BatchState& state = State();
    if (state.depth == 0) {
        if (box)
            problems.append(box(Quoted(name), 1));
        return;
    }
    auto found = std::find_if(state.kinds.begin(), state.kinds.end(),
                              [&](const GatheredKind& gathered) { return gathered.kind == kind; });
    if (found == state.kinds.end()) {
        state.kinds.append(GatheredKind{kind, {}, 0, box});
        found = state.kinds.end() - 1;
    }
    // Storing stops at ten names while the total goes on rising: 12 reports keep ten names and end
    // in "and 2 more". A repeated name counts again.
    if (found->firstNames.size() < NamesListed)
        found->firstNames.append(name);
    ++found->total;
}

QString NameListText(const QStringList& firstNames, qsizetype total)
{
    QStringList quoted;
    for (const QString& name : firstNames.mid(0, NamesListed))
        quoted.append(Quoted(name));
    const qsizetype rest = total - quoted.size();
    // arg() applies to the last literal alone, so a name that contains "%1" stays as it is.
    if (rest > 0)
        return quoted.join(QStringLiteral(", ")) + QStringLiteral(" and %1 more").arg(rest);
    if (quoted.size() <= 1)
        return quoted.value(0);
    const QString last = quoted.takeLast();
    return quoted.join(QStringLiteral(", ")) + QStringLiteral(" and ") + last;
}

} // namespace platform
