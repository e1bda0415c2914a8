#pragma once

#include "platform/base/Error.h"
#include "platform/base/MessageForm.h"
#include "platform/model/Persistent.h"

#include <functional>
#include <string>

namespace velmora::platform {

// An icon blob that is no icon file.
class InvalidImageError : public Error {
public:
    static constexpr MessageForm form = MessageForm::fixed("Icon image is not valid");
    InvalidImageError() : Error(form.text()) {}
};

// A window icon, kept as the icon file image it was loaded from, so that it
// is written back exactly as it came.
class TIcon : public Persistent {
public:
    static const ClassInfo& staticClassInfo();
    const ClassInfo& classInfo() const override;

    bool empty() const { return m_data.empty(); }
    const std::string& data() const { return m_data; }
    // Takes an icon file image; fails with InvalidImageError when its second
    // 16-bit word is neither 0 nor 1.
    void loadFromData(std::string data);
    void clear();

    void setOnChange(std::function<void()> onChange) { m_onChange = std::move(onChange); }

private:
    std::string m_data;
    std::function<void()> m_onChange;
};

} // namespace velmora::platform
