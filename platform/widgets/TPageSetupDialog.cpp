/*
 * Runs a page-setup dialog over a temporary printer and describes the component's class and
 * properties. In execute() the fields, in hundredths of a millimetre, become a Qt page layout in
 * millimetres, the dialog edits that layout, and an accepted result is converted back into the
 * fields. Cancel leaves before the first field is written. The minimum margins go in but are not
 * read back, and Options take no part in the dialog.
 */
#include "platform/widgets/TPageSetupDialog.h"

#include "platform/model/ClassInfo.h"
#include "platform/widgets/qt/PrinterSettings.h"
#include "platform/widgets/qt/QtConvert.h"

#include <QApplication>
#include <QPageLayout>
#include <QPageSetupDialog>
#include <QPageSize>
#include <QPrinter>

#include <algorithm>
#include <cmath>

namespace velmora::platform {

const EnumType& pageSetupOptionType()
{
    static constexpr std::string_view names[]{
        "psoDefaultMinMargins", "psoDisableMargins", "psoDisableOrientation", "psoDisablePagePainting",
        "psoDisablePaper",      "psoDisablePrinter", "psoMargins",            "psoMinMargins",
        "psoShowHelp",          "psoWarning",        "psoNoNetworkButton",
    };
    static const EnumType type{"TPageSetupDialogOption", names};
    return type;
}

namespace {

constexpr double hundredthsPerMillimetre = 100.0;

// Dividing by a double keeps the fraction: 1250 gives 12.5.
double millimetres(int hundredths) { return hundredths / hundredthsPerMillimetre; }
// Rounds to the nearest whole number, because binary fractions can fall short: 0.29 times 100
// comes out just under 29, and a cast alone would give 28.
int hundredths(double millimetres) { return static_cast<int>(std::lround(millimetres * hundredthsPerMillimetre)); }

} // namespace

bool TPageSetupDialog::execute()
{
    QPrinter printer;
    // Comes before the page layout, so that a size held by this component replaces the one applyTo
    // may have set.
    PrinterSettings::applyTo(printer);
    // While either size is 0, as at first, no layout is built and the margin fields are not used:
    // the dialog starts from the printer as it is.
    if (m_pageWidth > 0 && m_pageHeight > 0) {
        // Paper sizes are portrait; a wider page is that paper turned.
        const QSizeF portrait(millimetres(std::min(m_pageWidth, m_pageHeight)),
                              millimetres(std::max(m_pageWidth, m_pageHeight)));
        // A page of 29700 by 21000 becomes paper of 210 by 297 mm with Landscape; a square page
        // counts as portrait. The margins need no swap, as QPageLayout takes them for the page as
        // turned.
        const QPageLayout layout(QPageSize(portrait, QPageSize::Millimeter),
                                 m_pageWidth > m_pageHeight ? QPageLayout::Landscape : QPageLayout::Portrait,
                                 QMarginsF(millimetres(m_marginLeft), millimetres(m_marginTop),
                                           millimetres(m_marginRight), millimetres(m_marginBottom)),
                                 QPageLayout::Millimeter,
                                 QMarginsF(millimetres(m_minMarginLeft), millimetres(m_minMarginTop),
                                           millimetres(m_minMarginRight), millimetres(m_minMarginBottom)));
        printer.setPageLayout(layout);
    }

    QPageSetupDialog dialog(&printer, QApplication::activeWindow());
    dialog.setObjectName(toQString(name()));
    dialog.setWindowTitle(QStringLiteral("Mise en page"));
    if (dialog.exec() != QDialog::Accepted)
        return false;

    PrinterSettings::takeFrom(printer);
    const QPageLayout chosen = printer.pageLayout();
    // fullRect is the whole sheet, margins included, with the orientation applied. Landscape A4
    // thus comes back as 29700 by 21000, and the next call finds the width larger and turns the
    // paper again.
    const QRectF page = chosen.fullRect(QPageLayout::Millimeter);
    m_pageWidth = hundredths(page.width());
    m_pageHeight = hundredths(page.height());
    const QMarginsF margins = chosen.margins(QPageLayout::Millimeter);
    m_marginLeft = hundredths(margins.left());
    m_marginTop = hundredths(margins.top());
    m_marginRight = hundredths(margins.right());
    m_marginBottom = hundredths(margins.bottom());
    return true;
}

const ClassInfo& TPageSetupDialog::staticClassInfo()
{
    // Built once, at the first call. The base is set before the rows, because extendProperties and
    // extendCustoms are given it.
    static const ClassInfo info = [] {
        using D = TPageSetupDialog;
        ClassInfo c;
        c.name = "TPageSetupDialog";
        c.base = &Component::staticClassInfo();
        c.isComponent = true;
        c.create = [](Component* owner) { return new TPageSetupDialog(owner); };
        // name          kind / accessors                                  default    stored
        c.properties = extendProperties(c.base, {
            row::integer("MinMarginLeft",   &D::minMarginLeft,   &D::setMinMarginLeft,   NoDefault),
            row::integer("MinMarginTop",    &D::minMarginTop,    &D::setMinMarginTop,    NoDefault),
            row::integer("MinMarginRight",  &D::minMarginRight,  &D::setMinMarginRight,  NoDefault),
            row::integer("MinMarginBottom", &D::minMarginBottom, &D::setMinMarginBottom, NoDefault),
            row::integer("MarginLeft",      &D::marginLeft,      &D::setMarginLeft,      NoDefault),
            row::integer("MarginTop",       &D::marginTop,       &D::setMarginTop,       NoDefault),
            row::integer("MarginRight",     &D::marginRight,     &D::setMarginRight,     NoDefault),
            row::integer("MarginBottom",    &D::marginBottom,    &D::setMarginBottom,    NoDefault),
            row::integer("PageWidth",       &D::pageWidth,       &D::setPageWidth,       NoDefault),
            row::integer("PageHeight",      &D::pageHeight,      &D::setPageHeight,      NoDefault),
            row::set(    "Options",         pageSetupOptionType(), &D::options, &D::setOptions, 0),
        });
        c.customs = extendCustoms(c.base, {});
        return c;
    }();
    return info;
}

const ClassInfo& TPageSetupDialog::classInfo() const { return staticClassInfo(); }

} // namespace velmora::platform
