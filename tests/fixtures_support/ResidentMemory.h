#pragma once
// The test program's own resident memory, read from /proc/self/status, for tests that bound
// what a step costs in memory (never in time). PeakResidentGrowth resets the peak where the
// kernel lets it (/proc/self/clear_refs), so the peak it reads is the step's.
#include <QByteArray>
#include <QFile>

namespace fixtures {

// A line of /proc/self/status in kibibytes ("VmRSS", "VmHWM"); 0 when it cannot be read.
inline qint64 ProcessStatusKiB(const QByteArray& key)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(key + ':'))
            return line.mid(key.size() + 1).trimmed().split(' ').value(0).toLongLong();
    return 0;
}

class PeakResidentGrowth {
public:
    PeakResidentGrowth()
    {
        QFile reset(QStringLiteral("/proc/self/clear_refs"));
        const bool wasReset = reset.open(QIODevice::WriteOnly | QIODevice::Unbuffered) && reset.write("5") == 1;
        reset.close();
        // Without a reset the peak so far is the base: a step's growth still shows above it.
        base_ = ProcessStatusKiB(wasReset ? "VmRSS" : "VmHWM");
    }
    // How far the peak has risen above the memory resident at the start, in kibibytes.
    qint64 kibibytes() const { return ProcessStatusKiB("VmHWM") - base_; }

private:
    qint64 base_ = 0;
};

} // namespace fixtures
