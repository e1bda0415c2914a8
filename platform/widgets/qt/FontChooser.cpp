/*
 * Shows a TFont in a set of controls and turns those controls back into a TFont. chosenFont starts
 * from a copy of the initial font and compares family and colour with what the controls first
 * showed, so a value the lists can only approximate survives when untouched. A change in a control
 * runs updateSample, which draws the sample from chosenFont's own result. The controls and both
 * remembered starting values must therefore be in place before the first updateSample.
 */
#include "platform/widgets/qt/FontChooser.h"

#include "platform/model/IdentTables.h"
#include "platform/widgets/qt/QtConvert.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFontComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPixmap>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <array>

namespace velmora::platform {

namespace {

// One row of the colour list. Its index in basicColors is also its index in m_color, which
// chosenFont relies on, so the combo box must be filled in the array's order.
struct NamedColor {
    std::int32_t value;
    const char16_t* name;
};

// The sixteen basic colours the dialog offers, as colour values (red in the
// low byte).
constexpr std::array<NamedColor, 16> basicColors{{
    {0x000000, u"Noir"},
    {0x000080, u"Bordeaux"},
    {0x008000, u"Vert"},
    {0x008080, u"Olive"},
    {0x800000, u"Bleu marine"},
    {0x800080, u"Violet"},
    {0x808000, u"Sarcelle"},
    {0x808080, u"Gris"},
    {0xC0C0C0, u"Argent"},
    {0x0000FF, u"Rouge"},
    {0x00FF00, u"Citron vert"},
    {0x00FFFF, u"Jaune"},
    {0xFF0000, u"Bleu"},
    {0xFF00FF, u"Fuchsia"},
    {0xFFFF00, u"Aqua"},
    {0xFFFFFF, u"Blanc"},
}};

// The style list's rows, in order.
constexpr std::array<const char16_t*, 4> styleNames{u"Normal", u"Gras", u"Italique", u"Gras italique"};

// Upper end of the size box. With the lower end of 1 it keeps the height that chosenFont sets
// between -999 and -1.
constexpr int maxPixels = 999;

QIcon swatch(std::int32_t color)
{
    QPixmap pixmap(16, 12);
    pixmap.fill(toQColor(color));
    return QIcon(pixmap);
}

// The basic colour nearest to `color` as it shows, so that a system colour
// (window text) selects the colour it looks like.
int nearestColor(std::int32_t color)
{
    const QColor shown = toQColor(color);
    int best = 0;
    // Negative means that nothing has been compared yet, so the first colour is always taken.
    int bestDistance = -1;
    for (std::size_t i = 0; i < basicColors.size(); ++i) {
        const QColor c = toQColor(basicColors[i].value);
        const int dr = c.red() - shown.red();
        const int dg = c.green() - shown.green();
        const int db = c.blue() - shown.blue();
        // Squared distance in red, green and blue. For a shown colour of (200, 0, 0), "Bordeaux"
        // (128, 0, 0) gives 72 * 72 = 5184 and "Rouge" (255, 0, 0) gives 55 * 55 = 3025, so
        // "Rouge" at index 9 wins.
        const int distance = dr * dr + dg * dg + db * db;
        // The strict comparison keeps the earlier entry on a tie.
        if (bestDistance < 0 || distance < bestDistance) {
            best = static_cast<int>(i);
            bestDistance = distance;
        }
    }
    return best;
}

} // namespace

FontChooser::FontChooser(const TFont& initial, bool showEffects, QWidget* parent)
    : QDialog(parent), m_initial(initial)
{
    setWindowTitle(QStringLiteral("Police"));

    m_family = new QFontComboBox;
    m_family->setObjectName(QStringLiteral("family"));
    m_style = new QListWidget;
    m_style->setObjectName(QStringLiteral("style"));
    for (const char16_t* name : styleNames)
        m_style->addItem(QString::fromUtf16(name));
    // Makes all the styles visible without scrolling. The rows must already be added, since
    // sizeHintForRow gives -1 for a missing row. With rows of 17 pixels and a frame of 1 the
    // height is 4 * 17 + 2 + 4 = 74.
    m_style->setFixedHeight(m_style->sizeHintForRow(0) * static_cast<int>(styleNames.size()) +
                            2 * m_style->frameWidth() + 4);
    m_size = new QSpinBox;
    m_size->setObjectName(QStringLiteral("size"));
    m_size->setRange(1, maxPixels);
    m_strikeOut = new QCheckBox(QString::fromUtf16(u"Barr\u00E9"));
    m_strikeOut->setObjectName(QStringLiteral("strikeOut"));
    m_underline = new QCheckBox(QString::fromUtf16(u"Soulign\u00E9"));
    m_underline->setObjectName(QStringLiteral("underline"));
    m_color = new QComboBox;
    m_color->setObjectName(QStringLiteral("color"));
    for (const NamedColor& c : basicColors)
        m_color->addItem(swatch(c.value), QString::fromUtf16(c.name));
    m_sample = new QLabel(QStringLiteral("AaBbYyZz"));
    m_sample->setObjectName(QStringLiteral("sample"));
    m_sample->setAlignment(Qt::AlignCenter);
    m_sample->setMinimumSize(180, 60);

    // The starting state, from the font.
    const QFont start = toQFont(initial);
    m_family->setCurrentFont(start);
    // Read back from the box rather than taken from the font, because the box may show another
    // family than the one asked for. chosenFont compares against what was shown.
    m_initialFamily = m_family->currentFont().family();
    const SetMask style = initial.style();
    // Bold counts 1 and italic 2, which gives the row in styleNames: italic alone is row 2, both
    // together row 3. chosenFont undoes this sum, so the order of the names must not change on its
    // own.
    const int styleRow = (inSet(style, fsBold) ? 1 : 0) + (inSet(style, fsItalic) ? 2 : 0);
    m_style->setCurrentRow(styleRow);
    m_size->setValue(start.pixelSize());
    // The effects are filled in even when showEffects is false; chosenFont reads the hidden
    // controls too and so keeps the font's underline and strike-out.
    m_strikeOut->setChecked(inSet(style, fsStrikeOut));
    m_underline->setChecked(inSet(style, fsUnderline));
    m_initialColorIndex = nearestColor(initial.color());
    m_color->setCurrentIndex(m_initialColorIndex);

    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("Police :")), 0, 0);
    grid->addWidget(new QLabel(QStringLiteral("Style :")), 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Taille (pixels) :")), 0, 2);
    grid->addWidget(m_family, 1, 0, Qt::AlignTop);
    grid->addWidget(m_style, 1, 1);
    grid->addWidget(m_size, 1, 2, Qt::AlignTop);

    auto* effects = new QGroupBox(QStringLiteral("Effets"));
    auto* effectsLayout = new QVBoxLayout(effects);
    effectsLayout->addWidget(m_strikeOut);
    effectsLayout->addWidget(m_underline);
    effectsLayout->addWidget(new QLabel(QStringLiteral("Couleur :")));
    effectsLayout->addWidget(m_color);
    effects->setVisible(showEffects);

    auto* sampleBox = new QGroupBox(QStringLiteral("Exemple"));
    auto* sampleLayout = new QVBoxLayout(sampleBox);
    sampleLayout->addWidget(m_sample);

    auto* lower = new QHBoxLayout;
    lower->addWidget(effects);
    lower->addWidget(sampleBox, 1);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("OK"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Annuler"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    // The controls in the nested layouts get the dialog as their parent or ancestor once those
    // layouts are added here, and are deleted with it.
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(lower);
    layout->addWidget(buttons);

    // Connected only after the starting state is set, so filling the controls does not run
    // updateSample on a half-built window. The call at the end draws the first sample.
    connect(m_family, &QFontComboBox::currentFontChanged, this, [this] { updateSample(); });
    connect(m_style, &QListWidget::currentRowChanged, this, [this] { updateSample(); });
    connect(m_size, &QSpinBox::valueChanged, this, [this] { updateSample(); });
    connect(m_strikeOut, &QCheckBox::toggled, this, [this] { updateSample(); });
    connect(m_underline, &QCheckBox::toggled, this, [this] { updateSample(); });
    connect(m_color, &QComboBox::currentIndexChanged, this, [this] { updateSample(); });
    updateSample();
}

TFont FontChooser::chosenFont() const
{
    // The copy carries over whatever the window has no control for, such as the character set.
    TFont font = m_initial;
    const QString family = m_family->currentFont().family();
    if (family != m_initialFamily)
        font.setName(fromQString(family));
    // The size goes in as a negative height: 12 in the box sets -12.
    font.setHeight(-m_size->value());
    const int row = m_style->currentRow();
    // Built from the empty set, so a style that was switched off does not linger from the initial
    // font. With no row selected the row is -1 and neither bold nor italic is added.
    SetMask style = 0;
    if (row == 1 || row == 3)
        style |= setOf({fsBold});
    if (row == 2 || row == 3)
        style |= setOf({fsItalic});
    if (m_underline->isChecked())
        style |= setOf({fsUnderline});
    if (m_strikeOut->isChecked())
        style |= setOf({fsStrikeOut});
    font.setStyle(style);
    // An initial colour of 0x0000C8 shows as "Rouge" and stays 0x0000C8 while that row is
    // selected; picking "Bleu" sets 0xFF0000. Going back to the starting row restores the initial
    // colour, not the table's.
    if (m_color->currentIndex() != m_initialColorIndex)
        font.setColor(basicColors[static_cast<std::size_t>(m_color->currentIndex())].value);
    return font;
}

void FontChooser::updateSample()
{
    const TFont font = chosenFont();
    QFont shown = toQFont(font);
    // chosenFont may still carry the initial family name, so the sample takes the family that the
    // box shows.
    shown.setFamily(m_family->currentFont().family());
    m_sample->setFont(shown);
    // Starting from the label's own palette changes the text colour alone and keeps its other
    // colours.
    QPalette palette = m_sample->palette();
    palette.setColor(QPalette::WindowText, toQColor(font.color()));
    m_sample->setPalette(palette);
}

} // namespace velmora::platform
