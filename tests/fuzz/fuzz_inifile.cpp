// Parses arbitrary bytes as an INI file, reads keys from it, writes one and reads the saved
// form back: no input may crash the reader, and a written value must survive the round trip.
#include "app/inifile.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    IniFile ini = IniFile::fromBytes(bytes);

    const QString general = QStringLiteral("General");
    (void)ini.readString(general, QStringLiteral("lastLaunchDate"), QStringLiteral("x"));
    (void)ini.readString(QStringLiteral("colors"), QStringLiteral("CLTASKSGRID"));
    (void)ini.hasKey(QStringLiteral("Sounds"), QStringLiteral("fTickSnd30"));
    (void)ini.keys(general);

    // A value taken from the input itself, line breaks and all.
    const QString value = QString::fromUtf8(bytes.left(64));
    if (!ini.writeString(general, QStringLiteral("OrderBy"), value))
        std::abort();
    // Line breaks become blanks; the blanks around a value are not part of it.
    QString expected = value;
    expected.replace(u'\r', u' ').replace(u'\n', u' ');
    auto isBlank = [](QChar c) { return c == u' ' || c == u'\t' || c == u'\v' || c == u'\f'; };
    while (!expected.isEmpty() && isBlank(expected.front()))
        expected.remove(0, 1);
    while (!expected.isEmpty() && isBlank(expected.back()))
        expected.chop(1);
    if (ini.readString(general, QStringLiteral("OrderBy")) != expected)
        std::abort();
    const IniFile reread = IniFile::fromBytes(ini.toBytes());
    if (reread.readString(general, QStringLiteral("orderby")) != expected)
        std::abort();
    return 0;
}
