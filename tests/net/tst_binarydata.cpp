/*
 * Checks the wire layout and the edge behaviour of the message buffer, together with the CRC-32C
 * and Adler-32 sums used beside it. Messages come about in two ways, written field by field into a
 * fresh buffer or filled from raw bytes as if received, and are then compared byte for byte with
 * hand-written values. Offset 0 holds a little-endian length, and the body starts at offset 12.
 * Zlib makes the compressed streams and supplies sums that the code under test is held against.
 * Table-driven checks take their cases from a companion slot that fills the rows.
 */
#include "net/Adler32.h"
#include "net/BinaryData.h"
#include "net/Crc32c.h"
#include "net/InvalidPacket.h"

#include <QtTest>
#include <functional>
#include <zlib.h>

namespace {

// Copies from offset 0 up to the length, header included. The size is given explicitly, so zero
// bytes inside do not end the copy, and the copy does not follow later changes to the message.
QByteArray Bytes(const BinaryData &m) { return QByteArray(reinterpret_cast<const char *>(m.GetData()), int(m.GetLength())); }

// Leaves out the header, so the tables need only spell out field bytes. A message of length 12
// gives an empty array.
QByteArray Body(const BinaryData &m) { return Bytes(m).mid(int(m.GetHeaderSize())); }

// A received message whose body (from offset 12) is the given bytes.
std::shared_ptr<BinaryData> Received(const QByteArray &body, quint32 capacity = BinaryData::kMaxSize)
{
    auto m = std::make_shared<BinaryData>(capacity);
    // SetBytes also sets the length to 12 plus the body size and the position to 12, so the
    // message can be read at once. Its result is not looked at: the capacity must hold 12 plus the
    // body, or the message stays without one.
    m->SetBytes(body.constData(), 12, quint32(body.size()));
    return m;
}

QByteArray ZlibStream(const QByteArray &plain, int level = 6)
{
    // n goes in as the room available and comes back as the bytes used, which is why the array is
    // cut to n afterwards. compressBound gives the worst case, so noise that does not shrink fits
    // too.
    uLongf n = compressBound(uLong(plain.size()));
    QByteArray out(int(n), '\0');
    compress2(reinterpret_cast<Bytef *>(out.data()), &n, reinterpret_cast<const Bytef *>(plain.constData()),
              uLong(plain.size()), level);
    out.resize(int(n));
    return out;
}

// A stream that needs a preset dictionary, as zlib writes one.
QByteArray ZlibStreamWithDictionary(const QByteArray &plain, const QByteArray &dictionary)
{
    // Zeroing the struct leaves the allocator pointers null, which makes zlib use its own
    // allocation functions.
    z_stream zs{};
    deflateInit(&zs, 6);
    // The dictionary has to be set after deflateInit and before the first deflate call. It makes
    // zlib flag the header and put the dictionary's Adler-32 behind it.
    deflateSetDictionary(&zs, reinterpret_cast<const Bytef *>(dictionary.constData()), uInt(dictionary.size()));
    QByteArray out(int(deflateBound(&zs, uLong(plain.size()))), '\0');
    zs.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(plain.constData()));
    zs.avail_in = uInt(plain.size());
    zs.next_out = reinterpret_cast<Bytef *>(out.data());
    zs.avail_out = uInt(out.size());
    // One call with Z_FINISH is enough, because the output has room for deflateBound bytes.
    // total_out then tells how long the stream is.
    deflate(&zs, Z_FINISH);
    out.resize(int(zs.total_out));
    deflateEnd(&zs);
    return out;
}

// Bytes no compressor shortens much, the same on every run.
QByteArray Noise(int n, quint32 seed)
{
    QByteArray out(n, '\0');
    for (int i = 0; i < n; ++i) {
        // A linear congruential step. The unsigned 32-bit product wraps, which is well defined, so
        // a seed gives the same bytes on every platform.
        seed = seed * 1664525u + 1013904223u;
        // The top byte is taken because the low bits of such a generator repeat quickly; the
        // lowest one merely alternates.
        out[i] = char(seed >> 24);
    }
    return out;
}

using Writer = std::function<void(BinaryData &)>;

} // namespace

// Makes Writer known to Qt's meta-type system, which addColumn and QFETCH need. The macro
// specializes a Qt template, so it has to stand at global scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(Writer)

