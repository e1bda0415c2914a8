#pragma once

#include <QTranslator>

namespace velmora::platform {

// Qt's own texts in French, for the parts of its standard dialogs that the
// program does not caption itself (the file, colour, print and page-setup
// dialogs): Qt's catalogue for them, and the few of their texts that the
// installed catalogue leaves in English. Installed while it lives.
class FrenchQtTexts {
public:
    FrenchQtTexts();
    ~FrenchQtTexts();
    FrenchQtTexts(const FrenchQtTexts&) = delete;
    FrenchQtTexts& operator=(const FrenchQtTexts&) = delete;

private:
    // The texts the catalogue lacks, asked only after the catalogue.
    class Supplement : public QTranslator {
    public:
        QString translate(const char* context, const char* sourceText, const char* disambiguation,
                          int n) const override;
        bool isEmpty() const override { return false; }
    };

    Supplement m_supplement;
    QTranslator m_catalogue;
    bool m_catalogueLoaded = false;
};

} // namespace velmora::platform
