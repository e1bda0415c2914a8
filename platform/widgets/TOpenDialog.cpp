#include "platform/widgets/TOpenDialog.h"

#include "platform/io/FileErrors.h"
#include "platform/model/ClassInfo.h"
#include "platform/text/CodePage.h"
#include "platform/text/Utf8.h"
#include "platform/widgets/qt/QtConvert.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QMimeDatabase>
#include <QPushButton>

#include <algorithm>
#include <string>
#include <vector>

#include <dirent.h>
#include <fnmatch.h>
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

// A native name or path as the person sees it: UTF-8 decoded, and a name
// that is not UTF-8 read in the system code page, as the title shows it.
QString shownNative(const std::string& native)
{
    return isValidUtf8(native) ? QFile::decodeName(QByteArray::fromStdString(native))
                               : toQString(nativeToCodePage(native));
}

// The names in the folder `folder` (native) that Qt cannot list: those that
// are not UTF-8, which Qt's folder listing leaves out. Only what is not a
// folder, not hidden, and matches one of `patterns` (native "*.txt", "*"),
// sorted.
std::vector<std::string> namesQtCannotList(const std::string& folder, const std::vector<std::string>& patterns)
{
    std::vector<std::string> names;
    DIR* dir = ::opendir(folder.c_str());
    if (!dir)
        return names;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (name.empty() || name[0] == '.' || isValidUtf8(name))
            continue;
        struct stat status {};
        if (::stat((folder + "/" + name).c_str(), &status) == 0 && S_ISDIR(status.st_mode))
            continue;
        const bool matches = patterns.empty() || std::any_of(patterns.begin(), patterns.end(), [&](const std::string& p) {
                                 return ::fnmatch(p.c_str(), name.c_str(), FNM_PERIOD) == 0;
                             });
        if (matches)
            names.push_back(name);
    }
    ::closedir(dir);
    std::sort(names.begin(), names.end());
    return names;
}

// Qt's file dialog, taking the name in its name field exactly as typed. Qt
// reads double quotes there as the borders of several names ("a" "b"), so
// `a "quoted" name.txt` would come back as `quoted`; this dialog picks one
// file, and a quote is part of its name. A save dialog asks before it
// replaces an existing file, the one that the chosen name writes; No, the
// safe answer, returns to the dialog.
//
// Qt names files by UTF-8 text and leaves out of its list a name that is not
// UTF-8 (a file from an older system, "caf\xE9.txt"). Such names show in a
// list of their own below Qt's, under their code-page reading; picking one
// puts that reading in the name field and chooses the file by its bytes.
class FileDialog : public QFileDialog {
public:
    using WrittenFile = std::function<std::string(const std::string&)>;

    FileDialog(QWidget* parent, WrittenFile writtenFile) : QFileDialog(parent), m_writtenFile(std::move(writtenFile))
    {
    }

    // The native path accepted.
    const std::string& chosen() const { return m_chosen; }

    // Adds the list of the names Qt cannot list, kept up with the folder
    // shown and the filter; `proposed` (a native name) is picked when it is
    // one of them. Once the dialog's own widgets are in place.
    void addUnlistedNames(const std::string& proposed)
    {
        auto* grid = qobject_cast<QGridLayout*>(layout());
        if (!grid)
            return;
        m_unlistedLabel = new QLabel(QStringLiteral("A&utres fichiers (noms hors UTF-8)\u00A0:"), this);
        m_unlisted = new QListWidget(this);
        m_unlisted->setObjectName(QStringLiteral("unlistedNames"));
        m_unlisted->setMaximumHeight(m_unlisted->fontMetrics().height() * 5);
        m_unlistedLabel->setBuddy(m_unlisted);
        const int row = grid->rowCount();
        grid->addWidget(m_unlistedLabel, row, 0, 1, grid->columnCount());
        grid->addWidget(m_unlisted, row + 1, 0, 1, grid->columnCount());
        connect(m_unlisted, &QListWidget::currentItemChanged, this, [this](QListWidgetItem* item) {
            if (item)
                pick(item);
        });
        connect(m_unlisted, &QListWidget::itemActivated, this, [this](QListWidgetItem* item) {
            pick(item);
            accept();
        });
        // A file picked in Qt's own list, or another folder, ends the pick.
        connect(this, &QFileDialog::currentChanged, this, [this] {
            if (!m_picking)
                m_picked.clear();
        });
        connect(this, &QFileDialog::directoryEntered, this, [this] {
            m_picked.clear();
            refreshUnlisted();
        });
        connect(this, &QFileDialog::filterSelected, this, [this] { refreshUnlisted(); });
        refreshUnlisted();
        for (int i = 0; i < m_unlisted->count(); ++i) {
            if (m_unlisted->item(i)->data(Qt::UserRole).toByteArray().toStdString() == proposed)
                pick(m_unlisted->item(i));
        }
    }

