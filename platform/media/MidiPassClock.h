#pragma once
// Where a pass through a MIDI file has come, counted in the file's own time: a step of rendered
// frames stands for StepFrames frames of sound at the rate the file plays, so that a change of rate
// in the middle of a pass changes only what is left of it. An event is played in the step whose
// start lies nearest to its time, and the pass ends at the step nearest to where the file's length
// falls, after every event of the pass; the next pass starts there, carrying the rounding, so that
// no rounding adds up from pass to pass.
#include <QtGlobal>

#include <algorithm>

namespace platform::media {

class MidiPassClock {
public:
    // The frames a synthesizer renders in one step, and the rate they are rendered at.
    static constexpr int StepFrames = 64;
    static constexpr int SampleRate = 44100;
    // A pass lasts at least this many frames before it plays again: a file of no length played in a
    // loop then costs a reading every 100 ms, not every step.
    static constexpr qint64 MinimumPassFrames = SampleRate / 10;

    // A pass through a file of that length (in seconds) from that time in it (0, or a seek's), with
    // no rounding carried.
    void start(double lengthSeconds, double fromSeconds)
    {
        length_ = lengthSeconds;
        position_ = fromSeconds;
        frames_ = 0;
    }
    // The next pass, from the file's start, where this one ends.
    void startNext()
    {
        position_ = std::clamp(position_ - length_, -halfStep(), halfStep());
        frames_ = 0;
    }
    void setRate(double rate) { rate_ = rate; }
    // The step was rendered.
    void stepped()
    {
        position_ += StepFrames * rate_ / SampleRate;
        frames_ += StepFrames;
    }

    // Where in the file the step about to be rendered starts, in seconds.
    double position() const { return position_; }
    // Whether an event at that time in the file is played in the step about to be rendered.
    bool due(double seconds) const { return seconds < position_ + halfStep(); }
    // Whether the pass ends in the step about to be rendered (once its events have been played).
    bool ends() const { return frames_ >= MinimumPassFrames && due(length_); }

private:
    double halfStep() const { return StepFrames / 2.0 * rate_ / SampleRate; }

    double length_ = 0;
    double position_ = 0;
    double rate_ = 1;
    qint64 frames_ = 0;
};

} // namespace platform::media
