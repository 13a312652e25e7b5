/*
 * Runs WorkingFolders::Ensure() inside a fresh temporary directory that is made the current one,
 * so the relative names data and minimap resolve there. One test starts with a filled data folder,
 * the other with a plain file occupying the name minimap.
 */
#include "core/WorkingFolders.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

class TstWorkingFolders : public QObject
{
    Q_OBJECT

private slots:
    void makesMissingFoldersAndKeepsContents();
    void reportsFolderThatCannotBeMade();
};

void TstWorkingFolders::makesMissingFoldersAndKeepsContents()
{
    QTemporaryDir dir;
    const QString old = QDir::currentPath();
    QDir::setCurrent(dir.path());
    QDir().mkpath(QStringLiteral("data"));
    QFile keep(QStringLiteral("data/korvalithe.xml"));
    QVERIFY(keep.open(QIODevice::WriteOnly));
    keep.write("kept");
    keep.close();
    QVERIFY(WorkingFolders::Ensure());
    QVERIFY(QDir(QStringLiteral("minimap")).exists());
    QVERIFY(QFile::exists(QStringLiteral("data/korvalithe.xml")));
    QDir::setCurrent(old);
}

void TstWorkingFolders::reportsFolderThatCannotBeMade()
{
    QTemporaryDir dir;
    const QString old = QDir::currentPath();
    QDir::setCurrent(dir.path());
    QFile blocker(QStringLiteral("minimap"));  // a file where the folder belongs
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    QVERIFY(!WorkingFolders::Ensure());
    // The failure over minimap does not keep data from being made: Ensure() answers false, yet the
    // other folder exists.
    QVERIFY(QDir(QStringLiteral("data")).exists());
    QDir::setCurrent(old);
}

QTEST_GUILESS_MAIN(TstWorkingFolders)
#include "tst_workingfolders.moc"
