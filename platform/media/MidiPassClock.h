#pragma once
// Where a pass through a MIDI file ends, counted in rendered frames: a pass lasts as long as its
// file at the rate it plays, from where it started in the file. The synthesizer renders in steps
// of StepFrames, so a pass ends between two of them, the one nearest to the frame where the
// file's length falls; the rounding is carried into the next pass, so that it never adds up.
#include "platform/MidiSequence.h"

#include <QtGlobal>

#include <algorithm>

namespace platform::media {

class MidiPassClock {
public:
    // The frames a synthesizer renders in one step, and the rate they are rendered at.
    static constexpr int StepFrames = 64;
    static constexpr int SampleRate = 44100;
    // A pass through the file lasts at least this long before it plays again: a file of no length
    // played in a loop then costs a reading every 100 ms, not every block.
    static constexpr qint64 MinimumPassFrames = SampleRate / 10;

    // A pass of that sequence from that time in the file (0, or a seek's), at that rate, with no
    // rounding carried (a play or a seek).
    void start(const MidiSequence& sequence, double fromSeconds, double rate)
    {
        sequence_ = &sequence;
        fromSeconds_ = fromSeconds;
        rate_ = rate;
        frames_ = 0;
        lateFrames_ = 0;
    }
    // The next pass, from the file's start: it makes up the rounding of the one that ends.
    void startNext()
    {
        // A pass that ran long (slowed by a change of rate) is no rounding to make up.
        lateFrames_ = std::clamp(double(frames_) - (lengthFrames() - lateFrames_), -double(StepFrames), double(StepFrames));
        fromSeconds_ = 0;
        frames_ = 0;
    }
    void setRate(double rate) { rate_ = rate; }
    // A step was rendered.
    void stepped() { frames_ += StepFrames; }

    // Whether the pass ends before the next step: this is the step nearest to the frame where the
    // file's length ends the pass (counted from where the pass would have started had the one
    // before ended on its frame), and the player, which tells its tick as of the step before rounded
    // down to a whole tick, has come as far as the end: the tick after the one it tells lies within
    // two steps of it.
    bool endsHere(qint64 reachedTick) const
    {
        if (frames_ < MinimumPassFrames || double(frames_ + StepFrames / 2) < lengthFrames() - lateFrames_)
            return false;
        const qint64 lastTick = sequence_->lastTick();
        const qint64 reached = std::min<qint64>(reachedTick + 1, lastTick);
        const double stepsSeconds = 2.0 * StepFrames * rate_ / SampleRate;
        return sequence_->seconds(reached) >= sequence_->seconds(lastTick) - stepsSeconds;
    }

private:
    // How many frames this pass lasts by the file: from where it started in the file to its last
    // event, at the rate.
    double lengthFrames() const
    {
        const double seconds = sequence_->seconds(sequence_->lastTick()) - fromSeconds_;
        return std::max(seconds * SampleRate / rate_, double(MinimumPassFrames));
    }

    const MidiSequence* sequence_ = nullptr;
    double fromSeconds_ = 0;
    double rate_ = 1;
    qint64 frames_ = 0;
    // How many frames the pass started after the frame where the file's length put its start.
    double lateFrames_ = 0;
};

} // namespace platform::media
