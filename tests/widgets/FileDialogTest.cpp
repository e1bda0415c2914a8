#include "platform/widgets/qt/QtConvert.h"
#include "platform/widgets/TOpenDialog.h"
#include "platform/widgets/TSaveDialog.h"

#include "tests/support/ModalDriver.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QAbstractButton>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <set>
#include <string>

#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace velmora::platform;
using velmora::test::driveModal;

namespace {

const std::string textFilter = "Fichiers textes (*.txt)|*.txt|Tous (*.*)|*.*";

std::string bytes(const QString& s) { return fromQString(s); }

QString canonical(const QString& path) { return QFileInfo(path).canonicalFilePath(); }

QLineEdit* nameField(QFileDialog& d) { return d.findChild<QLineEdit*>(QStringLiteral("fileNameEdit")); }

// What the dialog shows at its opening.
struct Shown {
    QString title;
    QString folder;
    QString name;
    QString filter;
};

// Opens the dialog, notes what it shows, then types `typed` (when given),
// picks filter `filterIndex` (0-based, when >= 0) and answers OK or Cancel.
bool runDialog(TOpenDialog& dialog, Shown& shown, const QString& typed, int filterIndex, bool ok)
{
    bool result = false;
    bool driven = driveModal<QFileDialog>([&] { result = dialog.execute(); }, [&](QFileDialog& d) {
        shown = {d.windowTitle(), canonical(d.directory().absolutePath()), nameField(d)->text(),
                 d.selectedNameFilter()};
        if (!typed.isNull())
            nameField(d)->setText(typed);
        if (filterIndex >= 0)
            d.selectNameFilter(d.nameFilters().at(filterIndex));
        if (ok)
            static_cast<QDialog&>(d).accept();
        else
            static_cast<QDialog&>(d).reject();
    });
    EXPECT_TRUE(driven);
    return result;
}

// The proposal: the folder of FileName shown, its name in the field, the
// first filter; OK stores the typed name as typed (no extension added,
// although it does not exist) and the chosen filter.
TEST(FileDialog, ProposesFileNameAndStoresTheChoice)
{
    QTemporaryDir dir;
    const QString folder = canonical(dir.path());
    TOpenDialog open(nullptr);
    open.setName("OpenDialog1");
    open.setFilter(textFilter);
    open.setFileName(bytes(folder + "/lettre.txt"));

    Shown shown;
    ASSERT_TRUE(runDialog(open, shown, QStringLiteral("autre"), 1, true));
    EXPECT_EQ(shown.title, QStringLiteral("Ouvrir"));
    EXPECT_EQ(shown.folder, folder);
    EXPECT_EQ(shown.name, QStringLiteral("lettre.txt"));
    EXPECT_TRUE(shown.filter.startsWith(QStringLiteral("Fichiers textes"))) << bytes(shown.filter);
    EXPECT_EQ(open.fileName(), bytes(folder + "/autre"));
    EXPECT_EQ(open.filterIndex(), 2);

    // The next opening proposes the last choice and keeps the filter.
    ASSERT_TRUE(runDialog(open, shown, QString(), -1, true));
    EXPECT_EQ(shown.name, QStringLiteral("autre"));
    EXPECT_TRUE(shown.filter.startsWith(QStringLiteral("Tous"))) << bytes(shown.filter);
}

TEST(FileDialog, CancelKeepsNameAndFilter)
{
    QTemporaryDir dir;
    const QString folder = canonical(dir.path());
    TOpenDialog open(nullptr);
    open.setFilter(textFilter);
    open.setFileName(bytes(folder + QString::fromUtf8("/gardé.txt")));
    Shown shown;
    EXPECT_FALSE(runDialog(open, shown, QStringLiteral("autre"), 1, false));
    EXPECT_EQ(open.fileName(), bytes(folder + QString::fromUtf8("/gardé.txt")));
    EXPECT_EQ(open.filterIndex(), 1);
}

// The question a save dialog asks before replacing a file, answered once it
// is up; null when none came.
struct Question {
    QString text;
    QStringList buttons;
};

void answerTheQuestion(const QString& button, std::optional<Question>& seen)
{
    QTimer::singleShot(20, [button, &seen] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        Question q{box->text(), {}};
        for (QAbstractButton* b : box->buttons())
            q.buttons << b->text();
        seen = q;
        if (button.isEmpty()) {
            QTest::keyClick(box, Qt::Key_Return);
            return;
        }
        for (QAbstractButton* b : box->buttons()) {
            if (b->text() == button)
                b->click();
        }
    });
}

