#include "notebooks/treefile.h"

#include "common/atomicfile.h"
#include "notebooks/nodetree.h"
#include "notebooks/treefilereader.h"
#include "notebooks/treefilewriter.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("TreeFile", text);
}

class FileSink final : public TreeFileSink
{
public:
    explicit FileSink(AtomicFileWriter &file) : m_file(file) {}
    void write(QByteArrayView bytes) override { m_file.write(bytes); }
    void overwrite(qint64 offset, QByteArrayView bytes) override { m_file.overwrite(offset, bytes); }

private:
    AtomicFileWriter &m_file;
};

} // namespace

TreeFile::LoadResult TreeFile::load(NodeTree &tree, const QString &path)
{
    QFile file(path);
    if (!file.exists())
        return {LoadStatus::Missing, tr("Cannot open file \"%1\". The file does not exist.").arg(QDir::toNativeSeparators(path))};
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return {LoadStatus::OpenFailed, tr("Cannot open file \"%1\". %2").arg(QDir::toNativeSeparators(path), file.errorString())};
    // The file is read a piece at a time while it is parsed; the tree is replaced only once
    // it has been read to its end.
    TreeFileReader::Result result = TreeFileReader::readTree(file, file.size(), tree.kind());
    if (result.readFailed) {
        const QString reason = file.error() != QFileDevice::NoError ? file.errorString() : result.error;
        return {LoadStatus::OpenFailed, tr("Cannot read file \"%1\". %2").arg(QDir::toNativeSeparators(path), reason)};
    }
    tree.replaceContent(std::move(result.nodes));
    if (!result.ok())
        return {result.cutShort ? LoadStatus::CutShort : LoadStatus::Malformed, result.error};
    return {};
}

void TreeFile::save(const NodeTree &tree, const QString &path)
{
    // The file is written as the tree is walked, a piece at a time, beside the old file,
    // which it replaces only once it is complete. Its messages are the notebook files' own:
    // "Cannot create file ..." or "Cannot write file ...", with the path and the system's
    // reason.
    AtomicFileWriter file(path);
    FileSink sink(file);
    // A tree nested deeper than the reader takes stops the writing; the file that was begun
    // goes without replacing the old one.
    if (!TreeFileWriter::writeTree(*tree.root(), sink, TreeFileReader::MaxDepth)) {
        throw FileError(tr("Cannot write file \"%1\". Its nodes are nested more than %2 levels deep, deeper than a "
                           "notebook file can be read back; the file keeps its old content.")
                            .arg(QDir::toNativeSeparators(path))
                            .arg(TreeFileReader::MaxDepth));
    }
    file.commit();
}
