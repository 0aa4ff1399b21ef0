#pragma once
// A long job that its window shows as a list of steps: each row has a caption and a tick that the
// job changes as it goes, a listener hears of every change, and the window's Abort button asks the
// job to stop at its next check point. The jobs have no windows; their window also installs what
// shows the mouse pointer the job asks for (the screen pointer of the window library), and a job
// without one shows nothing.
#include <QString>

#include <functional>

namespace platform {

enum class JobPointer { Default, Hourglass };
using JobPointerSetter = std::function<void(JobPointer)>;

class StepJob {
public:
    virtual ~StepJob() = default;

    virtual int rowCount() const = 0;
    virtual QString rowCaption(int row) const = 0;
    virtual bool rowChecked(int row) const = 0;
    // Called whenever a row's caption or tick changes.
    virtual void setRowListener(std::function<void(int row)> listener) = 0;
    // The Abort button and the window's close button: the job stops at its next check point.
    virtual void abort() = 0;
};

} // namespace platform