class tst_BinaryData : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test runs the slots in the order declared. A slot ending in _data is not a test: it fills
    // the rows for the slot of the same name without the ending, which then runs once per row.
    void newBufferHoldsOnlyItsHeader();
    void requestGrowsAsWrittenUpToItsCapacity();
    void receivedFrameHoldsOnlyItsBytes_data();
    void receivedFrameHoldsOnlyItsBytes();
    void writersAppendLittleEndianFieldsAndKeepLengthAtZero_data();
    void writersAppendLittleEndianFieldsAndKeepLengthAtZero();
    void writeThatDoesNotFitIsDroppedAndRemembered_data();
    void writeThatDoesNotFitIsDroppedAndRemembered();
    void shortReadGivesZeroAndKeepsPosition_data();
    void shortReadGivesZeroAndKeepsPosition();
    void throwingReaderThrowsWhereThePlainOneGivesZero_data();
    void throwingReaderThrowsWhereThePlainOneGivesZero();
    void stringReadConsumesCountEvenWhenBytesAreMissing_data();
    void stringReadConsumesCountEvenWhenBytesAreMissing();
    void positionReadsFillMissingParts();
    void lastByteOfAFullBufferCannotBeRead();
    void cursorReadsAsTheMessageReads_data();
    void cursorReadsAsTheMessageReads();
    void setBytesPlacesFrameAtWireOffsets_data();
    void setBytesPlacesFrameAtWireOffsets();
    void copyRangeCutsABlockOrGivesAnEmptyMessage_data();
    void copyRangeCutsABlockOrGivesAnEmptyMessage();
    void decompressInflatesRealZlibStreamsInPlace();
    void decompressTakesEveryLevelAndLength_data();
    void decompressTakesEveryLevelAndLength();
    void decompressRejectsBadStreamsAndChangesNothing_data();
    void decompressRejectsBadStreamsAndChangesNothing();
    void decompressesOneStreamAfterAnotherInOneMessage();
    void compressIsUndoneByDecompress();
    void crc32cMatchesPublishedCheckValues_data();
    void crc32cMatchesPublishedCheckValues();
    void adler32MatchesPublishedValuesAndZlib();
    void finalizeSealsLengthAndCrcBeforePadding();
};

void tst_BinaryData::newBufferHoldsOnlyItsHeader()
{
    BinaryData m;
    QCOMPARE(m.GetPosition(), 12u);
    QCOMPARE(m.GetLength(), 12u);
    QCOMPARE(m.GetCapacity(), 524288u);
    // The stored length is still zero although GetLength already says 12; writing a field fills it
    // in. Sixteen bytes are compared, four past the length, so the storage behind the header has
    // to be zero as well.
    QCOMPARE(QByteArray(reinterpret_cast<const char *>(m.GetData()), 16), QByteArray(16, '\0'));
    QVERIFY(!m.HasOverflowed());
}

void tst_BinaryData::requestGrowsAsWrittenUpToItsCapacity()
{
    BinaryData m;
    // GetReserved is the storage held now, GetCapacity the limit it may grow to.
    QVERIFY(m.GetReserved() < 1024u);
    QByteArray written;
    // The length starts at 12, so 524288 - 12 = 524276 single bytes fit. Writing them one by one
    // takes the buffer through its growth, and the comparison below shows that no byte was lost or
    // moved on the way.
    for (quint32 i = 0; m.GetLength() < BinaryData::kMaxSize; ++i) {
        m.WriteU8(quint8(i * 31));
        written.append(char(i * 31));
    }
    QVERIFY(!m.HasOverflowed());
    QCOMPARE(Body(m), written);
    QCOMPARE(qFromLittleEndian<quint32>(m.GetData()), BinaryData::kMaxSize);
    // One byte more is refused and leaves the length alone. The storage ends at exactly the
    // capacity, not at some rounded-up size.
    m.WriteU8(1);
    QVERIFY(m.HasOverflowed());
    QCOMPARE(m.GetLength(), BinaryData::kMaxSize);
    QCOMPARE(m.GetReserved(), BinaryData::kMaxSize);
}

void tst_BinaryData::receivedFrameHoldsOnlyItsBytes_data()
{
    QTest::addColumn<int>("size");
    // Values streamed into a row must have exactly the column's type, hence 1024u for a quint32;
    // Qt Test stops the run on a mismatch.
    QTest::addColumn<quint32>("mostReserved");
    // Nine bytes follow the length field: eight more header bytes and the opcode, which makes a
    // message of 4 + 9 = 13 bytes.
    QTest::newRow("opcode alone") << 9 << 1024u;
    QTest::newRow("small frame") << 40 << 1024u;
    QTest::newRow("a few hundred bytes") << 300 << 1024u;
    // With the four length bytes in front this comes to exactly kMaxSize, so here the full
    // reservation is allowed.
    QTest::newRow("largest frame") << int(BinaryData::kMaxSize - 4) << BinaryData::kMaxSize;
}

void tst_BinaryData::receivedFrameHoldsOnlyItsBytes()
{
    QFETCH(int, size);
    QFETCH(quint32, mostReserved);
    QByteArray body(size, '\0');
    for (int i = 0; i < size; ++i)
        body[i] = char(i * 13 + 1);
    // The frame body goes to offset 4, straight behind the length. Its first eight bytes complete
    // the header, and reading starts behind them at 12.
    const MessagePtr m = BinaryData::FromFrameBody(reinterpret_cast<const quint8 *>(body.constData()), quint32(size));
    QVERIFY(m->GetReserved() <= mostReserved);
    QCOMPARE(m->GetCapacity(), BinaryData::kMaxSize);
    QCOMPARE(m->GetLength(), 4u + quint32(size));
    QCOMPARE(m->GetPosition(), 12u);
    QCOMPARE(Bytes(*m).mid(4), body);

    // Used again for another frame, it holds that one alone.
    m->SetPosition(20);
    // The position 20 set before lies past the new length of 13, so LoadFrame has to put it back
    // to 12. The size is passed because the literal has zero bytes in it.
    m->LoadFrame(reinterpret_cast<const quint8 *>("\0\0\0\0\0\0\0\0\x42"), 9);
    QCOMPARE(Bytes(*m), QByteArray("\x0d\0\0\0\0\0\0\0\0\0\0\0\x42", 13));
    QCOMPARE(m->GetPosition(), 12u);
    QCOMPARE(m->ReadU8(), quint8(0x42));
}

