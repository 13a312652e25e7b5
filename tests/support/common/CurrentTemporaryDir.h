#pragma once
// A temporary folder that is the current one for as long as it lives, for
// tests of code that writes beside the working folder (the game state's
// options file, the data folder). The folder current before it is current
// again when it goes, before the temporary one is removed.

#include <QDir>
#include <QString>
#include <QTemporaryDir>

class CurrentTemporaryDir : public QTemporaryDir
{
public:
    CurrentTemporaryDir() : m_previous(QDir::currentPath())
    {
        if (isValid())
            QDir::setCurrent(path());
    }
    ~CurrentTemporaryDir() { QDir::setCurrent(m_previous); }
    CurrentTemporaryDir(const CurrentTemporaryDir &) = delete;
    CurrentTemporaryDir &operator=(const CurrentTemporaryDir &) = delete;

private:
    QString m_previous;
};
