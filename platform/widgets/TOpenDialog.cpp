#include "platform/widgets/TOpenDialog.h"

#include "platform/model/ClassInfo.h"
#include "platform/text/CodePage.h"
#include "platform/widgets/qt/QtConvert.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QMimeDatabase>
#include <QPushButton>

#include <sys/stat.h>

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

// The icons and type names of the dialog's list, told from a file's kind and
// name alone. Qt's own provider tells a file's type from its content where
// the name leaves a doubt, so that listing a folder, or a folder typed or
// pasted into the name field, opened and read its files; one whose content
// never comes (a /proc file that waits, a named pipe with a silent writer)
// would hold the dialog, and the window, for good.
class NameOnlyIcons : public QFileIconProvider {
public:
    QIcon icon(const QFileInfo& info) const override
    {
        return QFileIconProvider::icon(info.isDir() ? QFileIconProvider::Folder : QFileIconProvider::File);
    }

    QString type(const QFileInfo& info) const override
    {
        if (info.isDir())
            return QStringLiteral("Dossier");
        const QMimeType mime = QMimeDatabase().mimeTypeForFile(info, QMimeDatabase::MatchExtension);
        return mime.isDefault() ? QStringLiteral("Fichier") : mime.comment();
    }
};

// One for every dialog, and alive as long as any dialog that uses it.
QAbstractFileIconProvider* nameOnlyIcons()
{
    static NameOnlyIcons icons;
    return &icons;
}

struct Proposal {
    QString folder;
    QString name;
};

// Where the dialog opens: the folder of the proposed name when it exists,
// else the initial folder, else the working folder; the name goes into the
// name field.
Proposal proposalOf(const std::string& nativeFileName, const std::string& initialDir)
{
    const QString path = QFile::decodeName(QByteArray::fromStdString(nativeFileName));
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

// Qt's file dialog, taking the name in its name field exactly as typed. Qt
// reads double quotes there as the borders of several names ("a" "b"), so
// `a "quoted" name.txt` would come back as `quoted`; this dialog picks one
// file, and a quote is part of its name. A save dialog asks before it
// replaces an existing file, the one that the chosen name writes; No, the
// safe answer, returns to the dialog.
class FileDialog : public QFileDialog {
public:
    using WrittenFile = std::function<std::string(const std::string&)>;

    FileDialog(QWidget* parent, WrittenFile writtenFile) : QFileDialog(parent), m_writtenFile(std::move(writtenFile))
    {
    }

    // The path accepted.
    const QString& chosen() const { return m_chosen; }

    void accept() override
    {
        const QString path = typedPath();
        if (path.isEmpty())
            return;
        const QFileInfo info(path);
        if (info.isDir()) {
            setDirectory(info.absoluteFilePath());
            if (QLineEdit* field = nameField())
                field->clear();
            return;
        }
        if (acceptMode() == AcceptSave && !replaceConfirmed(writtenFile(path)))
            return;
        m_chosen = path;
        QDialog::accept();
    }

private:
    QLineEdit* nameField() const { return findChild<QLineEdit*>(QStringLiteral("fileNameEdit")); }

    // The path of the name in the name field. Without quotes Qt's own reading
    // is right (it also follows a file picked in the list, and "~/"); with
    // them the field's text is the name, relative to the folder shown.
    QString typedPath() const
    {
        const QLineEdit* field = nameField();
        const QString typed = field ? field->text() : QString();
        if (!typed.contains(QLatin1Char('"')))
            return selectedFiles().value(0);
        return QFileInfo(typed).isAbsolute() ? typed : directory().absoluteFilePath(typed);
    }

    // The native path that the chosen path writes.
    std::string writtenFile(const QString& path) const
    {
        const std::string chosen = QFile::encodeName(path).toStdString();
        return m_writtenFile ? m_writtenFile(chosen) : chosen;
    }

    // True when nothing is at `file` (a link counts, also a dangling one),
    // or when the person agrees to replace it.
    bool replaceConfirmed(const std::string& file)
    {
        struct stat status {};
        if (::lstat(file.c_str(), &status) != 0)
            return true;
        const std::string::size_type slash = file.find_last_of('/');
        const QString name = QFile::decodeName(QByteArray::fromStdString(
            slash == std::string::npos ? file : file.substr(slash + 1)));
        QMessageBox box(QMessageBox::Question, windowTitle(),
                        QStringLiteral("Le fichier \u00AB\u00A0%1\u00A0\u00BB existe d\u00E9j\u00E0.\n"
                                       "Voulez-vous le remplacer\u00A0?")
                            .arg(name),
                        QMessageBox::NoButton, this);
        QPushButton* yes = box.addButton(QStringLiteral("&Oui"), QMessageBox::YesRole);
        QPushButton* no = box.addButton(QStringLiteral("&Non"), QMessageBox::NoRole);
        box.setDefaultButton(no);
        box.setEscapeButton(no);
        box.exec();
        return box.clickedButton() == yes;
    }

    WrittenFile m_writtenFile;
    QString m_chosen;
};

} // namespace

std::string TOpenDialog::nativeFileName() const
{
    return m_nativeFileName.empty() ? toUtf8(m_fileName) : m_nativeFileName;
}

TOpenDialog::TOpenDialog(Component* owner) : TOpenDialog(owner, Purpose::Open) {}

TOpenDialog::TOpenDialog(Component* owner, Purpose purpose) : Component(owner), m_purpose(purpose) {}

bool TOpenDialog::execute()
{
    const bool save = m_purpose == Purpose::Save;
    FileDialog dialog(QApplication::activeWindow(), m_writtenFile);
    dialog.setObjectName(toQString(name()));
    // Qt's own dialog, not the desktop's: the same everywhere, and tests can
    // drive it. The question before replacing is FileDialog's, no extension
    // is added, and the open dialog takes a name that does not exist (loading
    // it then fails).
    dialog.setOptions(QFileDialog::DontUseNativeDialog | QFileDialog::DontConfirmOverwrite |
                      QFileDialog::HideNameFilterDetails);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setIconProvider(nameOnlyIcons());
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
    const Proposal proposal = proposalOf(nativeFileName(), m_initialDir);
    dialog.setDirectory(proposal.folder);
    if (!proposal.name.isEmpty())
        dialog.selectFile(proposal.name);

    if (dialog.exec() != QDialog::Accepted)
        return false;
    const QString& chosen = dialog.chosen();
    setNativeFileName(fromQString(chosen), QFile::encodeName(chosen).toStdString());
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