void tst_BinaryData::writersAppendLittleEndianFieldsAndKeepLengthAtZero_data()
{
    QTest::addColumn<Writer>("write");
    QTest::addColumn<QByteArray>("body");
    QTest::newRow("u8") << Writer([](BinaryData &m) { m.WriteU8(0xab); }) << QByteArray("\xab", 1);
    QTest::newRow("u16") << Writer([](BinaryData &m) { m.WriteU16(0x1234); }) << QByteArray("\x34\x12", 2);
    QTest::newRow("u32") << Writer([](BinaryData &m) { m.WriteU32(0x89abcdef); })
                         << QByteArray("\xef\xcd\xab\x89", 4);
    QTest::newRow("u64") << Writer([](BinaryData &m) { m.WriteU64(0x0102030405060708ull); })
                         << QByteArray("\x08\x07\x06\x05\x04\x03\x02\x01", 8);
    // Two bytes for x, two for y and one for the last part: 0x0401 goes out as 01 04.
    QTest::newRow("position") << Writer([](BinaryData &m) { m.WritePosition(Position(0x0401, 0x0502, 7)); })
                              << QByteArray("\x01\x04\x02\x05\x07", 5);
    // Without a size the text runs up to its zero byte, which is neither counted nor written. The
    // expected literal is split because the letters a, b and c would otherwise be read as further
    // hex digits.
    QTest::newRow("string up to zero byte") << Writer([](BinaryData &m) { m.WriteString("abc"); })
                                            << QByteArray("\x03\x00" "abc", 5);
    // The count is of UTF-8 bytes, not characters: three letters take 1 + 2 + 1 = 4 bytes.
    QTest::newRow("text as UTF-8") << Writer([](BinaryData &m) { m.WriteString(QStringLiteral("p\u00e3o")); })
                                   << QByteArray("\x04\x00p\xc3\xa3o", 6);
    QTest::newRow("empty string") << Writer([](BinaryData &m) { m.WriteString(QByteArray()); })
                                  << QByteArray("\x00\x00", 2);
    // Fields follow one another without alignment: the 16-bit 7 starts at the odd offset 13.
    QTest::newRow("opcode and fields") << Writer([](BinaryData &m) {
        m.WriteU8(0x64);
        m.WriteU16(7);
        m.WriteString("hi", 2);
    }) << QByteArray("\x64\x07\x00\x02\x00hi", 7);
}

void tst_BinaryData::writersAppendLittleEndianFieldsAndKeepLengthAtZero()
{
    QFETCH(Writer, write);
    QFETCH(QByteArray, body);
    BinaryData m;
    write(m);
    QCOMPARE(Body(m), body);
    QCOMPARE(m.GetLength(), 12u + quint32(body.size()));
    // Writing moves the position along with the length, so a message just written has to be
    // repositioned before its body can be read.
    QCOMPARE(m.GetPosition(), m.GetLength());
    QCOMPARE(qFromLittleEndian<quint32>(m.GetData()), m.GetLength());
    QVERIFY(!m.HasOverflowed());
}

void tst_BinaryData::writeThatDoesNotFitIsDroppedAndRemembered_data()
{
    QTest::addColumn<quint32>("capacity");
    QTest::addColumn<Writer>("write");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<bool>("overflowed");
    // 12 + 4 = 16: a plain field may end exactly at the capacity.
    QTest::newRow("u32 fills the buffer") << 16u << Writer([](BinaryData &m) { m.WriteU32(1); })
                                          << QByteArray("\x01\0\0\0", 4) << false;
    // Eight bytes from 12 would end at 20, past 19. The field is dropped whole, not written as far
    // as it fits.
    QTest::newRow("u64 one byte short") << 19u << Writer([](BinaryData &m) { m.WriteU64(1); }) << QByteArray()
                                        << true;
    // The 32-bit field would end at 16 and is dropped, but the 16-bit one ends at 14 and lands at
    // offset 12 in its place. The overflow flag stays set, and it alone tells that a field is
    // missing.
    QTest::newRow("later field still attempted") << 15u << Writer([](BinaryData &m) {
        m.WriteU32(1);
        m.WriteU16(0x0202);
    }) << QByteArray("\x02\x02", 2) << true;
    // Unlike a plain field, a string has to end below the capacity: 12 + 2 + 3 = 17 is refused at
    // 17 and taken at 18. On refusal not even the count is written.
    QTest::newRow("string needs a byte to spare") << 17u << Writer([](BinaryData &m) { m.WriteString("abc"); })
                                                  << QByteArray() << true;
    QTest::newRow("string that fits") << 18u << Writer([](BinaryData &m) { m.WriteString("abc"); })
                                      << QByteArray("\x03\0abc", 5) << false;
    // Three characters become six bytes, so the string would end at 12 + 2 + 6 = 20. Measured in
    // characters it would end at 17 and wrongly pass.
    QTest::newRow("UTF-8 form too long") << 19u
                                         << Writer([](BinaryData &m) { m.WriteString(QStringLiteral("\u00e3\u00e3\u00e3")); })
                                         << QByteArray() << true;
    // The count holds at most 65535, so 70000 bytes are refused although the buffer has room for
    // them.
    QTest::newRow("string longer than a u16 count") << 524288u
                                                    << Writer([](BinaryData &m) { m.WriteString(QByteArray(70000, 'x')); })
                                                    << QByteArray() << true;
    // x and y end at 14 and 16 and fit, the last byte does not. A position can therefore be left
    // partly written.
    QTest::newRow("position parts checked one by one") << 16u
                                                       << Writer([](BinaryData &m) { m.WritePosition(Position(1, 2, 3)); })
                                                       << QByteArray("\x01\0\x02\0", 4) << true;
}

