#pragma once
// Opening a project folder in the editor: checks which editor version made it, converts older
// projects, checks the signature, repairs the folder skeleton, stamps the current version and
// remembers the folder as the last project of this editor version.
#include "platform/MessageBox.h"
#include "storage/FramePacking.h"

#include <QString>
#include <functional>

namespace storage {

enum : qint16 { ProjectOpened = 1, ProjectRefused = 2 };

// The steps of opening that the editor's windows provide. A step that is not set is left out.
struct ProjectOpeningSteps {
    std::function<void()> showPleaseWait;          // the main menu window's please-wait panel (merging
    std::function<void()> hidePleaseWait;          // frames covers the menu with it too)
    std::function<void()> removeOrphanEffectFiles; // the frame editor's effect-file clean-up
};
ProjectOpeningSteps& OpeningSteps();

// 1 when the project is open, 2 when a check or the author refused it. The project paths and the
// loaded project settings change only when the result is 1; a refusal leaves those of the
// project that was open before. A project whose own subfolder (Temp, Frames, FramesData,
// Thumbnails, Icons, Areas, Config, ...) leads outside it through a link is refused with a box
// naming the folder. An opened project's folder confines the whole-file writes from then on
// (platform::ConfineWritesTo). The OK/Cancel questions about an older, newer or disc-made project
// and its conversion are asked through ask while opening, and so is the box of a settings file that
// could not be read whole (its answer is not needed); the other boxes that need no answer (a refusal,
// a failed MIDI move or version stamp) are added to problems in the order met, for the calling
// window to show once opening is over, before the problems of packing an older project's frames,
// which are added to packingProblems (left out when null).
qint16 OpenProject(const QString& folder, const platform::AskQuestion& ask, platform::MessageRequests& problems,
                   FramePackingProblems* packingProblems = nullptr);

// 6 when folder/Config/General exists, else 7 (also for a folder that can't be read).
qint16 IsValidProjectFolder(const QString& folder);

// Moves the Frames folder's MIDI files into the Areas folder; a file whose name the Areas folder
// already holds stays where it is. The first failure ends the moving; its box "Error moving MIDI
// files." is added to problems.
void MoveMidiFilesToAreas(platform::MessageRequests& problems);

} // namespace storage
