/*
 * Turns a map of hotspot number changes into an ordered list of file renames, then carries that
 * list out on the disk. PlanAreaRenumbering reads the folder without changing it and settles
 * clashes and ordering; RunAreaRenumberPlan performs the steps and, when one fails, walks back
 * over those already done. The three small functions at the end build the maps for the stacking
 * commands. The folder string is put directly before each name, so it must end with a separator.
 */
#include "frame_editor/AreaRenumbering.h"


#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSet>

#include <deque>

namespace frame_editor {

namespace {

// "<n>a.dat" … "<n>d.dat", "<n>_<item>.drg", "<n>_<item>.chn"; n without leading zeros.
const QRegularExpression& HotspotFileName()
{
    // Capture 1 is the hotspot number and capture 2 the rest of the name, so "11_Key.drg" splits
    // into 11 and "_Key.drg". The limit of nine digits keeps the later toInt within the range of
    // int.
    static const QRegularExpression pattern(QStringLiteral("^([1-9][0-9]{0,8})([a-d]\\.dat|_.+\\.(?:drg|chn))$"),
                                            QRegularExpression::CaseInsensitiveOption);
    return pattern;
}

QString Key(const QString& name)
{
    // The sets and hashes of a plan are keyed by this lower-cased form, so names that differ in
    // letter case alone count as one name.
    return name.toLower();
}

// A hidden name of the folder that is not taken yet (hidden files count as missing elsewhere).
QString AsideName(const QString& folder, const QString& kind, const QString& name, int& serial,
                  const QSet<QString>& used)
{
    for (;;) {
        // The serial rises on every try, also a rejected one, and is shared by the whole plan. The
        // used names are tested as well as the disk because the plan's earlier aside names don't
        // exist there yet.
        const QString candidate = QStringLiteral(".%1-%2-%3").arg(kind).arg(serial++).arg(name);
        if (!used.contains(Key(candidate)) && !QFileInfo::exists(folder + candidate))
            return candidate;
    }
}

QString Quoted(const QString& name)
{
    return QLatin1Char('"') + name + QLatin1Char('"');
}

} // namespace

AreaRenumberPlan PlanAreaRenumbering(const QString& folder, const QMap<int, int>& moves, const QList<int>& removed)
{
    AreaRenumberPlan plan;
    // Folders and other entries are never renamed, but their names are in the way all the same.
    const QFileInfoList entries
        = QDir(folder).entryInfoList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot, QDir::Name);

    struct Move {
        QString from;
        QString to;
    };
    std::vector<Move> renames;
    QStringList discardedNames;
    QSet<QString> leaving;               // keys of the files that give up their names
    QHash<QString, QStringList> present; // key -> names on disk with that key
    const QSet<int> removedSet(removed.begin(), removed.end());
    for (const QFileInfo& entry : entries) {
        const QString name = entry.fileName();
        // Recorded before the filter below, so a folder named "3a.dat" still blocks a rename to
        // that name.
        present[Key(name)].append(name);
        const QRegularExpressionMatch match = HotspotFileName().match(name);
        if (!entry.isFile() || !match.hasMatch())
            continue;
        const int number = match.captured(1).toInt();
        if (removedSet.contains(number)) {
            discardedNames.append(name);
            leaving.insert(Key(name));
            continue;
        }
        const auto target = moves.constFind(number);
        // A file that keeps its number is not entered in leaving, so it still blocks another file
        // that wants its name.
        if (target == moves.constEnd() || *target == number)
            continue;
        // The file name pattern accepts numbers from 1 up, so a file renamed to 0 or less would no
        // longer be found as a hotspot's file.
        if (*target < 1) {
            plan.refusal = QStringLiteral("The hotspot number %1 cannot become number %2.").arg(number).arg(*target);
            return plan;
        }
        // The part after the number keeps its spelling: with 5 moving to 2, "5_Key.DRG" becomes
        // "2_Key.DRG".
        renames.push_back({name, QString::number(*target) + match.captured(2)});
        leaving.insert(Key(name));
    }

    // Every target must be free once the plan's own files have left it, and no two files may
    // take one name.
    QHash<QString, size_t> byTarget;
    QHash<QString, size_t> bySource;
    for (size_t i = 0; i < renames.size(); ++i) {
        const QString target = Key(renames[i].to);
        // Moving both 1 and 2 to 3 ends here, since "1a.dat" and "2a.dat" each ask for "3a.dat".
        // Past this test a target has a single taker, which the ordering below relies on.
        if (byTarget.contains(target)) {
            plan.refusal = QStringLiteral("Both %1 and %2 would be renamed to %3.")
                               .arg(Quoted(renames[byTarget[target]].from), Quoted(renames[i].from), Quoted(renames[i].to));
            return plan;
        }
        byTarget.insert(target, i);
        bySource.insert(Key(renames[i].from), i);
        for (const QString& holder : present.value(target)) {
            if (!leaving.contains(Key(holder))) {
                plan.refusal = QStringLiteral("The file %1 is in the way: %2 cannot take its name.")
                                   .arg(Quoted(holder), Quoted(renames[i].from));
                return plan;
            }
        }
    }

    // Removed files step aside first, so that their names are free and they can come back.
    QSet<QString> used;
    int serial = 0;
    for (const QString& name : discardedNames) {
        const QString aside = AsideName(folder, QStringLiteral("removed"), name, serial, used);
        used.insert(Key(aside));
        plan.steps.append({name, aside});
        plan.discarded.append(aside);
    }

