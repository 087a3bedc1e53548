/*
 * Turns a QTextDocument into RTF by walking each block's fragments, resolving each fragment's
 * character format into a RunFormat, and writing only the control words that changed since the run
 * before. Fonts and colours are gathered into tables as fragments are met, so the body is built
 * first and the header with both tables is put in front of it afterwards. Writer keeps the current
 * run and both tables for the whole walk, and writeRtf uses a fresh Writer on each call.
 */
#include "notes/rtfwriter.h"

#include <QColor>
#include <QFontInfo>
#include <QList>
#include <QStringList>
#include <QTextBlock>
#include <QTextCharFormat>
#include <QTextDocument>
#include <QTextFragment>

#include <cmath>

namespace {

// The character formats the writer carries, resolved against the document's defaults.
struct RunFormat
{
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strike = false;
    // 24 half-points is 12 points, but both write() and formatOf replace it with the document's
    // default size.
    int halfPoints = 24;
    int color = 0; // index into the colour table; 0: the reader's automatic colour
    int font = 0;  // index into the font table; 0: the document's default font
};

int halfPointsOf(double points)
{
    // RTF's \fs counts half-points: 10.3 pt gives lround(20.6) = 21, and every result is clamped
    // to 2..3276.
    return qBound(2, int(std::lround(points * 2.0)), 3276);
}

int defaultHalfPoints(const QTextDocument &document)
{
    const QFont font = document.defaultFont();
    if (font.pointSizeF() > 0)
        return halfPointsOf(font.pointSizeF());
    // A font sized in pixels has no point size (pointSizeF is -1), so the size the font actually
    // resolves to is used instead.
    return halfPointsOf(QFontInfo(font).pointSizeF());
}

// Text as RTF: ASCII as it is, the rest as \uN?. In a font table a semicolon would end the
// name, so there it is escaped.
void appendEscaped(QByteArray &out, const QString &text, bool fontName = false)
{
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (fontName && u == u';') {
            out += "\\'3b";
        } else if (u == u'\\' || u == u'{' || u == u'}') {
            out += '\\';
            out += char(u);
        } else if (u == u'\t') {
            out += "\\tab ";
        } else if (u == QChar::LineSeparator) {
            out += "\\line ";
        } else if (u >= 0x20 && u < 0x7F) {
            out += char(u);
        } else if (u >= 0x7F && u != QChar::ObjectReplacementCharacter) {
            out += "\\u";
            out += QByteArray::number(int(int16_t(u)));
            out += '?';
        }
        // Control characters and embedded objects have no text to write.
    }
}

class Writer
{
public:
    explicit Writer(const QTextDocument &document)
        : m_document(document), m_defaultHalfPoints(defaultHalfPoints(document))
    {
        // Font index 0 is the default family, which matches \deff0 and the default font 0 in
        // RunFormat.
        m_fonts << document.defaultFont().family();
    }

