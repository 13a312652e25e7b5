#pragma once
// A picture row of the house upgrade window's category list: an interface
// picture at the left and an outlined caption beside it. Only a row that
// lists its needed items shows them when selected.

#include <QString>
#include <QWidget>
#include <cstdint>

class HouseCategoryUpgradeWidget : public QWidget
{
    Q_OBJECT

public:
    HouseCategoryUpgradeWidget(std::uint8_t listsNeededItems, std::uint32_t imageId, const QString &text,
                               QWidget *parent = nullptr);
    ~HouseCategoryUpgradeWidget() override;

    std::uint8_t ListsNeededItems() const { return m_listsNeededItems; }
    std::uint32_t ImageId() const { return m_imageId; }
    const QString &Text() const { return m_text; }

protected:
    void paintEvent(QPaintEvent *e) override;

private:
    std::uint8_t m_listsNeededItems;
    std::uint32_t m_imageId;
    QString m_text;
};
