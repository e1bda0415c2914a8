#pragma once

#include "platform/model/Component.h"
#include "platform/model/Enumerations.h"
#include "platform/model/TStrings.h"

#include <cstdint>
#include <string>

namespace velmora::fakes {

using platform::Component;

// A dialog component for the stream engine's tests: no control, so it
// carries a design position, plus values of every ordinal kind (a colour
// without a default, a character, a set with a default, an integer with
// one) and a list of lines.
class FakeDialog : public Component {
public:
    explicit FakeDialog(Component* owner = nullptr) : Component(owner) {}

    static const platform::ClassInfo& staticClassInfo();
    const platform::ClassInfo& classInfo() const override;

    std::int32_t color() const { return m_color; }
    void setColor(std::int32_t v) { m_color = v; }
    platform::TStrings& customColors() { return m_customColors; }
    const std::string& fileName() const { return m_fileName; }
    void setFileName(const std::string& v) { m_fileName = v; }
    int filterIndex() const { return m_filterIndex; }
    void setFilterIndex(int v) { m_filterIndex = v; }
    platform::SetMask options() const { return m_options; }
    void setOptions(platform::SetMask v) { m_options = v; }
    char separator() const { return m_separator; }
    void setSeparator(char v) { m_separator = v; }

    void loaded() override;

private:
    std::int32_t m_color = 0;
    platform::TStrings m_customColors;
    std::string m_fileName;
    int m_filterIndex = 1;
    platform::SetMask m_options = platform::setOf({platform::frDown});
    char m_separator = ',';
};

} // namespace velmora::fakes
