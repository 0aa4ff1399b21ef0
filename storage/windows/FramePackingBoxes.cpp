/*
 * Runs project opening and frame merging, which collect their problems in lists, and shows those
 * lists as message boxes once the work has returned. Nothing is shown for an empty list.
 */
#include "storage/windows/FramePackingBoxes.h"

#include "platform/MessageBox.h"
#include "storage/ProjectOpening.h"

namespace storage {

// The kind decides only the icon and title; the text comes from the problem itself. There is no
// default case, so a new kind needs its own case here or it shows no box.
void ShowFramePackingProblems(const FramePackingProblems& problems)
{
    using Kind = FramePackingProblem::Kind;
    using platform::MessageIcon;
    for (const FramePackingProblem& problem : problems) {
        switch (problem.kind()) {
        case Kind::Failure:
            platform::ShowMessage(problem.words(), MessageIcon::Critical, QStringLiteral("Error"));
            break;
        case Kind::Warning:
            platform::ShowMessage(problem.words(), MessageIcon::Warning, QStringLiteral("Warning"));
            break;
        case Kind::DamagedRecords:
            platform::ShowMessage(problem.words(), MessageIcon::Warning, QStringLiteral("Damaged Frame Data"));
            break;
        case Kind::FoldersRemained:
            platform::ShowMessage(problem.words(), MessageIcon::Warning, QStringLiteral("Unable To Delete Folders"));
            break;
        }
    }
}

qint16 OpenProjectShowingPackingProblems(const QString& folder)
{
    platform::MessageRequests boxes;
    FramePackingProblems problems;
    const qint16 result = OpenProject(folder, platform::AskWithBox(), boxes, &problems);
    platform::ShowMessages(boxes);
    ShowFramePackingProblems(problems);
    return result;
}

void MergeFrameWithAssociatedFrames(const QString& frame)
{
    platform::MessageRequests problems;
    // The second argument selects the overload that collects problems, so this is not a recursive
    // call.
    MergeFrameWithAssociatedFrames(frame, problems);
    platform::ShowMessages(problems);
}

} // namespace storage
