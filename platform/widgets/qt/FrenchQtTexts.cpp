#include "platform/widgets/qt/FrenchQtTexts.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>

#include <cstring>

namespace velmora::platform {

namespace {

struct Text {
    const char* context;
    const char* source;
    const char* french;
};

// Texts the catalogue of Qt 6.4 lacks: the file dialog names the kind of
// each entry through Qt's icon provider, whose texts it does not carry under
// their current context, and the print dialog's two-sided settings.
constexpr Text missingTexts[] = {
    {"QAbstractFileIconProvider", "Drive", "Lecteur"},
    {"QAbstractFileIconProvider", "Folder", "Dossier"},
    {"QAbstractFileIconProvider", "Shortcut", "Raccourci"},
    {"QAbstractFileIconProvider", "Unknown", "Inconnu"},
    {"QAbstractFileIconProvider", "File", "Fichier"},
    {"QAbstractFileIconProvider", "%1 File", "Fichier %1"},
    // The print dialog's Options tab.
    {"QPrintSettingsOutput", "Double Sided Printing", "Impression recto verso"},
    {"QPrintSettingsOutput", "Off", "Désactivée"},
    {"QPrintSettingsOutput", "Long side binding", "Reliure côté long"},
    {"QPrintSettingsOutput", "Short side binding", "Reliure côté court"},
};

} // namespace

QString FrenchQtTexts::Supplement::translate(const char* context, const char* sourceText, const char*, int) const
{
    if (!context || !sourceText)
        return {};
    for (const Text& t : missingTexts) {
        if (std::strcmp(context, t.context) == 0 && std::strcmp(sourceText, t.source) == 0)
            return QString::fromUtf8(t.french);
    }
    return {};
}

FrenchQtTexts::FrenchQtTexts()
{
    // Translators installed later are asked first: the supplement goes in
    // before the catalogue, so that it only fills the catalogue's gaps.
    QCoreApplication::installTranslator(&m_supplement);
    m_catalogueLoaded = m_catalogue.load(QLocale(QLocale::French), QStringLiteral("qtbase"), QStringLiteral("_"),
                                         QLibraryInfo::path(QLibraryInfo::TranslationsPath));
    if (m_catalogueLoaded)
        QCoreApplication::installTranslator(&m_catalogue);
}

FrenchQtTexts::~FrenchQtTexts()
{
    if (m_catalogueLoaded)
        QCoreApplication::removeTranslator(&m_catalogue);
    QCoreApplication::removeTranslator(&m_supplement);
}

} // namespace velmora::platform
