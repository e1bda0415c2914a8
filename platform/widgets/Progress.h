#pragma once

namespace velmora::platform {

// How far a long task has come, as the person sees it: a modal box over the
// program's windows with the task's text, a bar and an "Annuler" button.
// Nothing behind it takes a command, a key or a close request while it
// shows; the task ends it by ending the object.
class Progress {
public:
    virtual ~Progress() = default;

    // Shows `share` (0 to 1) of the task done and lets the windows repaint.
    virtual void advance(double share) = 0;

    // True once the person has asked to stop the task: "Annuler", Escape or
    // the box's close box. A task that can stop asks after each step; one
    // that cannot goes on, and the box stays until it ends.
    virtual bool cancelled() const = 0;

    // Says that the task can no longer stop (what it does is done, what
    // remains only follows from it): "Annuler" is no longer offered.
    virtual void beyondCancel() = 0;
};

} // namespace velmora::platform
