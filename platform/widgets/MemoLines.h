#pragma once

#include "platform/model/TStrings.h"

namespace velmora::platform {

class TMemo;

// A memo's Lines: the string list whose lines are the memo's own text, so
// that the stream reads and writes the document through it.
class MemoLines : public TStrings {
public:
    explicit MemoLines(TMemo& memo) : m_memo(memo) {}

    std::vector<std::string> strings() const override;
    void setStrings(std::vector<std::string> lines) override;
    // Straight from and into the memo's text, line by line: a preservation
    // file may hold a whole large document, which is then never a list of
    // strings. A memo whose window drops the text it reads (TForm says)
    // only checks the lines, failing as their reading would, and keeps none.
    bool hasStrings() const override;
    void writeStrings(ValueWriter& writer) const override;
    void readStrings(ValueReader& reader) override;

private:
    TMemo& m_memo;
};

} // namespace velmora::platform
