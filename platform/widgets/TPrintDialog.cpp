/*
 * Runs a print dialog over a temporary printer and turns its answer into the component's fields,
 * without printing. execute() loads the printer and the dialog from the fields and reads both back
 * only after OK, so Cancel changes none of them. Two small functions translate the page range, one
 * for each direction. When Options lacks poPageNums, a helper object attached to the dialog keeps
 * switching the range controls off while the dialog lives.
 */
#include "platform/widgets/TPrintDialog.h"

#include "platform/model/ClassInfo.h"
#include "platform/widgets/qt/PrinterSettings.h"
#include "platform/widgets/qt/QtConvert.h"

#include <QApplication>
#include <QDir>
#include <QAbstractButton>
#include <QComboBox>
#include <QTimer>
#include <QPrintDialog>
#include <QPrinter>

#include <algorithm>

namespace velmora::platform {

namespace {

QAbstractPrintDialog::PrintRange toQtRange(PrintRange range)
{
    switch (range) {
    case prAllPages: return QAbstractPrintDialog::AllPages;
    case prSelection: return QAbstractPrintDialog::Selection;
    case prPageNums: return QAbstractPrintDialog::PageRange;
    }
    return QAbstractPrintDialog::AllPages;
}

// CurrentPage has no counterpart in the cases of toQtRange, so it comes back as prAllPages, as
// does a value outside the cases.
PrintRange fromQtRange(QAbstractPrintDialog::PrintRange range)
{
    switch (range) {
    case QAbstractPrintDialog::Selection: return prSelection;
    case QAbstractPrintDialog::PageRange: return prPageNums;
    case QAbstractPrintDialog::AllPages:
    case QAbstractPrintDialog::CurrentPage: return prAllPages;
    }
    return prAllPages;
}

// NOTE: Qt's own print dialog on Linux offers page ranges and odd or even
// pages whatever its options say, and turns them on again when it is shown
// and when another printer is chosen; the program prints whole documents
// only, so those choices are switched off, by their names in Qt's dialog,
// each time.
void disablePageRanges(QPrintDialog& dialog)
{
    for (const char* name : {"printRange", "pagesRadioButton", "pagesLineEdit", "from", "to", "pageSetCombo",
                             "pageSetLabel", "printSelection", "printCurrentPage"}) {
        if (auto* w = dialog.findChild<QWidget*>(QLatin1String(name)))
            w->setEnabled(false);
    }
    // A disabled button can still be checked, so a range set earlier, such as prSelection from the
    // component, could stay in force unless this button is checked.
    if (auto* all = dialog.findChild<QAbstractButton*>(QStringLiteral("printAll")))
        all->setChecked(true);
}

// Applies disablePageRanges at each show of the dialog and after each change of printer. It is a
// child of the dialog, which deletes it, so execute() creates it with new and keeps no pointer.
class PageRangesOff : public QObject {
public:
    explicit PageRangesOff(QPrintDialog& dialog) : QObject(&dialog), m_dialog(dialog)
    {
        dialog.installEventFilter(this);
        // The zero timer puts the work off until the event loop runs again, after the other
        // handlers of this signal, which may turn the controls back on. With this object as
        // context, the call is dropped if the object is gone by then.
        if (auto* printers = dialog.findChild<QComboBox*>(QStringLiteral("printers")))
            connect(printers, &QComboBox::currentIndexChanged, this,
                    [this] { QTimer::singleShot(0, this, [this] { disablePageRanges(m_dialog); }); });
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == &m_dialog && event->type() == QEvent::Show)
            disablePageRanges(m_dialog);
        return false;
    }

private:
    QPrintDialog& m_dialog;
};

} // namespace

