#pragma once
// The condition types of korvalithe.cod by condition id. Filled once at
// start-up and read-only afterwards; main thread only.

#include "data/ConditionType.h"
#include "data/OnceResult.h"

#include <QString>
#include <QtGlobal>
#include <map>
#include <memory>

class ConditionTypeTable
{
public:
    static ConditionTypeTable &Instance();

    explicit ConditionTypeTable(const QString &folder = QString());

    void SetFolder(const QString &folder) { m_folder = folder; }

    // Reads the file once; a later call returns the first result.
    bool Load();
    std::shared_ptr<ConditionType> FindType(quint8 id) const;

    quint32 GetRecordCount() const { return m_recordCount; }
    const std::map<quint8, std::shared_ptr<ConditionType>> &GetTypes() const { return m_types; }

private:
    bool ReadFile();

    QString m_folder;
    OnceResult m_load;
    quint32 m_recordCount = 0;
    std::map<quint8, std::shared_ptr<ConditionType>> m_types;
};
