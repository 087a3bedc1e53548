// Reads arbitrary bytes as Rich Text Format, writes the document back and reads that again:
// no input may crash the reader, what the writer makes must read without a complaint to the
// same text, and writing that again must give the same bytes.
#include "notes/rtfreader.h"
#include "notes/rtfwriter.h"

#include <QByteArray>
#include <QGuiApplication>
#include <QTextDocument>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    QTextDocument first;
    readRtf(bytes, first);

    const QByteArray written = writeRtf(first);
    for (const char c : written) {
        if (static_cast<unsigned char>(c) >= 0x80)
            std::abort();
    }
    QTextDocument second;
    const RtfReadResult result = readRtf(written, second);
    if (!result.complete)
        std::abort();
    if (second.toPlainText() != first.toPlainText())
        std::abort();
    if (second.blockCount() != first.blockCount())
        std::abort();
    if (writeRtf(second) != written)
        std::abort();
    return 0;
}
