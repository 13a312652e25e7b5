// The handshake digests, key words and the sealed key-exchange reply,
// checked against published values of FNV-1a, splitmix64 and XTEA.
#include "net/BinaryData.h"
#include "net/Crc32c.h"
#include "net/Handshake.h"

#include <QtTest>

namespace {

std::uint32_t U32At(const BinaryData &m, std::uint32_t at)
{
    const std::uint8_t *p = m.GetData() + at;
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24;
}

Handshake::Block SampleBlock()
{
    Handshake::Block block;
    block.version = 149;
    for (int i = 0; i < 32; ++i) {
        block.clientNonce[std::size_t(i)] = std::uint8_t(i);
        block.serverBytes[std::size_t(i)] = std::uint8_t(0xa0 + i);
    }
    return block;
}

QByteArray FrameOf(const BinaryData &m) { return QByteArray(reinterpret_cast<const char *>(m.GetData()), int(m.GetLength())); }

// A reply sealed by hand with the right key but one field changed:
// 0 the fixed value, 1 the nonce echo, 2 the first digest.
QByteArray SealedWithWrongField(int field)
{
    const Handshake::Block block = SampleBlock();
    BinaryData m;
    m.WriteU8(0x09);
    m.WriteU32(field == 0 ? 0x12345678u : Handshake::kReplyValue);
    for (std::size_t i = 0; i < 32; ++i)
        m.WriteU8(std::uint8_t(block.clientNonce[i] ^ (field == 1 && i == 3 ? 1 : 0)));
    for (std::uint8_t b : block.serverBytes)
        m.WriteU8(b);
    const Handshake::Digests digests = Handshake::ComputeHandshakeDigests(block);
    for (std::size_t i = 0; i < digests.size(); ++i)
        m.WriteU32(digests[i] + (field == 2 && i == 0 ? 1 : 0));
    m.WriteString(QByteArray("account"));
    m.WriteString(QByteArray("secret"));
    m.Finalize();
    const std::uint32_t rest = (m.GetLength() - 13) % 8;
    if (rest)
        m.Pad(8 - rest);
    QByteArray frame = FrameOf(m);
    Handshake::EncipherBlocks(reinterpret_cast<std::uint8_t *>(frame.data()) + 13, std::size_t(frame.size() - 13),
                              Handshake::ComputeSessionKeyWords(block));
    return frame;
}

} // namespace

class TestHandshake : public QObject
{
    Q_OBJECT
private slots:
    void hashesBytesAsFnv1a_data();
    void hashesBytesAsFnv1a();
    void expandsWithSplitMix64();
    void enciphersLikeReferenceXtea_data();
    void enciphersLikeReferenceXtea();
    void digestsDependOnEveryInput_data();
    void digestsDependOnEveryInput();
    void keyWordsDifferFromDigests();
    void noncesAreFreshEachTime();
    void padsReplyToWholeBlocks_data();
    void padsReplyToWholeBlocks();
    void sealedReplyOpensWithTheSameBlock();
    void sealedReplyRejectsTampering_data();
    void sealedReplyRejectsTampering();
};

void TestHandshake::hashesBytesAsFnv1a_data()
{
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<quint64>("expected");
    QTest::newRow("empty") << QByteArray() << quint64(0xcbf29ce484222325ull);
    QTest::newRow("a") << QByteArray("a") << quint64(0xaf63dc4c8601ec8cull);
    QTest::newRow("foobar") << QByteArray("foobar") << quint64(0x85944171f73967e8ull);
}

void TestHandshake::hashesBytesAsFnv1a()
{
    QFETCH(QByteArray, input);
    QFETCH(quint64, expected);
    QCOMPARE(quint64(Handshake::HashBytes64(Handshake::kSeed, reinterpret_cast<const std::uint8_t *>(input.constData()),
                                            std::size_t(input.size()))),
             expected);
}

void TestHandshake::expandsWithSplitMix64()
{
    // The reference generator seeded with 1234567.
    std::uint64_t state = 1234567;
    QCOMPARE(quint64(Handshake::SplitMix64(state)), quint64(6457827717110365317ull));
    QCOMPARE(quint64(Handshake::SplitMix64(state)), quint64(3203168211198807973ull));
    QCOMPARE(quint64(Handshake::SplitMix64(state)), quint64(9817491932198370423ull));
}

