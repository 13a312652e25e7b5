#pragma once
// The sample data set (fixtures/SampleDataSet.h) written once into a folder
// of its own, and its files damaged on request: cut short, with bytes
// overwritten, or with a u32 near 2^32 at a 4-byte boundary, where ids,
// counts and offsets lie. Seeded, so every run damages alike.

#include "fixtures/BigEndianWriter.h"
#include "fixtures/SampleDataSet.h"

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>
#include <random>

class DamagedSamples
{
public:
    bool Write() { return SampleData::Write(m_sample.path()); }

    QByteArray Sample(const char *name)
    {
        QFile file(m_sample.filePath(QLatin1String(name)));
        file.open(QIODevice::ReadOnly);
        return file.readAll();
    }

    QByteArray Damage(QByteArray bytes)
    {
        switch (m_random() % 3) {
        case 0:
            bytes.truncate(int(m_random() % quint32(bytes.size())));
            break;
        case 1:
            for (int i = 0; i < 4; ++i)
                bytes[int(m_random() % quint32(bytes.size()))] = char(m_random());
            break;
        default: {
            // A u32 near 2^32 at a 4-byte boundary: where ids, counts and offsets lie.
            const int at = int(m_random() % quint32(bytes.size() / 4)) * 4;
            const char big[4] = {char(0xff), char(0xff), char(0xff), char(m_random())};
            for (int i = 0; i < 4 && at + i < bytes.size(); ++i)
                bytes[at + i] = big[i];
        }
        }
        return bytes;
    }

    // Writes the damaged sample file into dir; the folder to read it from.
    QString WriteDamaged(QTemporaryDir &dir, const char *name)
    {
        FixtureFiles::Write(dir.filePath(QLatin1String(name)), Damage(Sample(name)));
        return dir.path();
    }

private:
    QTemporaryDir m_sample;
    std::mt19937 m_random{20261231};
};
