/*
 * Carries a printer name and page layout from one QPrinter to another through a single static
 * record: takeFrom overwrites both values and applyTo copies them out.
 */
#include "platform/widgets/qt/PrinterSettings.h"

#include <QPageLayout>
#include <QPrinter>

#include <optional>

namespace velmora::platform {

namespace {

struct Current {
    QString printerName;
    std::optional<QPageLayout> layout;
};

Current& current()
{
    static Current settings;
    return settings;
}

} // namespace

void PrinterSettings::applyTo(QPrinter& printer)
{
    const Current& c = current();
    // Until takeFrom has run, the name is empty and the layout unset, so the printer keeps its own
    // defaults.
    if (!c.printerName.isEmpty())
        printer.setPrinterName(c.printerName);
    if (c.layout)
        printer.setPageLayout(*c.layout);
}

void PrinterSettings::takeFrom(const QPrinter& printer)
{
    Current& c = current();
    c.printerName = printer.printerName();
    c.layout = printer.pageLayout();
}

} // namespace velmora::platform