void TestHandshake::enciphersLikeReferenceXtea_data()
{
    QTest::addColumn<quint32>("k0");
    QTest::addColumn<quint32>("k1");
    QTest::addColumn<quint32>("k2");
    QTest::addColumn<quint32>("k3");
    QTest::addColumn<quint32>("p0");
    QTest::addColumn<quint32>("p1");
    QTest::addColumn<quint32>("c0");
    QTest::addColumn<quint32>("c1");
    QTest::newRow("counting key") << 0x00010203u << 0x04050607u << 0x08090a0bu << 0x0c0d0e0fu << 0x41424344u
                                  << 0x45464748u << 0x497df3d0u << 0x72612cb5u;
    QTest::newRow("zero key") << 0u << 0u << 0u << 0u << 0x41424344u << 0x45464748u << 0xa0390589u << 0xf8b8efa5u;
}

void TestHandshake::enciphersLikeReferenceXtea()
{
    QFETCH(quint32, k0);
    QFETCH(quint32, k1);
    QFETCH(quint32, k2);
    QFETCH(quint32, k3);
    QFETCH(quint32, p0);
    QFETCH(quint32, p1);
    QFETCH(quint32, c0);
    QFETCH(quint32, c1);
    const Handshake::KeyWords key{k0, k1, k2, k3};
    std::uint32_t v[2] = {p0, p1};
    Handshake::XteaEncipher(v, key);
    QCOMPARE(quint32(v[0]), c0);
    QCOMPARE(quint32(v[1]), c1);
    Handshake::XteaDecipher(v, key);
    QCOMPARE(quint32(v[0]), p0);
    QCOMPARE(quint32(v[1]), p1);

    // On the wire a block is v0 then v1, each lowest byte first.
    std::uint8_t bytes[8];
    for (int i = 0; i < 4; ++i) {
        bytes[i] = std::uint8_t(p0 >> (8 * i));
        bytes[4 + i] = std::uint8_t(p1 >> (8 * i));
    }
    Handshake::EncipherBlocks(bytes, 8, key);
    QCOMPARE(quint32(bytes[0] | bytes[1] << 8 | bytes[2] << 16 | quint32(bytes[3]) << 24), c0);
    QCOMPARE(quint32(bytes[4] | bytes[5] << 8 | bytes[6] << 16 | quint32(bytes[7]) << 24), c1);
}

void TestHandshake::digestsDependOnEveryInput_data()
{
    QTest::addColumn<int>("part");
    QTest::newRow("last nonce byte") << 0;
    QTest::newRow("first server byte") << 1;
    QTest::newRow("version") << 2;
}

void TestHandshake::digestsDependOnEveryInput()
{
    QFETCH(int, part);
    const Handshake::Block block = SampleBlock();
    Handshake::Block changed = block;
    if (part == 0)
        changed.clientNonce[31] ^= 1;
    else if (part == 1)
        changed.serverBytes[0] ^= 0x80;
    else
        changed.version = 150;
    QVERIFY(Handshake::ComputeHandshakeDigests(block) != Handshake::ComputeHandshakeDigests(changed));
    QVERIFY(Handshake::ComputeSessionKeyWords(block) != Handshake::ComputeSessionKeyWords(changed));
    QCOMPARE(Handshake::ComputeHandshakeDigests(block), Handshake::ComputeHandshakeDigests(SampleBlock()));
}

void TestHandshake::keyWordsDifferFromDigests()
{
    const Handshake::Block block = SampleBlock();
    const Handshake::Digests digests = Handshake::ComputeHandshakeDigests(block);
    const Handshake::KeyWords key = Handshake::ComputeSessionKeyWords(block);
    QVERIFY(!std::equal(key.begin(), key.end(), digests.begin()));

    // The digests by hand: the state of the block, then splitmix64 words.
    std::uint64_t state = Handshake::kSeed;
    state = Handshake::HashBytes64(state, block.clientNonce.data(), 32);
    state = Handshake::HashBytes64(state, block.serverBytes.data(), 32);
    for (std::uint8_t b : {149, 0, 0, 0})
        state = Handshake::MixByte64(state, b);
    for (char c : QByteArray("KVDG"))
        state = Handshake::MixByte64(state, std::uint8_t(c));
    state = Handshake::MixByte64(state, 0x01);
    const std::uint64_t first = Handshake::SplitMix64(state);
    QCOMPARE(quint32(digests[0]), quint32(first));
    QCOMPARE(quint32(digests[1]), quint32(first >> 32));
}

void TestHandshake::noncesAreFreshEachTime()
{
    QVERIFY(Handshake::MakeClientNonce() != Handshake::MakeClientNonce());
}

