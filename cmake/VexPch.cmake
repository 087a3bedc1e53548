# Precompiled Qt headers. Most of a build's time went into reading the same Qt headers again
# for every source file; each header set below is compiled once per build and every target
# of the same kind reuses it. Configure with -DVEX_PCH=OFF to build without them (for
# example to check that each file includes what it uses).
option(VEX_PCH "Build with precompiled Qt headers" ON)

# What the core library's files use most: Qt Core, Gui and Sql.
set(VEX_PCH_CORE
    <QtCore/QByteArray> <QtCore/QCoreApplication> <QtCore/QDate> <QtCore/QDateTime> <QtCore/QDir>
    <QtCore/QFile> <QtCore/QFileInfo> <QtCore/QHash> <QtCore/QList> <QtCore/QObject> <QtCore/QSet>
    <QtCore/QString> <QtCore/QStringList> <QtCore/QVariant> <QtGui/QColor> <QtSql/QSqlDatabase>
    <QtSql/QSqlError> <QtSql/QSqlQuery> <algorithm> <functional> <memory> <optional> <vector>)
# The user interface adds the widgets.
set(VEX_PCH_UI ${VEX_PCH_CORE}
    <QtGui/QPainter> <QtGui/QAction> <QtWidgets/QApplication> <QtWidgets/QComboBox>
    <QtWidgets/QDialog> <QtWidgets/QHBoxLayout> <QtWidgets/QHeaderView> <QtWidgets/QLabel>
    <QtWidgets/QLineEdit> <QtWidgets/QMenu> <QtWidgets/QPlainTextEdit> <QtWidgets/QPushButton>
    <QtWidgets/QTableView> <QtWidgets/QVBoxLayout> <QtWidgets/QWidget>)
# The tests add Qt Test.
set(VEX_PCH_TEST ${VEX_PCH_UI} <QtCore/QTemporaryDir> <QtTest/QSignalSpy> <QtTest/QTest>)

# vex_precompile(<target> CORE|UI|TEST): the target compiles that header set.
function(vex_precompile target set)
  if(VEX_PCH)
    target_precompile_headers(${target} PRIVATE ${VEX_PCH_${set}})
  endif()
endfunction()

# vex_precompile_from(<target> <other>): the target reuses the other target's header set.
# Both must be compiled with the same options, as every target of this build is.
function(vex_precompile_from target other)
  if(VEX_PCH)
    target_precompile_headers(${target} REUSE_FROM ${other})
  endif()
endfunction()