void tst_BinaryData::writeThatDoesNotFitIsDroppedAndRemembered()
{
    QFETCH(quint32, capacity);
    QFETCH(Writer, write);
    QFETCH(QByteArray, body);
    QFETCH(bool, overflowed);
    BinaryData m(capacity);
    write(m);
    QCOMPARE(Body(m), body);
    QCOMPARE(m.HasOverflowed(), overflowed);
}

void tst_BinaryData::shortReadGivesZeroAndKeepsPosition_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<int>("width");
    QTest::newRow("u8 of nothing") << QByteArray() << 1;
    QTest::newRow("u16 of one byte") << QByteArray("\x01", 1) << 2;
    QTest::newRow("u32 of three bytes") << QByteArray("\x01\x02\x03", 3) << 4;
    QTest::newRow("u64 of seven bytes") << QByteArray(7, '\x01') << 8;
}

void tst_BinaryData::shortReadGivesZeroAndKeepsPosition()
{
    QFETCH(QByteArray, body);
    QFETCH(int, width);
    auto m = Received(body);
    // Starts at 1, so the zero checked below has to come from the read.
    quint64 v = 1;
    switch (width) {
    case 1: v = m->ReadU8(); break;
    case 2: v = m->ReadU16(); break;
    case 4: v = m->ReadU32(); break;
    default: v = m->ReadU64(); break;
    }
    QCOMPARE(v, 0ull);
    // A failed read consumes nothing, so a narrower field can still be read from the same place.
    QCOMPARE(m->GetPosition(), 12u);
}

void tst_BinaryData::throwingReaderThrowsWhereThePlainOneGivesZero_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("throws");
    QTest::newRow("u8 present") << QByteArray("\x05", 1) << 1 << false;
    QTest::newRow("u8 missing") << QByteArray() << 1 << true;
    QTest::newRow("u16 half there") << QByteArray("\x05", 1) << 2 << true;
    QTest::newRow("u32 with three bytes left") << QByteArray("\x01\x02\x03", 3) << 4 << true;
    QTest::newRow("u32 present") << QByteArray("\x05\0\0\0", 4) << 4 << false;
}

void tst_BinaryData::throwingReaderThrowsWhereThePlainOneGivesZero()
{
    QFETCH(QByteArray, body);
    QFETCH(int, width);
    QFETCH(bool, throws);
    auto m = Received(body);
    bool thrown = false;
    quint32 v = 0;
    try {
        // A width other than 1 or 2 reads 32 bits, so a row for another width would need a branch
        // of its own.
        v = width == 1 ? m->ReadU8OrThrow() : width == 2 ? m->ReadU16OrThrow() : m->ReadU32OrThrow();
    } catch (const InvalidPacketCount &) {
        thrown = true;
    }
    QCOMPARE(thrown, throws);
    // The rows that do not throw hold the value 5. After a throw v is still 0 and says nothing.
    if (!throws)
        QCOMPARE(v, 5u);
}

void tst_BinaryData::stringReadConsumesCountEvenWhenBytesAreMissing_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<quint32>("consumed");
    QTest::newRow("whole string") << QByteArray("\x02\0hi", 4) << QByteArray("hi") << 4u;
    QTest::newRow("count 0") << QByteArray("\0\0hi", 4) << QByteArray() << 2u;
    // The count says 5 but two bytes follow. The count is consumed, the text comes back empty, and
    // the position stays in front of "hi".
    QTest::newRow("count past the length") << QByteArray("\x05\0hi", 4) << QByteArray() << 2u;
    // One byte is too few for the count, so nothing is consumed, as with a short 16-bit read.
    QTest::newRow("count half there") << QByteArray("\x05", 1) << QByteArray() << 0u;
}

void tst_BinaryData::stringReadConsumesCountEvenWhenBytesAreMissing()
{
    QFETCH(QByteArray, body);
    QFETCH(QByteArray, text);
    QFETCH(quint32, consumed);
    auto m = Received(body);
    QCOMPARE(m->ReadString(), text);
    QCOMPARE(m->GetPosition(), 12u + consumed);
}

