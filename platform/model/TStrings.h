#pragma once

#include "platform/model/Persistent.h"
#include "platform/model/ValueFiler.h"

#include <string>
#include <vector>

namespace velmora::platform {

// A list of single-byte lines. A control whose text is its lines (the
// multi-line edit control) derives from it and reads and writes its text.
class TStrings : public Persistent {
public:
    TStrings() = default;
    explicit TStrings(std::vector<std::string> lines) : m_lines(std::move(lines)) {}

    static const ClassInfo& staticClassInfo();
    const ClassInfo& classInfo() const override;

    virtual std::vector<std::string> strings() const { return m_lines; }
    virtual void setStrings(std::vector<std::string> lines) { m_lines = std::move(lines); }
    // The lines as a stream holds them: a list of texts, written only when
    // there is a line. The stream's reader fails as its methods say.
    virtual bool hasStrings() const { return !strings().empty(); }
    virtual void writeStrings(ValueWriter& writer) const;
    virtual void readStrings(ValueReader& reader);

private:
    std::vector<std::string> m_lines;
};

} // namespace velmora::platform
