#include "platform/widgets/qt/QtConvert.h"
#include "platform/widgets/TOpenDialog.h"
#include "platform/widgets/TSaveDialog.h"

#include "ModalDriver.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QTemporaryDir>

#include <gtest/gtest.h>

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

// Replacing an existing file asks nothing: the dialog closes at once with
// the name as typed, even under the "all files" filter with no extension.
TEST(FileDialog, SaveReplacesWithoutAskingAndAddsNoExtension)
{
    QTemporaryDir dir;
    const QString folder = canonical(dir.path());
    QFile existing(folder + "/lettre");
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    existing.close();

    TSaveDialog save(nullptr);
    save.setFilter(textFilter);
    save.setFileName(bytes(folder + "/lettre"));
    Shown shown;
    ASSERT_TRUE(runDialog(save, shown, QString(), 0, true));
    EXPECT_EQ(shown.title, QStringLiteral("Enregistrer sous"));
    EXPECT_EQ(save.fileName(), bytes(folder + "/lettre"));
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