void tst_BinaryData::positionReadsFillMissingParts()
{
    // ReadPosition goes part by part, and a part that is missing becomes 0. Here only x is there:
    // 0x0010 = 16.
    auto onlyX = Received(QByteArray("\x10\x00", 2));
    QCOMPARE(onlyX->ReadPosition(), Position(16, 0, 0));

    // ReadPosition6 wants six bytes at once. With five it consumes none and gives its fallback
    // place, although the three parts themselves are present.
    auto five = Received(QByteArray("\x01\0\x02\0\x07", 5));
    QCOMPARE(five->ReadPosition6(), Position(2048, 2048, 15));
    QCOMPARE(five->GetPosition(), 12u);

    // The sixth byte, 9, is consumed but shows up in no part; the next read gives the seventh.
    auto six = Received(QByteArray("\x01\0\x02\0\x07\x09\x0a", 7));
    QCOMPARE(six->ReadPosition6(), Position(1, 2, 7));
    QCOMPARE(six->ReadU8(), quint8(0x0a));
}

void tst_BinaryData::lastByteOfAFullBufferCannotBeRead()
{
    auto m = Received(QByteArray(20, '\x01'), 32);
    QCOMPARE(m->GetLength(), 32u);
    // A read has to end within the length and also below the capacity. From 31 one byte would end
    // at 32 and is refused; from 30 it ends at 31 and is allowed.
    m->SetPosition(31);
    QVERIFY(!m->CanRead(1));
    QCOMPARE(m->ReadU8(), quint8(0));
    m->SetPosition(30);
    QVERIFY(m->CanRead(1));
}

void tst_BinaryData::cursorReadsAsTheMessageReads_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<quint32>("capacity");
    QTest::addColumn<quint32>("start");
    QTest::addColumn<QByteArray>("reads");  // 1, 2, 4, 8: a field of that width; s: a string
    // Fifteen bytes for fields of 1, 2, 4 and 8, then a string with count 2: 19 bytes. The size is
    // passed because of the zero byte inside.
    const QByteArray fields("\x01\x02\x03\x04\x05\x06\x07\x08\x09\x0a\x0b\x0c\x0d\x0e\x0f\x02\0hi", 19);
    QTest::newRow("every field in turn") << fields << BinaryData::kMaxSize << 12u << QByteArray("1248s");
    // Six bytes: the first 4 is read, then 4, 4 and 8 fail with two bytes left, 2 takes those, and
    // the single bytes find nothing. The repeated failures show that a short read moves neither
    // reader.
    QTest::newRow("fields cut short at the end") << fields.left(6) << BinaryData::kMaxSize << 12u << QByteArray("4448211");
    // The first s takes the two count bytes, 1 reads the h, and the second s finds a single byte,
    // too few for a count.
    QTest::newRow("string whose bytes are missing") << QByteArray("\x05\0hi", 4) << BinaryData::kMaxSize << 12u
                                                   << QByteArray("s1s");
    QTest::newRow("string count half there") << QByteArray("\x05", 1) << BinaryData::kMaxSize << 12u << QByteArray("s1");
    QTest::newRow("empty string") << QByteArray("\0\0\x07", 3) << BinaryData::kMaxSize << 12u << QByteArray("s1");
    // Two 16-bit reads go from 27 to 29 to 31, and the byte at 31 is then refused.
    QTest::newRow("last byte of a full buffer") << QByteArray(20, '\x01') << 32u << 27u << QByteArray("2211");
    QTest::newRow("string up to the last byte of a full buffer")
        << QByteArray(16, '\0') + QByteArray("\x02\0ab", 4) << 32u << 28u << QByteArray("s2s");
    // The message ends at 12 + 19 = 31. Reading from 40 must not turn "length minus position" into
    // a huge unsigned number of bytes left.
    QTest::newRow("position past the length") << fields << BinaryData::kMaxSize << 40u << QByteArray("12s");
}

void tst_BinaryData::cursorReadsAsTheMessageReads()
{
    QFETCH(QByteArray, body);
    QFETCH(quint32, capacity);
    QFETCH(quint32, start);
    QFETCH(QByteArray, reads);
    auto m = Received(body, capacity);
    m->SetPosition(start);
    // Taken after the position is set, so the cursor starts there. From here on the two advance
    // separately.
    BinaryData::Cursor c = m->ReadCursor();
    for (const char r : reads) {
        switch (r) {
        case '1': QCOMPARE(c.U8(), m->ReadU8()); break;
        case '2': QCOMPARE(c.U16(), m->ReadU16()); break;
        case '4': QCOMPARE(c.U32(), m->ReadU32()); break;
        case '8': QCOMPARE(c.U64(), m->ReadU64()); break;
        default: QCOMPARE(c.String(), m->ReadString()); break;
        }
        // Compared after each read, so a difference shows at the read that caused it.
        QCOMPARE(c.Position(), m->GetPosition());
    }
}

void tst_BinaryData::setBytesPlacesFrameAtWireOffsets_data()
{
    QTest::addColumn<quint32>("capacity");
    QTest::addColumn<quint32>("offset");
    QTest::addColumn<int>("n");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("body behind the length") << 64u << 4u << 9 << true;
    QTest::newRow("up to the capacity") << 64u << 4u << 60 << true;
    QTest::newRow("one past the capacity") << 64u << 4u << 61 << false;
    // No byte is to be copied, yet the offset itself lies outside. Offset 64 with no bytes, in the
    // next row, is just accepted.
    QTest::newRow("offset beyond the buffer") << 64u << 65u << 0 << false;
    QTest::newRow("nothing at the end") << 64u << 64u << 0 << true;
    // One byte would fit into three, but the length field needs four.
    QTest::newRow("too small for a length") << 3u << 0u << 1 << false;
}

