#pragma once

#include <cstdint>
#include <exception>
#include <memory>
#include <string>

namespace velmora::platform {
class Delay;
namespace edit {
class FrozenText;
} // namespace edit
} // namespace velmora::platform

namespace velmora::ui {

class TForm1;

// Keeps the main window's unsaved text in a draft, so that no end of the run
// loses it: while the document has unsaved changes, its text is written a
// short while after the person stops typing, in the background, to a draft
// of this run's own in the draft folder, with the document's names beside
// it. A document with nothing to lose has no draft. The end of the run
// through the message loop removes the draft; an end that cannot ask writes
// it at once and leaves it, and the next start offers it back.
//
// NOTE: a keeper ends with discard() or keepNow(), which let go of the
// window; the window may be gone by the time the keeper itself is destroyed.
//
// Each run owns its draft through a lock held for its whole life, so that
// two runs at once each keep their own, and a draft whose lock nobody holds
// is one whose run ended unasked.
class DraftKeeper {
public:
    // Quiet time after the last change before the draft is written.
    static constexpr int quietMilliseconds = 2000;

    DraftKeeper(TForm1& form, std::string folder);
    ~DraftKeeper();
    DraftKeeper(const DraftKeeper&) = delete;
    DraftKeeper& operator=(const DraftKeeper&) = delete;

    // At the start, once the main window shows: each draft left by a run
    // that is gone is offered back, newest first, until one is taken; those
    // not offered yet wait, free for any editor started meanwhile.
    void offerKept();
    // The text or the snapshot changed.
    void documentChanged();
    // An end that cannot ask: the draft of the text as it stands now, if
    // there is anything to lose, is on disk when this returns, and stays.
    void keepNow();
    // The run ends through the message loop: the draft goes.
    void discard();

    const std::string& draftPath() const { return m_draftPath; }

private:
    // Offers the draft at `path`, held by this run; whether to go on to
    // the next one.
    bool offer(const std::string& path);
    void keepDraft();
    void writeDraft();
    void saveStarting();
    void written(std::exception_ptr failure, std::uint64_t generation);
    void removeDraft();
    void stopWriting();
    bool unsaved() const;
    std::string draftHead(std::uint64_t textLength) const;

    TForm1& m_form;
    std::string m_folder;
    std::string m_draftPath;
    std::string m_lockPath;
    int m_lock = -1;
    // The gone run's draft being offered, and its lock.
    std::string m_asking;
    int m_askingLock = -1;
    std::unique_ptr<platform::Delay> m_delay;
    // Counts the document's changes; the draft on disk is of m_onDisk.
    std::uint64_t m_generation = 1;
    std::uint64_t m_onDisk = 0;
    std::shared_ptr<platform::edit::FrozenText> m_writing;
    bool m_again = false;
    bool m_removeWhenWritten = false;
    bool m_failureShown = false;
    bool m_ending = false;
};

} // namespace velmora::ui
