#pragma once
// The plans by which FrameDocument renumbers the working files of the open frame's hotspots:
// removing a hotspot, exchanging two numbers and moving one up or down the stacking order. A
// hotspot n owns "<n>a.dat" to "<n>d.dat" and every "<n>_<item>.drg" and "<n>_<item>.chn" of the
// working folder (names matched without regard to case; "11_Key.drg" belongs to 11, never to 1).
//
// Every change is one checked plan: all renames are worked out before the first one happens, a
// plan whose target name is held by a file that stays where it is is refused as a whole, and a
// step that fails undoes the steps before it, so the numbering is never left half-changed.
#include <QList>
#include <QMap>
#include <QString>

namespace frame_editor {

struct AreaRenumberPlan {
    struct Step {
        QString from; // names within the folder
        QString to;
    };
    // In order; a step's target is free when it runs. Files to be removed are first moved aside
    // under hidden names (listed in discarded) and deleted only once every rename has worked.
    QList<Step> steps;
    QStringList discarded;
    // Why the plan cannot run; empty when it can.
    QString refusal;
};

// The plan that gives hotspot k's files number moves[k] (numbers not in moves keep theirs) and
// removes the files of the numbers in removed.
AreaRenumberPlan PlanAreaRenumbering(const QString& folder, const QMap<int, int>& moves,
                                     const QList<int>& removed = {});

// Runs the plan. renamed: every rename happened (a failed step undoes the steps before it);
// problem: empty when all went well, else what failed (a refusal, the failed step and anything
// that could not be undone, or removed files that could not be deleted after the renames).
struct AreaRenumberOutcome {
    bool renamed = false;
    QString problem;
};
AreaRenumberOutcome RunAreaRenumberPlan(const QString& folder, const AreaRenumberPlan& plan);

// The number moves of the stacking commands for hotspot n of count hotspots.
QMap<int, int> SwapMoves(int a, int b);
QMap<int, int> ToFrontMoves(int n, int count);
QMap<int, int> ToBackMoves(int n);

} // namespace frame_editor