// Replacing an existing file asks first, in French; Enter answers No, the
// safe answer, which leaves the dialog open; Yes takes the name as typed,
// with no extension added.
TEST(FileDialog, SaveAsksBeforeReplacingAndAddsNoExtension)
{
    QTemporaryDir dir;
    const QString folder = canonical(dir.path());
    QFile existing(folder + "/lettre");
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    existing.close();

    for (const QString& answer : {QString(), QStringLiteral("&Non"), QStringLiteral("&Oui")}) {
        SCOPED_TRACE(answer.toStdString());
        TSaveDialog save(nullptr);
        save.setFilter(textFilter);
        save.setFileName(bytes(folder + "/autre"));
        std::optional<Question> question;
        bool stillOpen = false;
        bool result = false;
        const bool driven = driveModal<QFileDialog>([&] { result = save.execute(); }, [&](QFileDialog& d) {
            nameField(d)->setText(QStringLiteral("lettre"));
            answerTheQuestion(answer, question);
            static_cast<QDialog&>(d).accept();
            stillOpen = d.isVisible();
            if (stillOpen)
                d.reject();
        });
        EXPECT_TRUE(driven);
        ASSERT_TRUE(question.has_value());
        EXPECT_EQ(question->text, QString::fromUtf16(u"Le fichier \u00AB\u00A0lettre\u00A0\u00BB existe d\u00E9j\u00E0.\n"
                                                     u"Voulez-vous le remplacer\u00A0?"));
        EXPECT_EQ(question->buttons, (QStringList{QStringLiteral("&Oui"), QStringLiteral("&Non")}));
        const bool yes = answer == QStringLiteral("&Oui");
        EXPECT_EQ(result, yes);
        EXPECT_EQ(stillOpen, !yes);
        EXPECT_EQ(save.fileName(), bytes(folder + (yes ? "/lettre" : "/autre")));
    }
}

// A typed name comes back exactly: double quotes are part of it, not the
// borders of several names, and a character the code page lacks is "?" in
// FileName but itself in the native name.
TEST(FileDialog, TypedNamesComeBackExactly)
{
    QTemporaryDir dir;
    const QString folder = canonical(dir.path());
    struct Case {
        QString typed;
        std::string fileName;
    };
    const Case cases[] = {
        {QStringLiteral("a \"quoted\" name.txt"), "a \"quoted\" name.txt"},
        {QStringLiteral("\"un\" \"deux\""), "\"un\" \"deux\""},
        {QString::fromUtf16(u"\u03A9mega.txt"), "?mega.txt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fileName);
        TSaveDialog save(nullptr);
        save.setFileName(bytes(folder + "/x"));
        Shown shown;
        ASSERT_TRUE(runDialog(save, shown, c.typed, -1, true));
        EXPECT_EQ(save.fileName(), bytes(folder) + "/" + c.fileName);
        EXPECT_EQ(save.nativeFileName(), (folder + "/" + c.typed).toStdString());

        // The next opening proposes the exact name.
        ASSERT_FALSE(runDialog(save, shown, QString(), -1, false));
        EXPECT_EQ(shown.name, c.typed);
    }
}

// An untitled document proposes the start of its text, which names no
// folder: the dialog opens in the working folder with that name.
TEST(FileDialog, NameWithoutFolderOpensInTheWorkingFolder)
{
    TSaveDialog save(nullptr);
    save.setFilter(textFilter);
    save.setFileName("Bonjour");
    Shown shown;
    EXPECT_FALSE(runDialog(save, shown, QString(), -1, false));
    EXPECT_EQ(shown.folder, canonical(QDir::currentPath()));
    EXPECT_EQ(shown.name, QStringLiteral("Bonjour"));
}

} // namespace

namespace {

// The names of the files (not folders) in `folder` that were opened while it
// lived, through inotify.
class OpenedFiles {
public:
    explicit OpenedFiles(const std::string& folder)
        : m_fd(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC)), m_watch(::inotify_add_watch(m_fd, folder.c_str(), IN_OPEN | IN_ACCESS))
    {
    }
    ~OpenedFiles() { ::close(m_fd); }

    std::set<std::string> names() const
    {
        std::set<std::string> opened;
        alignas(inotify_event) char buffer[8192];
        ssize_t count;
        while ((count = ::read(m_fd, buffer, sizeof buffer)) > 0) {
            for (char* p = buffer; p < buffer + count;) {
                const auto* event = reinterpret_cast<const inotify_event*>(p);
                if (event->len > 0 && !(event->mask & IN_ISDIR))
                    opened.insert(event->name);
                p += sizeof(inotify_event) + event->len;
            }
        }
        return opened;
    }

    bool watching() const { return m_fd >= 0 && m_watch >= 0; }

private:
    int m_fd;
    int m_watch;
};

} // namespace