    QByteArray write()
    {
        // The tables come first in the file but are filled while the text is written.
        QByteArray body;
        body += "\\viewkind4\\uc1\\pard\\f0\\fs";
        body += QByteArray::number(m_defaultHalfPoints);
        body += ' ';
        // This matches the \fs just written, so a first fragment at the default size emits no
        // second \fs.
        m_current.halfPoints = m_defaultHalfPoints;
        for (QTextBlock block = m_document.begin(); block.isValid(); block = block.next()) {
            for (auto it = block.begin(); !it.atEnd(); ++it) {
                const QTextFragment fragment = it.fragment();
                if (!fragment.isValid())
                    continue;
                switchTo(body, formatOf(fragment.charFormat()));
                appendEscaped(body, fragment.text());
            }
            // Every block ends with \par, the last one included.
            body += "\\par\r\n";
        }

        QByteArray out = "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl";
        for (qsizetype i = 0; i < m_fonts.size(); ++i) {
            out += "{\\f" + QByteArray::number(i) + "\\fnil\\fcharset0 ";
            appendEscaped(out, m_fonts[i], true);
            out += ";}";
        }
        out += "}\r\n";
        if (!m_colors.isEmpty()) {
            // The empty first entry is colour 0, the automatic colour, which is why formatOf
            // stores the index plus one.
            out += "{\\colortbl ;";
            for (const QColor &color : std::as_const(m_colors)) {
                out += "\\red" + QByteArray::number(color.red()) + "\\green"
                    + QByteArray::number(color.green()) + "\\blue"
                    + QByteArray::number(color.blue()) + ';';
            }
            out += "}\r\n";
        }
        out += body;
        out += "}\r\n";
        return out;
    }

private:
    RunFormat formatOf(const QTextCharFormat &format)
    {
        RunFormat run;
        // Weights from DemiBold up count as bold; any lighter weight writes \b0.
        run.bold = format.fontWeight() >= QFont::DemiBold;
        run.italic = format.fontItalic();
        run.underline = format.fontUnderline();
        run.strike = format.fontStrikeOut();
        run.halfPoints = m_defaultHalfPoints;
        const int pixels = format.intProperty(QTextFormat::FontPixelSize);
        if (format.fontPointSize() > 0)
            run.halfPoints = halfPointsOf(format.fontPointSize());
        else if (pixels > 0) // pasted text may come sized in pixels: 96 to the inch
            run.halfPoints = halfPointsOf(pixels * 0.75);
        if (format.hasProperty(QTextFormat::ForegroundBrush)
            && format.foreground().style() != Qt::NoBrush) {
            const QColor color = format.foreground().color().toRgb();
            // Alpha is dropped because table entries carry only red, green and blue. Two colours
            // that differ only in alpha therefore share one entry.
            const QColor opaque(color.red(), color.green(), color.blue());
            qsizetype index = m_colors.indexOf(opaque);
            if (index < 0) {
                m_colors << opaque;
                index = m_colors.size() - 1;
            }
            run.color = int(index) + 1;
        }
        QStringList families = format.fontFamilies().toStringList();
        if (families.isEmpty() && format.hasProperty(QTextFormat::FontFamily))
            families << format.stringProperty(QTextFormat::FontFamily);
        // Only the first family is kept. A blank or missing family leaves run.font at 0, the
        // default font.
        if (!families.isEmpty() && !families.first().trimmed().isEmpty()) {
            qsizetype index = m_fonts.indexOf(families.first());
            if (index < 0) {
                m_fonts << families.first();
                index = m_fonts.size() - 1;
            }
            run.font = int(index);
        }
        return run;
    }

    // Writes only the control words that differ from the run before.
    void switchTo(QByteArray &out, const RunFormat &next)
    {
        const qsizetype before = out.size();
        auto toggle = [&out](bool was, bool is, const char *on, const char *off) {
            if (was != is)
                out += is ? on : off;
        };
        toggle(m_current.bold, next.bold, "\\b", "\\b0");
        toggle(m_current.italic, next.italic, "\\i", "\\i0");
        toggle(m_current.underline, next.underline, "\\ul", "\\ulnone");
        toggle(m_current.strike, next.strike, "\\strike", "\\strike0");
        if (m_current.font != next.font)
            out += "\\f" + QByteArray::number(next.font);
        if (m_current.halfPoints != next.halfPoints)
            out += "\\fs" + QByteArray::number(next.halfPoints);
        if (m_current.color != next.color)
            out += "\\cf" + QByteArray::number(next.color);
        // A space ends the last control word so the text that follows is not read as part of it.
        // When nothing changed, nothing is written, so no stray space enters the text.
        if (out.size() != before)
            out += ' ';
        m_current = next;
    }

    const QTextDocument &m_document;
    const int m_defaultHalfPoints;
    QStringList m_fonts;
    QList<QColor> m_colors;
    RunFormat m_current;
};

} // namespace

QByteArray writeRtf(const QTextDocument &document)
{
    return Writer(document).write();
}
