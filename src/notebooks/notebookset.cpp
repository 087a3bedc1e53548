#include "notebooks/notebookset.h"

#include "common/vexerror.h"
#include "notebooks/nodecommands.h"
#include "notebooks/treefile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("Notebooks", text);
}

// "<name>.damaged", or the first free "<name>.damaged.N" when an earlier run already kept
// a damaged copy: no kept file is ever replaced.
QString freeDamagedPath(const QString &path)
{
    const QString base = path + QStringLiteral(".damaged");
    if (!QFile::exists(base))
        return base;
    for (int n = 1;; ++n) {
        const QString candidate = base + QLatin1Char('.') + QString::number(n);
        if (!QFile::exists(candidate))
            return candidate;
    }
}

} // namespace

NotebookSet::NotebookSet()
{
    for (const TreeSpec &treeInfo : TreeSpec::all()) {
        auto tree = std::make_unique<NodeTree>(treeInfo.kind, QString::fromLatin1(treeInfo.objectName), treeInfo.dropGroup);
        AddNodeTo(*tree, 0);
        tree->clearHistory(); // the blank node is where a notebook starts, not a user's step
        m_trees[size_t(treeInfo.id)] = std::move(tree);
    }
}

NotebookSet::~NotebookSet() = default;

QString NotebookSet::filePath(const QString &folder, TreeId id)
{
    return QDir(folder).filePath(QString::fromLatin1(TreeSpec::of(id).fileName));
}

void NotebookSet::load(TreeId id, const QString &folder, const PadLine &padLine)
{
    const QString path = filePath(folder, id);
    const TreeFile::LoadResult result = TreeFile::load(tree(id), path);
    switch (result.status) {
    case TreeFile::LoadStatus::Loaded:
        m_loadFailed[size_t(id)] = false;
        return;
    case TreeFile::LoadStatus::Missing:
        // A notebook that was never saved (the first start) is no error: it starts with
        // its blank node and its file is written at shut-down.
        m_loadFailed[size_t(id)] = false;
        if (padLine)
            padLine(tr("Notebook file \"%1\" not found: a new notebook is started.").arg(QDir::toNativeSeparators(path)));
        return;
    case TreeFile::LoadStatus::OpenFailed:
        m_loadFailed[size_t(id)] = true;
        throw FileError(result.message);
    case TreeFile::LoadStatus::CutShort:
        // Every node the file holds is loaded; only the pad hears of the rest, and the file
        // itself is kept as "<name>.damaged" at the first save.
        m_loadFailed[size_t(id)] = true;
        if (padLine)
            padLine(tr("The notebook file \"%1\" was cut short: it ends before the last of its nodes. The nodes it holds "
                       "are loaded; the file is kept as it is when the notebook is next saved.")
                        .arg(QDir::toNativeSeparators(path)));
        return;
    case TreeFile::LoadStatus::Malformed:
        m_loadFailed[size_t(id)] = true;
        throw FileError(QStringLiteral("%1\n%2").arg(result.message, QDir::toNativeSeparators(path)));
    }
}

void NotebookSet::save(TreeId id, const QString &folder, const PadLine &padLine)
{
    const QString path = filePath(folder, id);
    if (m_loadFailed[size_t(id)] && QFile::exists(path)) {
        const QString kept = freeDamagedPath(path);
        QFile original(path);
        if (!original.copy(kept)) {
            throw FileError(tr("The notebook file \"%1\" could not be read at start-up and could not be kept as \"%2\" (%3); "
                               "the notebook was not saved so that the file stays as it is.")
                                .arg(QDir::toNativeSeparators(path), QDir::toNativeSeparators(kept), original.errorString()));
        }
        if (padLine) {
            padLine(tr("The notebook file \"%1\" could not be read at start-up; it is kept as \"%2\".")
                        .arg(QDir::toNativeSeparators(path), QDir::toNativeSeparators(kept)));
        }
    }
    TreeFile::save(tree(id), path);
    m_loadFailed[size_t(id)] = false;
}