void TestHandshake::padsReplyToWholeBlocks_data()
{
    QTest::addColumn<QByteArray>("account");
    QTest::addColumn<QByteArray>("password");
    QTest::addColumn<int>("padding");
    // 117 bytes before the credentials: 13 plus 13 whole blocks.
    QTest::newRow("whole blocks already") << QByteArray("acct") << QByteArray("pass") << 0;
    QTest::newRow("one byte over") << QByteArray("a") << QByteArray() << 7;
    QTest::newRow("seven over") << QByteArray("abc") << QByteArray("defg") << 1;
}

void TestHandshake::padsReplyToWholeBlocks()
{
    QFETCH(QByteArray, account);
    QFETCH(QByteArray, password);
    QFETCH(int, padding);
    BinaryData reply;
    Handshake::BuildSealedReply(reply, SampleBlock(), account, password);
    const std::uint32_t sealedLength = 117 + std::uint32_t(account.size() + password.size());
    QCOMPARE(reply.GetLength(), sealedLength + std::uint32_t(padding));
    QCOMPARE((reply.GetLength() - 13) % 8, 0u);
    QCOMPARE(U32At(reply, 0), reply.GetLength());
    QCOMPARE(U32At(reply, 4), sealedLength);
    QCOMPARE(int(reply.GetData()[12]), 0x09);

    // Deciphered, the body is the plain reply and the CRC covers it.
    BinaryData plain;
    plain.SetBytes(reply.GetData(), 0, reply.GetLength());
    QByteArray bytes = FrameOf(plain);
    Handshake::DecipherBlocks(reinterpret_cast<std::uint8_t *>(bytes.data()) + 13, std::size_t(bytes.size() - 13),
                              Handshake::ComputeSessionKeyWords(SampleBlock()));
    QCOMPARE(bytes.right(padding), QByteArray(padding, char(0x33)));
    const std::uint32_t crc = U32At(reply, 8);
    bytes[8] = bytes[9] = bytes[10] = bytes[11] = 0;
    QCOMPARE(Crc32c::Compute(reinterpret_cast<const std::uint8_t *>(bytes.constData()) + 4, sealedLength - 4), crc);
    const std::uint8_t *body = reinterpret_cast<const std::uint8_t *>(bytes.constData());
    QCOMPARE(quint32(body[13] | body[14] << 8 | body[15] << 16 | quint32(body[16]) << 24), Handshake::kReplyValue);
}

void TestHandshake::sealedReplyOpensWithTheSameBlock()
{
    BinaryData reply;
    Handshake::BuildSealedReply(reply, SampleBlock(), "account", "p4ss+word");
    const Handshake::OpenedReply opened = Handshake::OpenSealedReply(FrameOf(reply), SampleBlock());
    QCOMPARE(int(opened.verdict), int(Handshake::OpenedReply::Verdict::Ok));
    QCOMPARE(opened.account, QByteArray("account"));
    QCOMPARE(opened.password, QByteArray("p4ss+word"));
    // The password is not readable on the wire.
    QVERIFY(!FrameOf(reply).contains("p4ss+word"));
}

void TestHandshake::sealedReplyRejectsTampering_data()
{
    QTest::addColumn<int>("change");
    QTest::addColumn<int>("verdict");
    using V = Handshake::OpenedReply::Verdict;
    QTest::newRow("enciphered byte flipped") << 0 << int(V::BadChecksum);
    QTest::newRow("other server bytes") << 1 << int(V::BadChecksum);
    QTest::newRow("cut short by a block") << 2 << int(V::BadLength);
    QTest::newRow("opcode changed") << 3 << int(V::BadOpcode);
    QTest::newRow("wrong fixed value") << 4 << int(V::BadValue);
    QTest::newRow("nonce not echoed") << 5 << int(V::BadEcho);
    QTest::newRow("digest off by one") << 6 << int(V::BadDigests);
}

void TestHandshake::sealedReplyRejectsTampering()
{
    QFETCH(int, change);
    QFETCH(int, verdict);
    BinaryData reply;
    Handshake::BuildSealedReply(reply, SampleBlock(), "account", "secret");
    QByteArray frame = FrameOf(reply);
    Handshake::Block block = SampleBlock();
    switch (change) {
    case 0: frame[40] = char(frame[40] ^ 0x10); break;
    case 1: block.serverBytes[5] ^= 1; break;
    case 2: frame.chop(8); break;
    case 3: frame[12] = 0x08; break;
    default: frame = SealedWithWrongField(change - 4); break;
    }
    QCOMPARE(int(Handshake::OpenSealedReply(frame, block).verdict), verdict);
}

QTEST_GUILESS_MAIN(TestHandshake)
#include "tst_handshake.moc"
