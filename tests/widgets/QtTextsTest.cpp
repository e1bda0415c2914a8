#include "platform/widgets/qt/FrenchQtTexts.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using velmora::platform::FrenchQtTexts;

// Qt's standard dialogs speak French: the texts of Qt's catalogue, and the
// file dialog's kinds of entries, which the installed catalogue lacks, so
// that no English word stands among the French ones.
TEST(FrenchQtTexts, TheFileDialogsWordsAreFrench)
{
    FrenchQtTexts texts;
    EXPECT_EQ(QCoreApplication::translate("QFileDialog", "Look in:"), QStringLiteral("Voir dans :"));
    EXPECT_EQ(QCoreApplication::translate("QFileSystemModel", "Name"), QStringLiteral("Nom"));

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QFileIconProvider icons;
    EXPECT_EQ(icons.type(QFileInfo(dir.path())), QStringLiteral("Dossier"));
    EXPECT_EQ(QCoreApplication::translate("QAbstractFileIconProvider", "Unknown"), QStringLiteral("Inconnu"));
    // A text neither knows stays as it is.
    EXPECT_EQ(QCoreApplication::translate("QAbstractFileIconProvider", "Nothing like it"),
              QStringLiteral("Nothing like it"));
}
