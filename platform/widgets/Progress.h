#pragma once

namespace velmora::platform {

// How far a long task has come, as the person sees it: a modal box over the
// program's windows with the task's text and a bar. Nothing behind it takes
// a command, a key or a close request while it shows, and it cannot be
// closed itself: the task ends it by ending the object.
class Progress {
public:
    virtual ~Progress() = default;

    // Shows `share` (0 to 1) of the task done and lets the windows repaint.
    virtual void advance(double share) = 0;

    // True once the person has asked to stop the task. The box offers no way
    // to ask yet, so today this stays false; a task that can stop asks after
    // each step.
    virtual bool cancelled() const = 0;
};

} // namespace velmora::platform