// Showing a folder's files, while a name is typed or pasted, reads none of
// them: a file's type is told by its name, never by its content, since a
// file's content may never come (a named pipe, /proc/kmsg).
TEST(FileDialog, ListingAFolderReadsNoFile)
{
    QTemporaryDir dir;
    const QString folder = canonical(dir.path());
    for (const char* name : {"notes", "page.html", "image.png", "lettre.txt", "sans-nom"}) {
        QFile file(folder + "/" + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("<html><body>Bonjour</body></html>\n");
    }
    ASSERT_EQ(::mkfifo((folder + "/tube").toLocal8Bit().constData(), 0600), 0);
    OpenedFiles opened(folder.toStdString());
    ASSERT_TRUE(opened.watching());

    for (int filter : {0, 1}) {
        TOpenDialog open(nullptr);
        open.setFilter(textFilter);
        open.setFilterIndex(filter + 1);
        open.setFileName(bytes(folder + "/x"));
        Shown shown;
        const bool driven = driveModal<QFileDialog>([&] { open.execute(); }, [&](QFileDialog& d) {
            nameField(d)->setText(folder + "/");
            QTest::qWait(300);
            nameField(d)->setText(folder + "/n");
            QTest::qWait(300);
            d.setViewMode(QFileDialog::Detail);
            QTest::qWait(300);
            d.reject();
        });
        EXPECT_TRUE(driven);
    }
    EXPECT_EQ(opened.names(), std::set<std::string>{});
}

// Names that are not UTF-8, which Qt's own list leaves out, show in a list of
// their own, under their code-page reading, as far as the filter takes them;
// a double click chooses the file by its bytes, and the next opening picks
// it again, so that OK chooses it once more.
TEST(FileDialog, NamesThatAreNotUtf8ShowAndComeBackAsTheirBytes)
{
    QTemporaryDir dir;
    const std::string folder = canonical(dir.path()).toStdString();
    // The temporary folder goes with a listing of Qt's, which cannot see
    // these names.
    struct Removal {
        std::string folder;
        ~Removal()
        {
            for (const char* name : {"caf\xE9.txt", "\xC9t\xE9.log"})
                ::unlink((folder + "/" + name).c_str());
            ::rmdir((folder + "/dossier-\xE9").c_str());
        }
    } removal{folder};
    for (const std::string name : {"caf\xE9.txt", "\xC9t\xE9.log", "ok.txt"}) {
        std::FILE* file = std::fopen((folder + "/" + name).c_str(), "w");
        ASSERT_NE(file, nullptr);
        std::fclose(file);
    }
    ASSERT_EQ(::mkdir((folder + "/dossier-\xE9").c_str(), 0700), 0);

    struct Case {
        int filter; // 0-based
        QStringList shown;
    };
    const Case cases[] = {
        {0, {QString::fromUtf16(u"caf\u00E9.txt")}},
        {1, {QString::fromUtf16(u"caf\u00E9.txt"), QString::fromUtf16(u"\u00C9t\u00E9.log")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.filter);
        TOpenDialog open(nullptr);
        open.setFilter(textFilter);
        open.setFilterIndex(c.filter + 1);
        open.setFileName(folder + "/ok.txt");
        QStringList shown;
        bool result = false;
        const bool driven = driveModal<QFileDialog>([&] { result = open.execute(); }, [&](QFileDialog& d) {
            auto* list = d.findChild<QListWidget*>(QStringLiteral("unlistedNames"));
            ASSERT_NE(list, nullptr);
            for (int i = 0; i < list->count(); ++i)
                shown << list->item(i)->text();
            if (!list->isVisible() || list->count() == 0)
                return d.reject();
            emit list->itemActivated(list->item(0));
        });
        EXPECT_TRUE(driven);
        EXPECT_EQ(shown, c.shown);
        ASSERT_TRUE(result);
        EXPECT_EQ(open.nativeFileName(), folder + "/caf\xE9.txt");
        EXPECT_EQ(open.fileName(), folder + "/caf\xE9.txt");

        Shown again;
        ASSERT_TRUE(runDialog(open, again, QString(), -1, true));
        EXPECT_EQ(again.name, QString::fromUtf16(u"caf\u00E9.txt"));
        EXPECT_EQ(open.nativeFileName(), folder + "/caf\xE9.txt");
    }

    // A folder of UTF-8 names alone shows no such list.
    QTemporaryDir plain;
    TOpenDialog open(nullptr);
    open.setFileName(canonical(plain.path()).toStdString() + "/x");
    bool listShown = true;
    driveModal<QFileDialog>([&] { open.execute(); }, [&](QFileDialog& d) {
        listShown = d.findChild<QListWidget*>(QStringLiteral("unlistedNames"))->isVisible();
        d.reject();
    });
    EXPECT_FALSE(listShown);
}
