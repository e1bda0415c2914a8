#pragma once

#include "platform/model/TFont.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QFontComboBox;
class QLabel;
class QListWidget;
class QSpinBox;

namespace velmora::platform {

// The font dialog's window, in French: family, style, size in pixels, the
// effects (strike-out, underline, colour) and a sample. It starts from a
// font and gives back the chosen one; what the person left untouched keeps
// its exact value (a family the machine lacks keeps its name, a system
// colour stays that colour).
class FontChooser : public QDialog {
    Q_OBJECT

public:
    FontChooser(const TFont& initial, bool showEffects, QWidget* parent = nullptr);

    // The chosen font; its character set is the initial one.
    TFont chosenFont() const;

private:
    void updateSample();

    TFont m_initial;
    QFontComboBox* m_family;
    QListWidget* m_style;
    QSpinBox* m_size;
    QCheckBox* m_strikeOut;
    QCheckBox* m_underline;
    QComboBox* m_color;
    QLabel* m_sample;
    QString m_initialFamily;
    int m_initialColorIndex = 0;
};

} // namespace velmora::platform
