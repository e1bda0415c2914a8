#include "platform/widgets/qt/FrenchQtTexts.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>
#include <QPrintDialog>
#include <QPrinter>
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

// The print dialog's Options tab has no English word left: its two-sided
// settings are in neither Qt's catalogue nor the dialog's own texts.
TEST(FrenchQtTexts, ThePrintDialogsOptionsAreFrench)
{
    FrenchQtTexts texts;
    QPrinter printer;
    QPrintDialog dialog(&printer);
    QStringList shown;
    for (QWidget* w : dialog.findChildren<QWidget*>()) {
        if (auto* label = qobject_cast<QLabel*>(w))
            shown << label->text();
        else if (auto* button = qobject_cast<QAbstractButton*>(w))
            shown << button->text();
        else if (auto* group = qobject_cast<QGroupBox*>(w))
            shown << group->title();
    }
    EXPECT_TRUE(shown.contains(QStringLiteral("Impression recto verso"))) << shown.join(QLatin1Char('|')).toStdString();
    for (const char* english : {"Double Sided Printing", "Off", "Long side binding", "Short side binding"})
        EXPECT_FALSE(shown.contains(QLatin1String(english))) << english;
}
