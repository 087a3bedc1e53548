#include "notebooks/treefile.h"

#include "notebooks/nodetree.h"
#include "notebooks/treefilereader.h"
#include "notebooks/treefilewriter.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSaveFile>

#include <cerrno>
#include <cstring>

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("TreeFile", text);
}

} // namespace

TreeFile::LoadResult TreeFile::load(NodeTree &tree, const QString &path)
{
    QFile file(path);
    if (!file.exists())
        return {LoadStatus::Missing, tr("Cannot open file \"%1\". The file does not exist.").arg(QDir::toNativeSeparators(path))};
    if (!file.open(QIODevice::ReadOnly))
        return {LoadStatus::OpenFailed, tr("Cannot open file \"%1\". %2").arg(QDir::toNativeSeparators(path), file.errorString())};
    const QByteArray data = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return {LoadStatus::OpenFailed, tr("Cannot read file \"%1\". %2").arg(QDir::toNativeSeparators(path), file.errorString())};

    TreeFileReader::Result result = TreeFileReader::readTree(data, tree.kind());
    tree.replaceContent(std::move(result.nodes));
    if (!result.ok())
        return {LoadStatus::Malformed, result.error};
    return {};
}

QString TreeFile::save(const NodeTree &tree, const QString &path)
{
    const QString nativePath = QDir::toNativeSeparators(path);
    if (TreeFileWriter::levelsBelow(*tree.root()) > TreeFileReader::MaxDepth) {
        return tr("Cannot write file \"%1\". Its nodes are nested more than %2 levels deep, deeper than a "
                  "notebook file can be read back; the file keeps its old content.")
            .arg(nativePath)
            .arg(TreeFileReader::MaxDepth);
    }
    const QByteArray data = TreeFileWriter::writeTree(*tree.root());
    // NOTE: unbuffered, and written in a loop. A write that stops short (full disk, file
    // size limit) sets no error; only the next one fails with the system's reason. A
    // buffered write that stops short while the file is committed is not even noticed:
    // the shortened file would replace the old one.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return tr("Cannot create file \"%1\". %2").arg(nativePath, file.errorString());
    for (qsizetype written = 0; written < data.size();) {
        const qint64 n = file.write(data.constData() + written, data.size() - written);
        if (n <= 0) {
            const int reason = errno;
            return tr("Cannot write file \"%1\". %2")
                .arg(nativePath, file.error() != QFileDevice::NoError ? file.errorString()
                                                                       : QString::fromLocal8Bit(std::strerror(reason)));
        }
        written += qsizetype(n);
    }
    if (!file.commit())
        return tr("Cannot write file \"%1\". %2").arg(nativePath, file.errorString());
    return {};
}