void tst_BinaryData::setBytesPlacesFrameAtWireOffsets()
{
    QFETCH(quint32, capacity);
    QFETCH(quint32, offset);
    QFETCH(int, n);
    QFETCH(bool, accepted);
    BinaryData m(capacity);
    const QByteArray source(n, '\x5a');
    QCOMPARE(m.SetBytes(source.constData(), offset, quint32(n)), accepted);
    if (accepted) {
        QCOMPARE(m.GetLength(), offset + quint32(n));
        QCOMPARE(qFromLittleEndian<quint32>(m.GetData()), offset + quint32(n));
        QCOMPARE(Bytes(m).mid(int(offset)), source);
        QCOMPARE(m.GetPosition(), 12u);
    } else {
        // A refused call leaves the length the constructor set: 12, or the capacity where that is
        // smaller, so 3 for the tiny buffer.
        QCOMPARE(m.GetLength(), std::min(12u, capacity));
    }
}

void tst_BinaryData::copyRangeCutsABlockOrGivesAnEmptyMessage_data()
{
    QTest::addColumn<quint32>("offset");
    QTest::addColumn<quint32>("n");
    QTest::addColumn<QByteArray>("body");
    // Offsets count from the start of the message, not of the body, so 14 is the third letter.
    QTest::newRow("inner block") << 14u << 3u << QByteArray("cde");
    QTest::newRow("up to the length") << 17u << 3u << QByteArray("fgh");
    // 17 + 4 = 21 passes the length 20, though not the capacity 4096. The result is an empty
    // message, not the three letters that are there.
    QTest::newRow("past the length") << 17u << 4u << QByteArray();
    QTest::newRow("empty block") << 12u << 0u << QByteArray();
}

void tst_BinaryData::copyRangeCutsABlockOrGivesAnEmptyMessage()
{
    QFETCH(quint32, offset);
    QFETCH(quint32, n);
    QFETCH(QByteArray, body);
    auto source = Received(QByteArray("abcdefgh"), 4096);
    auto copy = BinaryData::CopyRange(source.get(), offset, n);
    QCOMPARE(copy->GetCapacity(), 4096u);
    QCOMPARE(copy->GetHeaderSize(), 12u);
    QCOMPARE(Body(*copy), body);
    QCOMPARE(copy->GetPosition(), 12u);

    // A null source is allowed and still gives a message, with the default capacity as there is
    // none to take over.
    auto orphan = BinaryData::CopyRange(nullptr, 0, 0);
    QCOMPARE(orphan->GetCapacity(), 524288u);
}

void tst_BinaryData::decompressInflatesRealZlibStreamsInPlace()
{
    QByteArray plain;
    for (int i = 0; i < 20000; ++i)
        plain.append(char(i * 7 % 251));
    auto m = Received(ZlibStream(plain));
    // Decompress starts at the end of the header wherever the position stands, and on success puts
    // the position back to 12.
    m->SetPosition(20);
    QVERIFY(m->Decompress());
    QCOMPARE(Body(*m), plain);
    QCOMPARE(m->GetPosition(), 12u);
    QCOMPARE(qFromLittleEndian<quint32>(m->GetData()), m->GetLength());

    // Exactly as large as the buffer allows.
    const QByteArray full(1024 - 12, 'z');
    // 12 + 1012 = 1024: inflated bytes may fill the buffer to its very end.
    auto tight = Received(ZlibStream(full), 1024);
    QVERIFY(tight->Decompress());
    QCOMPARE(Body(*tight), full);
}

void tst_BinaryData::decompressTakesEveryLevelAndLength_data()
{
    QTest::addColumn<QByteArray>("plain");
    QTest::addColumn<int>("level");
    // 0 gives a stream without data, 15 to 17 surround a 16-byte block, 5552 is the number of
    // bytes Adler-32 can add up before it has to reduce, and 70000 exceeds the 65535 bytes a
    // stored deflate block can hold.
    for (const int n : {0, 1, 15, 16, 17, 5551, 5552, 5553, 70000}) {
        for (const int level : {0, 1, 9}) {
            QTest::addRow("%d noise bytes, level %d", n, level) << Noise(n, quint32(n)) << level;
            // Bytes of 0xff make the checksum's sums grow fastest, and from level 1 up they
            // compress into long overlapping matches.
            QTest::addRow("%d ones, level %d", n, level) << QByteArray(n, '\xff') << level;
        }
    }
}

void tst_BinaryData::decompressTakesEveryLevelAndLength()
{
    QFETCH(QByteArray, plain);
    QFETCH(int, level);
    auto m = Received(ZlibStream(plain, level));
    QVERIFY(m->Decompress());
    QCOMPARE(Body(*m), plain);
}

