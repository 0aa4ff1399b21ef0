// The font dialog behind OpenFileDialogService::chooseFont: family, size, the four effects and
// the sixteen basic colours, with a sample of the choice.
#include "storage/windows/OpenFileDialog.h"

#include "platform/TextColour.h"
#include "storage/StoredColour.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFontDatabase>
#include <QFormLayout>
#include <QLabel>
#include <QPixmap>
#include <QVBoxLayout>

namespace storage {

namespace {

// The position in this list is the n passed to BasicColourNumber, so both must keep the same
// order: the entry at index 1, "Navy", is shown beside the colour number that BasicColourNumber(1)
// returns.
const char* const BasicColourNames[16] = {"Black", "Navy", "Green", "Teal", "Maroon", "Purple", "Olive", "Silver",
                                          "Gray", "Blue", "Lime", "Aqua", "Red", "Fuchsia", "Yellow", "White"};

} // namespace

// Builds the dialog from the initial font, runs it modally and reads the controls only after OK.
// Cancelling or closing the dialog gives nullopt, so the caller can tell "no choice" from a choice
// equal to the initial font.
std::optional<TextFont> ShowFontChoiceDialog(const TextFont& initial)
{
    QDialog dialog(QApplication::activeWindow());
    dialog.setWindowTitle(QStringLiteral("Font"));
    // The names as the project stores them: a font this system substitutes (Arial) keeps its own
    // name unless the author picks another.
    auto* family = new QComboBox(&dialog);
    // Being editable lets the box hold a family that is not in the list, typed by the user or set
    // from the initial font.
    family->setEditable(true);
    QStringList families = QFontDatabase::families();
    // The comparison ignores case, so "arial" is not added beside an installed "Arial", while the
    // edit text still shows the name as it was given.
    if (!families.contains(initial.name, Qt::CaseInsensitive))
        families.prepend(initial.name);
    family->addItems(families);
    family->setCurrentText(initial.name);
    auto* size = new QDoubleSpinBox(&dialog);
    // The range and decimals are set before the value because the spin box clamps and rounds on
    // setValue: with its default maximum of 99.99, a size of 120 would be cut. An initial size
    // below 1 becomes 1, and 10.26 becomes 10.3, which OK then returns.
    size->setRange(1, 1638);
    size->setDecimals(1);
    size->setValue(initial.size);
    auto* bold = new QCheckBox(QStringLiteral("Bold"), &dialog);
    bold->setChecked(initial.bold);
    auto* italic = new QCheckBox(QStringLiteral("Italic"), &dialog);
    italic->setChecked(initial.italic);
    auto* strikethrough = new QCheckBox(QStringLiteral("Strikeout"), &dialog);
    strikethrough->setChecked(initial.strikethrough);
    auto* underline = new QCheckBox(QStringLiteral("Underline"), &dialog);
    underline->setChecked(initial.underline);
    auto* colour = new QComboBox(&dialog);
    for (int n = 0; n < 16; ++n) {
        const qint32 value = BasicColourNumber(n);
        QPixmap swatch(16, 12);
        swatch.fill(StoredColour(value));
        // The colour number travels as the item's data; findData, the sample and the result all
        // use it, not the name or the row.
        colour->addItem(QIcon(swatch), QString::fromLatin1(BasicColourNames[n]), value);
    }
    // A colour outside the sixteen gives -1 here and gets its own "Custom" row at the top, so
    // pressing OK without touching the colour returns the same number.
    int current = colour->findData(initial.colour);
    if (current < 0) {
        QPixmap swatch(16, 12);
        swatch.fill(StoredColour(initial.colour));
        colour->insertItem(0, QIcon(swatch), QStringLiteral("Custom"), initial.colour);
        current = 0;
    }
    colour->setCurrentIndex(current);
    auto* sample = new QLabel(QStringLiteral("AaBbYyZz"), &dialog);
    sample->setMinimumHeight(48);
    sample->setAlignment(Qt::AlignCenter);
    // Captures the local control pointers by reference, so its connections must not outlive this
    // function. The dialog, itself a local, is their context object, and its destruction ends
    // them.
    const auto updateSample = [&] {
        QFont font(family->currentText());
        // Only the sample is capped: a size of 72 is drawn at 36 points but still returned as 72.
        font.setPointSizeF(std::min(size->value(), 36.0));
        font.setBold(bold->isChecked());
        font.setItalic(italic->isChecked());
        font.setStrikeOut(strikethrough->isChecked());
        font.setUnderline(underline->isChecked());
        sample->setFont(font);
        platform::SetTextColour(sample, StoredColour(colour->currentData().toInt()));
    };
    // The signals below fire only on later changes, so the first sample has to be drawn by hand.
    updateSample();
    QObject::connect(family, &QComboBox::currentTextChanged, &dialog, updateSample);
    QObject::connect(size, &QDoubleSpinBox::valueChanged, &dialog, updateSample);
    for (QCheckBox* box : {bold, italic, strikethrough, underline})
        QObject::connect(box, &QCheckBox::toggled, &dialog, updateSample);
    QObject::connect(colour, &QComboBox::currentIndexChanged, &dialog, updateSample);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Font:"), family);
    form->addRow(QStringLiteral("Size:"), size);
    form->addRow(QStringLiteral("Effects:"), bold);
    form->addRow(QString(), italic);
    form->addRow(QString(), strikethrough);
    form->addRow(QString(), underline);
    form->addRow(QStringLiteral("Color:"), colour);
    auto* layout = new QVBoxLayout(&dialog);
    layout->addLayout(form);
    layout->addWidget(sample);
    layout->addWidget(buttons);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    TextFont chosen;
    // A family box left blank falls back to the initial name; otherwise outer spaces are dropped,
    // so " Arial " gives "Arial".
    chosen.name = family->currentText().trimmed().isEmpty() ? initial.name : family->currentText().trimmed();
    chosen.size = size->value();
    chosen.bold = bold->isChecked();
    chosen.italic = italic->isChecked();
    chosen.strikethrough = strikethrough->isChecked();
    chosen.underline = underline->isChecked();
    chosen.colour = colour->currentData().toInt();
    return chosen;
}

} // namespace storage
