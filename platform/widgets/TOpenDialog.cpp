#include "platform/widgets/TOpenDialog.h"

#include "platform/model/ClassInfo.h"
#include "platform/widgets/qt/QtConvert.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

namespace velmora::platform {

namespace {

// The filter's pairs as Qt name filters. The pattern goes in parentheses,
// where Qt reads it, and the dialog hides that part, so the person sees the
// description alone. "*.*" means every file, also one without a dot.
QStringList nameFilters(const std::string& filter)
{
    const QStringList parts = toQString(filter).split(QLatin1Char('|'));
    QStringList filters;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QStringList patterns = parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts);
        for (QString& p : patterns) {
            p = p.trimmed();
            if (p == QLatin1String("*.*"))
                p = QStringLiteral("*");
        }
        filters << parts[i] + QLatin1String(" (") + patterns.join(QLatin1Char(' ')) + QLatin1Char(')');
    }
    return filters;
}

// A name filter as the dialog shows it: without its pattern part.
QString shownFilter(const QString& filter)
{
    return filter.left(filter.lastIndexOf(QLatin1String(" ("))).simplified();
}

struct Proposal {
    QString folder;
    QString name;
};

// Where the dialog opens: the folder of the proposed name when it exists,
// else the initial folder, else the working folder; the name goes into the
// name field.
Proposal proposalOf(const std::string& fileName, const std::string& initialDir)
{
    const QString path = toQString(fileName);
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    Proposal p;
    p.name = slash < 0 ? path : path.mid(slash + 1);
    const QString folder = slash < 0 ? QString() : (slash == 0 ? QStringLiteral("/") : path.left(slash));
    if (!folder.isEmpty() && QFileInfo(folder).isDir())
        p.folder = folder;
    else if (!initialDir.empty() && QFileInfo(toQString(initialDir)).isDir())
        p.folder = toQString(initialDir);
    else
        p.folder = QDir::currentPath();
    return p;
}

} // namespace

TOpenDialog::TOpenDialog(Component* owner) : TOpenDialog(owner, Purpose::Open) {}

TOpenDialog::TOpenDialog(Component* owner, Purpose purpose) : Component(owner), m_purpose(purpose) {}

bool TOpenDialog::execute()
{
    const bool save = m_purpose == Purpose::Save;
    QFileDialog dialog(QApplication::activeWindow());
    dialog.setObjectName(toQString(name()));
    // Qt's own dialog, not the desktop's: the same everywhere, and tests can
    // drive it. No question before replacing, no extension added, and the
    // open dialog takes a name that does not exist (loading it then fails).
    dialog.setOptions(QFileDialog::DontUseNativeDialog | QFileDialog::DontConfirmOverwrite |
                      QFileDialog::HideNameFilterDetails);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setWindowTitle(!m_title.empty() ? toQString(m_title)
                                           : (save ? QStringLiteral("Enregistrer sous") : QStringLiteral("Ouvrir")));
    dialog.setLabelText(QFileDialog::LookIn, QStringLiteral("Regarder dans :"));
    dialog.setLabelText(QFileDialog::FileName, QStringLiteral("Nom du fichier :"));
    dialog.setLabelText(QFileDialog::FileType, QStringLiteral("Type :"));
    dialog.setLabelText(QFileDialog::Accept, save ? QStringLiteral("Enregistrer") : QStringLiteral("Ouvrir"));
    dialog.setLabelText(QFileDialog::Reject, QStringLiteral("Annuler"));
    if (!m_defaultExt.empty())
        dialog.setDefaultSuffix(toQString(m_defaultExt));

    const QStringList filters = nameFilters(m_filter);
    if (!filters.isEmpty()) {
        dialog.setNameFilters(filters);
        const qsizetype index = m_filterIndex >= 1 && m_filterIndex <= filters.size() ? m_filterIndex - 1 : 0;
        dialog.selectNameFilter(filters[index]);
    }
    const Proposal proposal = proposalOf(m_fileName, m_initialDir);
    dialog.setDirectory(proposal.folder);
    if (!proposal.name.isEmpty())
        dialog.selectFile(proposal.name);

    if (dialog.exec() != QDialog::Accepted)
        return false;
    const QStringList chosen = dialog.selectedFiles();
    if (chosen.isEmpty())
        return false;
    m_fileName = fromQString(chosen.first());
    // The dialog names its filter either in full or as it shows it, by its
    // description alone.
    const QString selected = dialog.selectedNameFilter();
    for (qsizetype i = 0; i < filters.size(); ++i) {
        if (selected == filters[i] || selected == shownFilter(filters[i])) {
            m_filterIndex = static_cast<int>(i) + 1;
            break;
        }
    }
    return true;
}

const ClassInfo& TOpenDialog::staticClassInfo()
{
    static const ClassInfo info = [] {
        ClassInfo c;
        c.name = "TOpenDialog";
        c.base = &Component::staticClassInfo();
        c.isComponent = true;
        c.create = [](Component* owner) { return new TOpenDialog(owner); };
        // name          kind / accessors                                              default  stored
        c.properties = extendProperties(c.base, {
            row::text(   "DefaultExt",  &TOpenDialog::defaultExt,  &TOpenDialog::setDefaultExt),
            row::text(   "FileName",    &TOpenDialog::fileName,    &TOpenDialog::setFileName),
            row::text(   "Filter",      &TOpenDialog::filter,      &TOpenDialog::setFilter),
            row::integer("FilterIndex", &TOpenDialog::filterIndex, &TOpenDialog::setFilterIndex, 1),
            row::text(   "InitialDir",  &TOpenDialog::initialDir,  &TOpenDialog::setInitialDir),
            row::text(   "Title",       &TOpenDialog::title,       &TOpenDialog::setTitle),
        });
        // Older streams carry the style of the name field; it has no meaning
        // here and is read and dropped.
        c.customs = extendCustoms(c.base, {{"FileEditStyle", nullptr, nullptr,
                                            [](Persistent&, ValueReader& r) { r.readIdent(); }}});
        return c;
    }();
    return info;
}

const ClassInfo& TOpenDialog::classInfo() const { return staticClassInfo(); }

} // namespace velmora::platform
