#pragma once

#include "platform/model/Component.h"
#include "platform/model/Enumerations.h"

namespace velmora::platform {

// The modal print dialog. It only keeps the person's choice: after OK the
// printer becomes the program's current one and copies, collation, range
// and print-to-file are stored here. Nothing is ever printed. The
// print-to-file choice is offered only while Options holds poPrintToFile;
// otherwise PrintToFile keeps its value.
class TPrintDialog : public Component {
public:
    explicit TPrintDialog(Component* owner) : Component(owner) {}

    static const ClassInfo& staticClassInfo();
    const ClassInfo& classInfo() const override;

    bool collate() const { return m_collate; }
    void setCollate(bool collate) { m_collate = collate; }
    int copies() const { return m_copies; }
    void setCopies(int copies) { m_copies = copies; }
    int fromPage() const { return m_fromPage; }
    void setFromPage(int page) { m_fromPage = page; }
    int maxPage() const { return m_maxPage; }
    void setMaxPage(int page) { m_maxPage = page; }
    int minPage() const { return m_minPage; }
    void setMinPage(int page) { m_minPage = page; }
    SetMask options() const { return m_options; }
    void setOptions(SetMask options) { m_options = options; }
    PrintRange printRange() const { return m_printRange; }
    void setPrintRange(PrintRange range) { m_printRange = range; }
    bool printToFile() const { return m_printToFile; }
    void setPrintToFile(bool toFile) { m_printToFile = toFile; }
    int toPage() const { return m_toPage; }
    void setToPage(int page) { m_toPage = page; }

    // Runs the dialog; true when the person answered OK.
    bool execute();

private:
    bool m_collate = false;
    int m_copies = 0;
    int m_fromPage = 0;
    int m_maxPage = 0;
    int m_minPage = 0;
    SetMask m_options = 0;
    PrintRange m_printRange = prAllPages;
    bool m_printToFile = false;
    int m_toPage = 0;
};

} // namespace velmora::platform
