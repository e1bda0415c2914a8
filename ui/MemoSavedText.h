#pragma once

#include "core/SavedText.h"

#include <functional>

namespace velmora::platform {
class TMemo;
} // namespace velmora::platform

namespace velmora::ui {

// The snapshot of the main window's document, kept by its memo. It follows
// the window's memo field, which the window's layout sets once it is built.
class MemoSavedText : public core::SavedText {
public:
    explicit MemoSavedText(platform::TMemo* const& memo) : m_memo(memo) {}

    void takeText() override;
    void assign(std::string text) override;
    void takeWrittenText() override;
    std::string text() const override;
    bool differsFromText() const override;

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
