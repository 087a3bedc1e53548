#include "notebooks/treefile.h"

#include "notebooks/nodetree.h"
#include "notebooks/treefilereader.h"
#include "notebooks/treefilewriter.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSaveFile>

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
    const QByteArray data = TreeFileWriter::writeTree(*tree.root());
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return tr("Cannot create file \"%1\". %2").arg(QDir::toNativeSeparators(path), file.errorString());
    if (file.write(data) != data.size() || !file.commit())
        return tr("Cannot write file \"%1\". %2").arg(QDir::toNativeSeparators(path), file.errorString());
    return {};
}