bool TPrintDialog::execute()
{
    QPrinter printer;
    PrinterSettings::applyTo(printer);
    // Copies starts at 0, which becomes 1 here; after OK the field holds the printer's count.
    printer.setCopyCount(std::max(1, m_copies));
    printer.setCollateCopies(m_collate);
    const bool offerFile = inSet(m_options, poPrintToFile) && !inSet(m_options, poDisablePrintToFile);
    // Qt switches a printer to PDF output when its file name ends in .pdf, and PDF output with a
    // file name is what the test after the dialog looks for.
    if (offerFile && m_printToFile)
        printer.setOutputFileName(QDir::home().filePath(QStringLiteral("sortie.pdf")));

    QPrintDialog dialog(&printer, QApplication::activeWindow());
    dialog.setObjectName(toQString(name()));
    dialog.setWindowTitle(QStringLiteral("Imprimer"));
    // setOptions replaces Qt's default options, so each choice to be offered is added here;
    // collation is offered in every case.
    QAbstractPrintDialog::PrintDialogOptions options = QAbstractPrintDialog::PrintCollateCopies;
    if (offerFile)
        options |= QAbstractPrintDialog::PrintToFile;
    if (inSet(m_options, poPageNums))
        options |= QAbstractPrintDialog::PrintPageRange;
    if (inSet(m_options, poSelection))
        options |= QAbstractPrintDialog::PrintSelection;
    dialog.setOptions(options);
    // With 1 and 12 the dialog is limited to pages 1 to 12; with the initial 0 and 0 no limits are
    // set.
    if (m_minPage <= m_maxPage && m_maxPage > 0)
        dialog.setMinMax(m_minPage, m_maxPage);
    // From 3 to 5 is passed on; a From of 0 or a reversed pair such as 5 to 3 is left out.
    if (m_fromPage > 0 && m_fromPage <= m_toPage)
        printer.setFromTo(m_fromPage, m_toPage);
    dialog.setPrintRange(toQtRange(m_printRange));
    if (!inSet(m_options, poPageNums))
        new PageRangesOff(dialog);

    if (dialog.exec() != QDialog::Accepted)
        return false;
    PrinterSettings::takeFrom(printer);
    m_copies = printer.copyCount();
    m_collate = printer.collateCopies();
    m_printRange = fromQtRange(dialog.printRange());
    // For the other ranges the stored page numbers stay as they were.
    if (m_printRange == prPageNums) {
        m_fromPage = printer.fromPage();
        m_toPage = printer.toPage();
    }
    if (offerFile)
        m_printToFile = printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty();
    return true;
}

const ClassInfo& TPrintDialog::staticClassInfo()
{
    static const ClassInfo info = [] {
        ClassInfo c;
        c.name = "TPrintDialog";
        c.base = &Component::staticClassInfo();
        c.isComponent = true;
        c.create = [](Component* owner) { return new TPrintDialog(owner); };
        // name              kind / accessors                                                            default     stored
        c.properties = extendProperties(c.base, {
            row::boolean(    "Collate",     &TPrintDialog::collate,     &TPrintDialog::setCollate,     false),
            row::integer(    "Copies",      &TPrintDialog::copies,      &TPrintDialog::setCopies,      NoDefault),
            row::integer(    "FromPage",    &TPrintDialog::fromPage,    &TPrintDialog::setFromPage,    0),
            row::integer(    "MaxPage",     &TPrintDialog::maxPage,     &TPrintDialog::setMaxPage,     0),
            row::integer(    "MinPage",     &TPrintDialog::minPage,     &TPrintDialog::setMinPage,     0),
            row::set(        "Options",     printDialogOptionType(),    &TPrintDialog::options, &TPrintDialog::setOptions, 0),
            row::enumeration("PrintRange",  printRangeType(),           &TPrintDialog::printRange, &TPrintDialog::setPrintRange, prAllPages),
            row::boolean(    "PrintToFile", &TPrintDialog::printToFile, &TPrintDialog::setPrintToFile, false),
            row::integer(    "ToPage",      &TPrintDialog::toPage,      &TPrintDialog::setToPage,      0),
        });
        c.customs = extendCustoms(c.base, {});
        return c;
    }();
    return info;
}

const ClassInfo& TPrintDialog::classInfo() const { return staticClassInfo(); }

} // namespace velmora::platform