void tst_BinaryData::decompressRejectsBadStreamsAndChangesNothing_data()
{
    QTest::addColumn<QByteArray>("stream");
    QTest::addColumn<quint32>("capacity");
    QByteArray plain;
    for (int i = 0; i < 3000; ++i)
        plain.append(char(i % 97));
    const QByteArray good = ZlibStream(plain);
    QByteArray damagedCheck = good;
    // The last four bytes are the Adler-32 of the plain bytes, so this damage shows only once
    // everything has been inflated.
    damagedCheck[damagedCheck.size() - 1] = char(damagedCheck.at(damagedCheck.size() - 1) ^ 0x55);
    QByteArray damagedHeader = good;
    // The two header bytes, read as one big-endian number, have to divide by 31. Flipping the
    // lowest bit moves that number by one: 0x789c is 31 * 996, 0x789d leaves a remainder.
    damagedHeader[1] = char(damagedHeader.at(1) ^ 0x01);
    QTest::newRow("damaged check value") << damagedCheck << 524288u;
    QTest::newRow("damaged header") << damagedHeader << 524288u;
    // Takes away the four check bytes and two bytes of compressed data.
    QTest::newRow("truncated") << good.left(good.size() - 6) << 524288u;
    // The stream has to end where the message ends; bytes behind it are not passed over.
    QTest::newRow("bytes behind the stream") << good + QByteArray("xy") << 524288u;
    // 12 + 1013 = 1025, one byte over the capacity.
    QTest::newRow("inflates beyond the capacity") << ZlibStream(QByteArray(1024 - 11, 'z')) << 1024u;
    QTest::newRow("not a stream") << QByteArray("plain text") << 524288u;
    QTest::newRow("preset dictionary") << ZlibStreamWithDictionary(plain, "the words before") << 524288u;
    // A header that checks out but asks for a 64 KiB window.
    QTest::newRow("window too large") << QByteArray("\x88\x1c", 2) + good.mid(2) << 524288u;
    QTest::newRow("header alone") << good.left(2) << 524288u;
    QTest::newRow("check value cut short") << good.left(good.size() - 1) << 524288u;
}

void tst_BinaryData::decompressRejectsBadStreamsAndChangesNothing()
{
    QFETCH(QByteArray, stream);
    QFETCH(quint32, capacity);
    auto m = Received(stream, capacity);
    // A place other than 12, so that leaving the position alone can be told from resetting it.
    m->SetPosition(15);
    QVERIFY(!m->Decompress());
    // This holds even for the damaged check value, which is found only after the output has been
    // made.
    QCOMPARE(Body(*m), stream);
    QCOMPARE(m->GetPosition(), 15u);

    BinaryData empty;
    QVERIFY(!empty.Decompress());
}

// One message kept for inflating, as the map description keeps one: every
// inflation gives its own bytes alone, whatever the ones before gave or
// where they failed.
void tst_BinaryData::decompressesOneStreamAfterAnotherInOneMessage()
{
    const QByteArray large = Noise(60000, 7);
    const QByteArray small = Noise(900, 8);
    const QByteArray medium(20000, 'm');
    QByteArray cutShort = ZlibStream(Noise(40000, 9));
    // Half a stream of noise inflates a long way before it breaks off, so this failure comes with
    // much output already made.
    cutShort.chop(cutShort.size() / 2);
    QByteArray damaged = ZlibStream(medium);
    damaged[damaged.size() - 2] = char(damaged.at(damaged.size() - 2) ^ 0x10);

    BinaryData m;
    const auto inflate = [&m](const QByteArray &stream) {
        // SetBytes sets the length anew, so a short stream is not followed by what is left of a
        // longer result.
        m.SetBytes(stream.constData(), m.GetHeaderSize(), quint32(stream.size()));
        return m.Decompress();
    };
    // A failing QCOMPARE leaves only this lambda; the test goes on, but the failure is recorded.
    const auto check = [&m](const QByteArray &plain) {
        QCOMPARE(Body(m), plain);
        QCOMPARE(qFromLittleEndian<quint32>(m.GetData()), m.GetLength());
        // Nothing of an earlier inflation shows behind the length.
        const QByteArray tail(reinterpret_cast<const char *>(m.GetData()) + m.GetLength(),
                              int(m.GetReserved() - m.GetLength()));
        QCOMPARE(tail.count('\0'), tail.size());
    };
    QVERIFY(inflate(ZlibStream(large)));
    check(large);
    // After 60000 bytes, these 900 would leave 59100 old ones behind the length if they were not
    // cleared.
    QVERIFY(inflate(ZlibStream(small)));
    check(small);
    QVERIFY(!inflate(cutShort));
    QCOMPARE(Body(m), cutShort);
    QVERIFY(inflate(ZlibStream(medium)));
    check(medium);
    QVERIFY(!inflate(damaged));
    QCOMPARE(Body(m), damaged);
    QVERIFY(inflate(ZlibStream(small, 9)));
    check(small);
    QVERIFY(inflate(ZlibStream(large, 1)));
    check(large);
}