    // A rename runs once its target is no longer the name of a file still waiting; a cycle of
    // waiting files is broken by moving one of them aside.
    std::vector<bool> done(renames.size(), false);
    std::deque<size_t> ready;
    for (size_t i = 0; i < renames.size(); ++i)
        if (!bySource.contains(Key(renames[i].to)))
            ready.push_back(i);
    size_t remaining = renames.size();
    size_t next = 0;
    while (remaining > 0) {
        if (ready.empty()) {
            // With nothing ready, the waiting files form closed cycles. Exchanging 1 and 2 moves
            // "1a.dat" to an aside name, then "2a.dat" to "1a.dat", then the aside name to
            // "2a.dat".
            while (done[next])
                ++next;
            Move& blocked = renames[next];
            const QString aside = AsideName(folder, QStringLiteral("renumbered"), blocked.from, serial, used);
            used.insert(Key(aside));
            plan.steps.append({blocked.from, aside});
            const QString freed = Key(blocked.from);
            bySource.remove(freed);
            // The blocked file isn't queued here, because its own target is still held; it becomes
            // ready once the rest of its cycle has moved.
            blocked.from = aside;
            if (const auto waiting = byTarget.constFind(freed); waiting != byTarget.constEnd() && !done[*waiting])
                ready.push_back(*waiting);
            continue;
        }
        const size_t i = ready.front();
        ready.pop_front();
        if (done[i])
            continue;
        plan.steps.append({renames[i].from, renames[i].to});
        done[i] = true;
        --remaining;
        // The name just given up can release at most one waiting file, the one that byTarget lists
        // for it.
        const QString freed = Key(renames[i].from);
        bySource.remove(freed);
        if (const auto waiting = byTarget.constFind(freed); waiting != byTarget.constEnd() && !done[*waiting])
            ready.push_back(*waiting);
    }
    return plan;
}

AreaRenumberOutcome RunAreaRenumberPlan(const QString& folder, const AreaRenumberPlan& plan)
{
    if (!plan.refusal.isEmpty())
        return {false, plan.refusal};
    for (qsizetype i = 0; i < plan.steps.size(); ++i) {
        const AreaRenumberPlan::Step& step = plan.steps[i];
        QFile file(folder + step.from);
        // The target is tested again because the folder may have changed since the plan was made.
        if (QFileInfo::exists(folder + step.to) || !file.rename(folder + step.to)) {
            QString failure = QStringLiteral("Unable to rename %1 to %2").arg(Quoted(step.from), Quoted(step.to));
            failure += QFileInfo::exists(folder + step.to) ? QStringLiteral(": the name is taken.")
                                                           : QStringLiteral(": ") + file.errorString() + QLatin1Char('.');
            QStringList stuck;
            // Undone from the last completed step backwards, because the old name of an earlier
            // step may now be held by the target of a later one. Step i itself failed, so the loop
            // starts below it.
            for (qsizetype j = i; j-- > 0;) {
                const AreaRenumberPlan::Step& back = plan.steps[j];
                if (!QFile::rename(folder + back.to, folder + back.from))
                    stuck.append(Quoted(back.to) + QStringLiteral(" (was ") + Quoted(back.from) + QLatin1Char(')'));
            }
            if (stuck.isEmpty())
                failure += QStringLiteral(" Nothing was changed.");
            else
                failure += QStringLiteral(" These files could not be given back their names: ") + stuck.join(QStringLiteral(", "))
                           + QLatin1Char('.');
            return {false, failure};
        }
    }
    // Deletion comes last since it can't be undone. A file that can't be deleted doesn't spoil the
    // numbering, so renamed stays true and the leftover aside name is reported.
    QStringList kept;
    for (const QString& name : plan.discarded)
        if (!QFile::remove(folder + name))
            kept.append(Quoted(name));
    if (!kept.isEmpty())
        return {true, QStringLiteral("The hotspot was renumbered, but these removed files could not be deleted: ")
                          + kept.join(QStringLiteral(", ")) + QLatin1Char('.')};
    return {true, {}};
}

QMap<int, int> SwapMoves(int a, int b)
{
    // With a equal to b the map holds one entry that sends the number to itself, which the planner
    // skips.
    return {{a, b}, {b, a}};
}

// Hotspot n takes the top number and those above it move down by one: 2 of 5 gives 2 to 5, 3 to 2,
// 4 to 3 and 5 to 4. The map is empty when n is below 1 or not below count.
QMap<int, int> ToFrontMoves(int n, int count)
{
    QMap<int, int> moves;
    if (n < 1 || n >= count)
        return moves;
    moves.insert(n, count);
    for (int i = n + 1; i <= count; ++i)
        moves.insert(i, i - 1);
    return moves;
}

// Hotspot n becomes 1 and those below it move up by one: 4 gives 4 to 1, 1 to 2, 2 to 3 and 3 to
// 4. The count isn't known here, so the caller must check n against it.
QMap<int, int> ToBackMoves(int n)
{
    QMap<int, int> moves;
    if (n <= 1)
        return moves;
    moves.insert(n, 1);
    for (int i = 1; i < n; ++i)
        moves.insert(i, i + 1);
    return moves;
}

} // namespace frame_editor
