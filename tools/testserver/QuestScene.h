#pragma once
// The missions board, a book and a picture in the local test server's
// world: three things in the bag which, used, open the board of daily
// missions (its accepts answered with the mission's new state and the
// accepts left, a new list with a fresh board), a book that keeps what was
// last written in it (with its writer and the moment), and a picture. It
// puts them in the items scene's bag. One per connection, on the server
// thread. Messages are contents (opcode and fields, no frame).

#include <QByteArray>
#include <QVector>
#include <cstdint>
#include <vector>

class ItemsScene;

class QuestScene
{
public:
    struct Types
    {
        std::uint16_t board = 0;  // opens the missions board; 0: no scene
        std::uint16_t book = 0;
        std::uint16_t painting = 0;  // shows the picture
        std::uint32_t picture = 0;   // an image of the image archive
    };

    static constexpr std::uint8_t kAccepts = 2;
    static constexpr std::uint32_t kNewListPrice = 5000;
    // The book as the player finds it.
    static constexpr const char *kFirstText = "Day one: the road north is closed.";
    static constexpr const char *kFirstAuthor = "Oren";

    // bag: the items scene the three things are put in; writer: the name
    // under what the player writes in the book.
    QuestScene(const Types &types, ItemsScene &bag, const QByteArray &writer);

    // The answer to one world request (the whole frame as it arrived); now:
    // the server's clock in milliseconds since 1970, the date of a writing.
    QVector<QByteArray> Answer(const QByteArray &frame, std::uint64_t now);

    // Message contents.
    QByteArray Board(std::uint8_t open) const;
    QByteArray Book() const;

private:
    struct Mission
    {
        std::uint32_t id = 0;
        QByteArray title;
        QByteArray description;
        std::uint16_t level = 0;
        std::uint8_t state = 0;  // 0 open, 1 accepted
        std::uint32_t value = 0;
    };

    void DealMissions();
    QVector<QByteArray> Accept(std::uint32_t id);

    Types m_types;
    QByteArray m_writer;
    std::vector<Mission> m_missions;
    std::uint32_t m_lists = 0;  // lists dealt so far
    std::uint8_t m_accepts = kAccepts;
    QByteArray m_text = kFirstText;
    QByteArray m_author = kFirstAuthor;
    std::uint64_t m_date = 1700000000000;
};
