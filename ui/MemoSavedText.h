#pragma once

#include "core/SavedText.h"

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
    std::string text() const override;
    bool differsFromText() const override;

private:
    platform::TMemo* const& m_memo;
};

} // namespace velmora::ui