    void accept() override
    {
        std::string native;
        QLineEdit* field = nameField();
        if (!m_picked.empty() && field && field->text() == m_pickedShown) {
            native = m_picked;
        } else {
            const QString path = typedPath();
            if (path.isEmpty())
                return;
            const QFileInfo info(path);
            if (info.isDir()) {
                setDirectory(info.absoluteFilePath());
                if (field)
                    field->clear();
                refreshUnlisted();
                return;
            }
            native = QFile::encodeName(path).toStdString();
        }
        if (acceptMode() == AcceptSave && !replaceConfirmed(m_writtenFile ? m_writtenFile(native) : native))
            return;
        m_chosen = native;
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

    // The patterns of the filter chosen, as native text.
    std::vector<std::string> selectedPatterns() const
    {
        const QString filter = selectedNameFilter();
        const qsizetype open = filter.lastIndexOf(QLatin1Char('('));
        const qsizetype close = filter.lastIndexOf(QLatin1Char(')'));
        std::vector<std::string> patterns;
        if (open < 0 || close < open)
            return patterns;
        for (const QString& p : filter.mid(open + 1, close - open - 1).split(QLatin1Char(' '), Qt::SkipEmptyParts))
            patterns.push_back(QFile::encodeName(p).toStdString());
        return patterns;
    }

    void refreshUnlisted()
    {
        if (!m_unlisted)
            return;
        m_unlisted->clear();
        const std::string folder = QFile::encodeName(directory().absolutePath()).toStdString();
        for (const std::string& name : namesQtCannotList(folder, selectedPatterns())) {
            auto* item = new QListWidgetItem(iconProvider()->icon(QFileIconProvider::File), shownNative(name), m_unlisted);
            item->setData(Qt::UserRole, QByteArray::fromStdString((folder == "/" ? "" : folder) + "/" + name));
        }
        const bool any = m_unlisted->count() > 0;
        m_unlistedLabel->setVisible(any);
        m_unlisted->setVisible(any);
    }

    void pick(QListWidgetItem* item)
    {
        m_picked = item->data(Qt::UserRole).toByteArray().toStdString();
        m_pickedShown = item->text();
        m_unlisted->setCurrentItem(item);
        m_picking = true;
        if (QLineEdit* field = nameField())
            field->setText(m_pickedShown);
        m_picking = false;
    }

    // True when nothing is at `file` (a link counts, also a dangling one),
    // or when the person agrees to replace it.
    bool replaceConfirmed(const std::string& file)
    {
        struct stat status {};
        if (::lstat(file.c_str(), &status) != 0)
            return true;
        const std::string::size_type slash = file.find_last_of('/');
        const QString name = shownNative(slash == std::string::npos ? file : file.substr(slash + 1));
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
    std::string m_chosen;
    QLabel* m_unlistedLabel = nullptr;
    QListWidget* m_unlisted = nullptr;
    // The native path picked in that list, and how the name field shows it.
    std::string m_picked;
    QString m_pickedShown;
    bool m_picking = false;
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
    dialog.addUnlistedNames(nativeFileName());

    if (dialog.exec() != QDialog::Accepted)
        return false;
    const std::string& chosen = dialog.chosen();
    setNativeFileName(nativeToCodePage(chosen), chosen);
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
