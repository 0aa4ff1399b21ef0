#include "frame_editor/TextFont.h"

#include "platform/SettingsStore.h"
#include "platform/EngineText.h"
#include "storage/StoredColour.h"
#include "vbscript/VbNumbers.h"

#include <algorithm>
#include <cmath>

namespace frame_editor {

namespace {

const QString Application = QStringLiteral("Settings");
const QString Section = QStringLiteral("A");

double Number(const QString& text, double fallback)
{
    try {
        const double value = vb::Val(platform::View(text));
        return std::isfinite(value) ? value : fallback;
    } catch (...) {
        return fallback;
    }
}

bool Flag(const platform::SettingsStore& store, const QString& key)
{
    return Number(store.GetSetting(Application, Section, key, QStringLiteral("0")), 0) == 1;
}

QString FlagText(bool on)
{
    return on ? QStringLiteral("1") : QStringLiteral("0");
}

} // namespace

TextFont LoadTextFontSettings()
{
    const platform::SettingsStore store;
    TextFont font;
    const double colour = Number(store.GetSetting(Application, Section, QStringLiteral("LastFontColor"), QStringLiteral("32768")), 32768);
    font.colour = qint32(std::clamp(colour, -2147483648.0, 2147483647.0));
    font.bold = Flag(store, QStringLiteral("LastFontBold_2"));
    font.italic = Flag(store, QStringLiteral("LastFontItalic_2"));
    font.name = store.GetSetting(Application, Section, QStringLiteral("LastFontName"), QStringLiteral("Arial"));
    font.size = Number(store.GetSetting(Application, Section, QStringLiteral("LastFontSize"), QStringLiteral("12")), 12);
    font.strikethrough = Flag(store, QStringLiteral("LastFontStrikethru_2"));
    font.underline = Flag(store, QStringLiteral("LastFontUnderline_2"));
    return font;
}

void SaveTextFontSettings(const TextFont& font)
{
    platform::SettingsStore store;
    store.SaveSetting(Application, Section, QStringLiteral("LastFontName"), font.name);
    store.SaveSetting(Application, Section, QStringLiteral("LastFontSize"), QString::number(font.size, 'g', 7));
    store.SaveSetting(Application, Section, QStringLiteral("LastFontBold_2"), FlagText(font.bold));
    store.SaveSetting(Application, Section, QStringLiteral("LastFontItalic_2"), FlagText(font.italic));
    store.SaveSetting(Application, Section, QStringLiteral("LastFontStrikethru_2"), FlagText(font.strikethrough));
    store.SaveSetting(Application, Section, QStringLiteral("LastFontUnderline_2"), FlagText(font.underline));
    store.SaveSetting(Application, Section, QStringLiteral("LastFontColor"), QString::number(font.colour));
}

TextFont FontOfTextBox(const storage::TextBoxFile& text)
{
    TextFont font;
    font.name = text.effectiveFontName();
    font.size = text.FontSize;
    font.bold = text.FontBold;
    font.italic = text.FontItalic;
    font.strikethrough = text.FontStrikethru;
    font.underline = text.FontUnderline;
    font.colour = text.ForeColor;
    return font;
}

void ApplyFontToTextBox(const TextFont& font, storage::TextBoxFile& text)
{
    text.FontName = font.name;
    text.FontSize = font.size;
    text.FontBold = font.bold;
    text.FontItalic = font.italic;
    text.FontStrikethru = font.strikethrough;
    text.FontUnderline = font.underline;
    text.ForeColor = font.colour;
}

QColor ToQColor(qint32 colour)
{
    return storage::StoredColour(colour);
}

qint32 FromQColor(const QColor& colour)
{
    return storage::StoredColourNumber(colour);
}

} // namespace frame_editor