void tst_BinaryData::compressIsUndoneByDecompress()
{
    BinaryData m;
    // 32 characters, 50 times, make 1600 bytes; with the two count bytes the body has 1602.
    const QByteArray text = QByteArray("the same words again and again, ").repeated(50);
    m.WriteString(text);
    const QByteArray before = Body(m);
    QVERIFY(m.Compress());
    QVERIFY(m.GetLength() < 12u + quint32(before.size()));
    uLongf n = uLongf(before.size());
    QByteArray check(before.size(), '\0');
    // zlib itself undoes it, which shows that a regular zlib stream stands at offset 12 and not
    // just something Decompress accepts.
    QCOMPARE(uncompress(reinterpret_cast<Bytef *>(check.data()), &n, m.GetData() + 12, m.GetLength() - 12), Z_OK);
    QCOMPARE(check, before);
    QVERIFY(m.Decompress());
    QCOMPARE(Body(m), before);
}

void tst_BinaryData::crc32cMatchesPublishedCheckValues_data()
{
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<quint32>("crc");
    QByteArray up, down;
    for (int i = 0; i < 32; ++i) {
        // The same 32 bytes in both orders have to give different values, since a CRC depends on
        // order as well as content.
        up.append(char(i));
        down.append(char(31 - i));
    }
    QTest::newRow("123456789") << QByteArray("123456789") << 0xE3069283u;
    QTest::newRow("32 zero bytes") << QByteArray(32, '\0') << 0x8A9136AAu;
    QTest::newRow("32 bytes of ones") << QByteArray(32, '\xff') << 0x62A8AB43u;
    QTest::newRow("32 bytes counting up") << up << 0x46DD794Eu;
    QTest::newRow("32 bytes counting down") << down << 0x113FDB5Cu;
    // Without input the starting value of all ones and the final inversion cancel out, which
    // leaves 0.
    QTest::newRow("nothing") << QByteArray() << 0u;
}

void tst_BinaryData::crc32cMatchesPublishedCheckValues()
{
    QFETCH(QByteArray, input);
    QFETCH(quint32, crc);
    QCOMPARE(Crc32c::Compute(reinterpret_cast<const quint8 *>(input.constData()), size_t(input.size())), crc);
}

void tst_BinaryData::adler32MatchesPublishedValuesAndZlib()
{
    const auto sum = [](quint32 start, const QByteArray &b) {
        return Adler32::Update(start, reinterpret_cast<const quint8 *>(b.constData()), size_t(b.size()));
    };
    QCOMPARE(sum(1, "Wikipedia"), 0x11E60398u);
    // The low half is 1 + 97 + 98 + 99 = 295 = 0x127; the high half adds up its steps, 98 + 196 +
    // 295 = 589 = 0x24D.
    QCOMPARE(sum(1, "abc"), 0x024D0127u);
    QCOMPARE(sum(1, QByteArray()), 1u);
    // Lengths around the vector blocks and the reduction interval, from
    // several starting sums, against zlib's own.
    for (const int n : {1, 15, 16, 31, 33, 5551, 5552, 5553, 11104, 100000}) {
        for (const QByteArray &b : {Noise(n, quint32(n) * 3), QByteArray(n, '\xff')}) {
            // 0xFFF0FFF0 puts both halves at 65520, the largest value below the modulus 65521, so
            // the sums come nearest to overflowing. The last start is 26515, with an upper half of
            // zero.
            for (const quint32 start : {1u, 0xFFF0FFF0u, 0x12345678u % 65521u}) {
                const quint32 expected =
                    quint32(adler32(start, reinterpret_cast<const Bytef *>(b.constData()), uInt(b.size())));
                QCOMPARE(sum(start, b), expected);
            }
        }
    }
}

void tst_BinaryData::finalizeSealsLengthAndCrcBeforePadding()
{
    BinaryData m;
    m.WriteU8(0x0a);
    m.WriteString("1234", 4);
    m.WriteU8(0x01);
    QCOMPARE(m.GetLength(), 20u);
    m.Finalize();

    // Leaves out the length at offset 0, which the CRC does not cover and padding changes later.
    // Finalize puts a second copy of the length at 4 and the CRC at 8.
    QByteArray covered = Bytes(m).mid(4);
    QCOMPARE(qFromLittleEndian<quint32>(covered.constData()), 20u);
    const quint32 stored = qFromLittleEndian<quint32>(covered.constData() + 4);
    // The CRC field counts as zero while the sum is made, since it cannot cover itself. Whoever
    // checks a message has to blank it first in the same way.
    covered.replace(4, 4, QByteArray(4, '\0'));
    QCOMPARE(stored, Crc32c::Compute(reinterpret_cast<const quint8 *>(covered.constData()), 16));

    // Padding comes after Finalize. The length at 0 grows to 25, while the one at 4 keeps 20 and
    // so marks where the content, and the range of the CRC, ends.
    m.Pad(5);
    QCOMPARE(m.GetLength(), 25u);
    // Pad raises the length but leaves the position, unlike the writers.
    QCOMPARE(m.GetPosition(), 20u);
    QCOMPARE(qFromLittleEndian<quint32>(m.GetData()), 25u);
    QCOMPARE(qFromLittleEndian<quint32>(m.GetData() + 4), 20u);
    QCOMPARE(Bytes(m).mid(20), QByteArray(5, '\x33'));
}

// No application object is made, as nothing here needs an event loop. The moc output is included
// below because the Q_OBJECT class is defined in a source file.
QTEST_APPLESS_MAIN(tst_BinaryData)
#include "tst_binarydata.moc"
