#pragma once

#include "core/SavedText.h"

#include <functional>

namespace velmora::platform {
class TMemo;
} // namespace velmora::platform

namespace velmora::ui {

// The snapshot of the main window's document, kept by its memo: the one
// place where the document rules (core, which sees no component) meet the
// memo's saved text. It follows the window's memo field, which the window's
// layout sets once it is built.
class MemoSavedText : public core::SavedText {
public:
    explicit MemoSavedText(platform::TMemo* const& memo) : m_memo(memo) {}

    void take() override;
    void assign(std::string text) override;
    void takeWritten() override;
    std::string text() const override;
    bool differs() const override;

    // Told after each new snapshot.
    void setOnChanged(std::function<void()> changed) { m_changed = std::move(changed); }

private:
    void changed() const
    {
        if (m_changed)
            m_changed();
    }

    platform::TMemo* const& m_memo;
    std::function<void()> m_changed;
};

} // namespace velmora::ui
