// WMF and EMF pictures: the fixtures written by Inkscape (tests/fixtures/metafiles) drawn and
// checked by pixel, and damaged, truncated and hostile metafiles refused with a reason.
#include "MetafileFixtures.h"

#include "storage/Metafile.h"

#include <QFile>
#include <QPoint>
#include <QRect>
#include <QRandomGenerator>
#include <QImage>
#include <QtEndian>
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

using namespace storage;

namespace {

QByteArray Fixture(const char* name)
{
    QFile file(metafile_fixtures::Path(QLatin1String(name)));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
    return file.readAll();
}

bool Near(const QColor& shown, const QColor& expected)
{
    return metafile_fixtures::Near(shown, expected) && shown.alpha() == 255;
}

void PutU32(QByteArray& bytes, qsizetype offset, quint32 value)
{
    qToLittleEndian(value, bytes.data() + offset);
}

QByteArray U32s(std::initializer_list<quint32> values)
{
    QByteArray bytes;
    for (quint32 value : values) {
        char word[4];
        qToLittleEndian(value, word);
        bytes.append(word, 4);
    }
    return bytes;
}

QByteArray U16s(std::initializer_list<quint16> values)
{
    QByteArray bytes;
    for (quint16 value : values) {
        char word[2];
        qToLittleEndian(value, word);
        bytes.append(word, 2);
    }
    return bytes;
}

quint32 FloatBits(float value)
{
    quint32 bits;
    std::memcpy(&bits, &value, 4);
    return bits;
}

// An EMF record: its type, its size, then the words given.
QByteArray EmfRecord(quint32 type, std::initializer_list<quint32> words)
{
    return U32s({type, quint32(8 + 4 * words.size())}) + U32s(words);
}

// The fixture's EMF header (its frame gives a 321 x 242 picture), the records given and the end.
QByteArray Emf(const QByteArray& records)
{
    const QByteArray scene = Fixture("scene.emf");
    const quint32 headerSize = qFromLittleEndian<quint32>(scene.constData() + 4);
    return scene.left(headerSize) + records + EmfRecord(14, {0, 16, 20});
}

// A placeable WMF of the given box at 96 units an inch, with the records given and the end.
QByteArray Wmf(const QByteArray& records, qint16 right = 100, qint16 bottom = 80, quint16 objects = 4)
{
    QByteArray bytes = U32s({0x9AC6CDD7}) + U16s({0, 0, 0, quint16(right), quint16(bottom), 96}) + U32s({0}) + U16s({0});
    bytes += U16s({1, 9, 0x0300}) + U32s({0}) + U16s({objects}) + U32s({0}) + U16s({0});
    return bytes + records + U32s({3}) + U16s({0});
}

QByteArray WmfRecord(quint16 function, std::initializer_list<quint16> words)
{
    return U32s({quint32(3 + words.size())}) + U16s({function}) + U16s(words);
}

// A picture refused before anything was drawn, for the drawing it would have cost.
void ExpectRefusedForItsDrawing(const QImage& picture, const QString& reason, const MetafileWork& work)
{
    EXPECT_TRUE(picture.isNull());
    EXPECT_TRUE(reason.contains(QLatin1String("more drawing than a picture may take"))) << reason.toStdString();
    EXPECT_EQ(work.shapesDrawn, 0);
    EXPECT_GT(work.edgeSteps, work.edgeStepsAllowed);
}

TEST(Metafile, TheFixturesDrawTheirDrawingAtTheirOwnSize)
{
    for (const char* name : {"scene.wmf", "scene.emf"}) {
        SCOPED_TRACE(name);
        const QByteArray bytes = Fixture(name);
        ASSERT_NE(MetafileTypeOf(bytes), MetafileType::None);
        QString reason;
        const QImage picture = DrawMetafile(bytes, reason);
        ASSERT_FALSE(picture.isNull()) << reason.toStdString();
        // Inkscape gives the EMF's frame a pixel or two more than the drawing.
        EXPECT_NEAR(picture.width(), 320, 2);
        EXPECT_NEAR(picture.height(), 240, 2);
        for (const auto& probe : metafile_fixtures::Probes) {
            const QColor shown = picture.pixelColor(probe.at);
            EXPECT_TRUE(metafile_fixtures::Near(shown, probe.colour) && shown.alpha() == 255)
                << probe.what << " shows " << shown.name(QColor::HexArgb).toStdString();
        }
    }
}

TEST(Metafile, BitmapsInTheFixturesAreDrawnTheRightWayUp)
{
    for (const char* name : {"bitmap.wmf", "bitmap.emf"}) {
        SCOPED_TRACE(name);
        QString reason;
        const QImage picture = DrawMetafile(Fixture(name), reason);
        ASSERT_FALSE(picture.isNull()) << reason.toStdString();
        EXPECT_TRUE(Near(picture.pixelColor(10, 10), QColor(0x80, 0x80, 0x80)));
        EXPECT_TRUE(Near(picture.pixelColor(80, 35), QColor(0xff, 0, 0xff))); // the bitmap's upper half
        EXPECT_TRUE(Near(picture.pixelColor(80, 85), QColor(0, 0xff, 0xff))); // its lower half
        EXPECT_TRUE(Near(picture.pixelColor(130, 60), QColor(0x80, 0x80, 0x80)));
    }
}

TEST(Metafile, EveryCutOfTheFixturesIsADamagedPicture)
{
    for (const char* name : {"scene.wmf", "scene.emf"}) {
        const QByteArray bytes = Fixture(name);
        for (qsizetype length = 0; length < bytes.size(); length += 2) {
            QString reason;
            EXPECT_TRUE(DrawMetafile(bytes.left(length), reason).isNull()) << name << " cut at " << length;
            EXPECT_FALSE(reason.isEmpty());
        }
    }
}

TEST(Metafile, HostileMetafilesFailWithAReasonAndNoHugeAllocation)
{
    const QByteArray emf = Fixture("scene.emf");
    const qsizetype firstRecord = qFromLittleEndian<quint32>(emf.constData() + 4);
    const QByteArray wmf = Fixture("scene.wmf");
    const qsizetype wmfFirstRecord = 22 + 18;
    QByteArray manyRects;
    for (int i = 0; i < 100000; ++i)
        manyRects += EmfRecord(43, {0, 0, 20000, 20000});
    QByteArray manyRecords;
    for (int i = 0; i < 2'000'001; ++i)
        manyRecords += EmfRecord(33, {});
    const struct {
        const char* what;
        std::function<QByteArray()> bytes;
        const char* reason;
    } cases[] = {
        {"an EMF record claiming a huge size",
         [&] {
             QByteArray b = emf;
             PutU32(b, firstRecord + 4, 0x7FFFFFF0);
             return b;
         },
         "claims"},
        {"an EMF record of no size (a loop)",
         [&] {
             QByteArray b = emf;
             PutU32(b, firstRecord + 4, 0);
             return b;
         },
         "claims"},
        {"a WMF record of no size (a loop)",
         [&] {
             QByteArray b = wmf;
             PutU32(b, wmfFirstRecord, 0);
             return b;
         },
         "claims"},
        {"a WMF record claiming a huge size",
         [&] {
             QByteArray b = wmf;
             PutU32(b, wmfFirstRecord, 0x7FFFFFF0);
             return b;
         },
         "claims"},
        {"an EMF frame of a huge picture",
         [&] {
             QByteArray b = emf;
             PutU32(b, 32, 0x7FFFFFFF);
             return b;
         },
         "too large"},
        {"a WMF box of a huge picture", [&] { return Wmf({}, 30000, 30000); }, "too large"},
        {"a WMF box of no size", [&] { return Wmf({}, 0, 0); }, "no size"},
        {"an EMF polygon claiming a billion points", [&] { return Emf(EmfRecord(86, {0, 0, 10, 10, 1u << 30, 0})); },
         "shorter than its points"},
        {"an EMF pattern brush whose bitmap claims a million pixels a side",
         [&] {
             QByteArray brush = EmfRecord(94, {2, 0, 32, 40, 72, 4})
                              + U32s({40, 1000000, 1000000, 0x00180001, 0, 0, 0, 0, 0, 0}) + U32s({0});
             PutU32(brush, 4, quint32(brush.size()));
             return Emf(brush + EmfRecord(37, {2}) + EmfRecord(43, {0, 0, 15000, 15000}));
         },
         "EMR_CREATEDIBPATTERNBRUSHPT record"},
        {"a WMF polygon with more points than its record",
         [&] { return Wmf(WmfRecord(0x0324, {30000, 1, 1, 2, 2})); }, "more points"},
        {"an EMF world transform that is no number",
         [&] { return Emf(EmfRecord(35, {FloatBits(NAN), 0, 0, 1, 0, 0})); }, "not a number"},
        {"an EMF painting the whole picture a hundred thousand times", [&] { return Emf(manyRects); },
         "more drawing"},
        {"an EMF decoding a bitmap of 16 million pixels again and again into one pixel",
         [&] {
             // A run-length bitmap of 4096 x 4096 pixels in four bytes: the end of the bitmap.
             const QByteArray info = U32s({40, 4096, 4096, 0x00080001, 1, 4, 0, 0, 1, 0}) + U32s({0x00FF0000});
             QByteArray blit = EmfRecord(81, {0, 0, 1, 1, 0, 0, 0, 0, 4096, 4096, 80, quint32(info.size()), 124, 4, 0,
                                              0x00CC0020, 1, 1})
                             + info + U32s({0x00000100});
             PutU32(blit, 4, quint32(blit.size()));
             return Emf(blit.repeated(50));
         },
         "more drawing"},
        {"an EMF of two million and one records", [&] { return Emf(manyRecords); }, "more than 2000000 records"},
        {"an EMF without its end", [&] { return emf.left(emf.size() - 20); }, "ends before"},
        {"no metafile at all", [&] { return QByteArray("GIF89a and more"); }, "no WMF or EMF"},
    };
    for (const auto& c : cases) {
        QString reason;
        EXPECT_TRUE(DrawMetafile(c.bytes(), reason).isNull()) << c.what;
        EXPECT_TRUE(reason.contains(QLatin1String(c.reason))) << c.what << ": " << reason.toStdString();
    }
}

TEST(Metafile, MutatedFixturesGiveAPictureOrAReason)
{
    // A thousand damaged copies on every test run; tools/fuzz/metafile_fuzzer searches further.
    const QByteArray seeds[] = {Fixture("scene.wmf"), Fixture("scene.emf"), Fixture("bitmap.wmf"), Fixture("bitmap.emf")};
    QRandomGenerator random(1999);
    for (int round = 0; round < 1000; ++round) {
        QByteArray bytes = seeds[round % 4];
        for (int edit = 0, edits = 1 + int(random.bounded(4)); edit < edits; ++edit) {
            const qsizetype at = qsizetype(random.bounded(quint32(bytes.size())));
            switch (random.bounded(3)) {
            case 0: bytes[at] = char(bytes[at] ^ (1 << random.bounded(8))); break;
            case 1: bytes[at] = char(random.bounded(256)); break;
            default: bytes.insert(at, char(random.bounded(256))); break;
            }
        }
        QString reason;
        const QImage picture = DrawMetafile(bytes, reason);
        ASSERT_NE(picture.isNull(), reason.isEmpty()) << "round " << round << ": " << reason.toStdString();
    }
}

TEST(Metafile, ZigzagsCrossingEveryRowFailBeforeTheyAreDrawnOrAreDrawnWithinTheAllowance)
{
    // Edges side by side across the whole picture cost Qt's rasteriser far more than their points:
    // eight polygons of a million points each (32 MB) would keep it busy for hours. A picture that
    // asks for more than the allowance hands not one shape to the rasteriser; a few dozen points
    // are drawn.
    using metafile_fixtures::ZigzagEmf;
    using metafile_fixtures::ZigzagShape;
    using metafile_fixtures::ZigzagWmf;
    const struct {
        const char* what;
        std::function<QByteArray()> bytes;
        int drawnShapes; // -1: the picture fails
    } cases[] = {
        {"8 EMF polygons of a million points", [] { return ZigzagEmf(8, 1'000'000); }, -1},
        {"1 EMF polygon of 4000 points (the fuzz seed)", [] { return ZigzagEmf(1, 4000); }, -1},
        {"8 EMF lines of a million points", [] { return ZigzagEmf(8, 1'000'000, ZigzagShape::Polyline); }, -1},
        {"an EMF polypolygon of a million points", [] { return ZigzagEmf(1, 1'000'000, ZigzagShape::PolyPolygon); }, -1},
        {"8 WMF polygons of 32767 points", [] { return ZigzagWmf(8, 32767); }, -1},
        {"8 WMF lines of 32767 points", [] { return ZigzagWmf(8, 32767, ZigzagShape::Polyline); }, -1},
        {"2 WMF polypolygons of 32767 points", [] { return ZigzagWmf(2, 32767, ZigzagShape::PolyPolygon); }, -1},
        {"8 EMF polygons of 40 points", [] { return ZigzagEmf(8, 40); }, 8},
        {"8 EMF lines of 40 points", [] { return ZigzagEmf(8, 40, ZigzagShape::Polyline); }, 8},
        {"8 WMF polygons of 40 points", [] { return ZigzagWmf(8, 40); }, 8},
        {"8 WMF polypolygons of 40 points", [] { return ZigzagWmf(8, 40, ZigzagShape::PolyPolygon); }, 8},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QString reason;
        MetafileWork work;
        const QImage picture = DrawMetafile(c.bytes(), reason, &work);
        EXPECT_LE(work.drawing, work.drawingAllowed);
        if (c.drawnShapes < 0) {
            ExpectRefusedForItsDrawing(picture, reason, work);
            continue;
        }
        ASSERT_FALSE(picture.isNull()) << reason.toStdString();
        EXPECT_EQ(picture.size(), QSize(640, 480));
        EXPECT_EQ(work.shapesDrawn, c.drawnShapes);
        EXPECT_LE(work.edgeSteps, work.edgeStepsAllowed);
        EXPECT_GT(work.edgeSteps, 0);
        // The black outline of the first edge, from the top-left corner down to (16, 479).
        EXPECT_GT(picture.pixelColor(8, 240).alpha(), 0);
    }
    // The polygons' inside is filled with the default white brush.
    QString reason;
    EXPECT_TRUE(Near(DrawMetafile(ZigzagEmf(1, 40), reason).pixelColor(16, 300), QColor(Qt::white)));
    EXPECT_TRUE(Near(DrawMetafile(ZigzagWmf(1, 40), reason).pixelColor(16, 300), QColor(Qt::white)));
}

// The outlined pictures that Qt takes seconds to draw, as the fuzz seeds hold them: a polygon whose
// corners lie far beyond the picture, outlined by a wide dotted pen in the picture's rows or
// beyond them; and stars whose edges cross the picture from corners 32000 pixels away, outlined by
// a thin dotted pen (edges that long are drawn whole), by a solid pen, or filled.
QByteArray DottedWideInTheRows()
{
    using namespace metafile_fixtures;
    return OutlinedWmf(PenStyle::Dot, 100, FarZigzag(4000, QRect(QPoint(-19000, 0), QPoint(-200, 479))));
}

QByteArray DottedThinFarStar()
{
    using namespace metafile_fixtures;
    return OutlinedWmf(PenStyle::Dot, 2, FarStar(40, 32000));
}

QByteArray SolidFarStar()
{
    using namespace metafile_fixtures;
    return OutlinedWmf(PenStyle::Solid, 10, FarStar(40, 32000));
}

TEST(Metafile, OutlinesAndFillsReachingFarBeyondThePictureFailBeforeTheyAreDrawn)
{
    // Qt's rasteriser walks every edge that reaches into the picture's rows over its whole length,
    // in every band of rows, however far it runs; its dasher walks every line dash by dash and
    // hands on each dash within the pen's margin (twenty thousand pixels for a dotted pen 100 wide),
    // each an outline of its own with round caps. Each picture that fails here takes Qt seconds to
    // draw; the near ones take milliseconds and are drawn.
    using namespace metafile_fixtures;
    const struct {
        const char* what;
        std::function<QByteArray()> bytes;
        bool drawn;
    } cases[] = {
        {"a dotted pen 100 wide, 4000 corners 19000 pixels to the left in the picture's rows", DottedWideInTheRows, false},
        {"a dotted pen 100 wide, 8000 corners up to 19000 pixels above and to the left",
         [] { return OutlinedWmf(PenStyle::Dot, 100, FarZigzag(8000, QRect(QPoint(-19000, -19000), QPoint(-200, -200)))); },
         false},
        {"a dotted pen 2 wide, a star reaching 32000 pixels", DottedThinFarStar, false},
        {"a solid pen 10 wide, a star reaching 32000 pixels", SolidFarStar, false},
        {"a filled star reaching 32000 pixels", [] { return OutlinedWmf(PenStyle::None, 1, FarStar(40, 32000), true); }, false},
        {"a dotted pen 100 wide, 40 corners in the picture",
         [] { return OutlinedWmf(PenStyle::Dot, 100, FarZigzag(40, QRect(0, 0, 640, 480))); }, true},
        {"a dotted pen 100 wide, 40 corners 19000 pixels to the left in the picture's rows",
         [] { return OutlinedWmf(PenStyle::Dot, 100, FarZigzag(40, QRect(QPoint(-19000, 0), QPoint(-200, 479)))); }, true},
        {"a dash-dot pen 100 wide, a star reaching 32000 pixels",
         [] { return OutlinedWmf(PenStyle::DashDot, 100, FarStar(40, 32000)); }, true},
        {"a dotted pen 2 wide, a star reaching 1000 pixels", [] { return OutlinedWmf(PenStyle::Dot, 2, FarStar(40, 1000)); },
         true},
        {"a solid pen 10 wide, a star reaching 1000 pixels", [] { return OutlinedWmf(PenStyle::Solid, 10, FarStar(40, 1000)); },
         true},
        {"a filled star of 8 corners reaching 32000 pixels",
         [] { return OutlinedWmf(PenStyle::None, 1, FarStar(8, 32000), true); }, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QString reason;
        MetafileWork work;
        const QImage picture = DrawMetafile(c.bytes(), reason, &work);
        if (!c.drawn) {
            ExpectRefusedForItsDrawing(picture, reason, work);
            continue;
        }
        ASSERT_FALSE(picture.isNull()) << reason.toStdString();
        EXPECT_EQ(work.shapesDrawn, 1);
        EXPECT_LE(work.edgeSteps, work.edgeStepsAllowed);
        qint64 covered = 0;
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                covered += picture.pixelColor(x, y).alpha() > 0;
        EXPECT_GT(covered, 0);
    }
}

TEST(Metafile, TheFuzzSeedsHoldTheGeneratedPictures)
{
    // The metafile fuzzer reads a seed whose first byte is odd as the picture it is.
    for (const auto& [name, bytes] : {std::pair{"zigzag.emf", metafile_fixtures::ZigzagEmf(1, 4000)},
                                      std::pair{"zigzag.wmf", metafile_fixtures::ZigzagWmf(1, 4000)},
                                      std::pair{"dotted-wide-far.wmf", DottedWideInTheRows()},
                                      std::pair{"dotted-thin-far.wmf", DottedThinFarStar()},
                                      std::pair{"solid-far.wmf", SolidFarStar()}}) {
        QFile seed(QStringLiteral(VH_FIXTURES_DIR "/../../tools/fuzz/corpus/metafile/") + QLatin1String(name));
        ASSERT_TRUE(seed.open(QIODevice::ReadOnly)) << name;
        EXPECT_EQ(seed.readAll(), "\x01" + bytes) << name;
    }
}

TEST(Metafile, AClippingPathCutsTheDrawingEvenWhenItReachesFarBeyondThePicture)
{
    // The fixture's device has 12.5 units a pixel: the path covers the left half of the picture
    // and runs a million pixels down; then a red rectangle over everything.
    const QByteArray emf = EmfRecord(59, {}) + EmfRecord(3, {0, 0, 0, 0, 4, 0, 0, 2000, 0, 2000, 12500000, 0, 12500000})
                         + EmfRecord(60, {}) + EmfRecord(67, {5}) + EmfRecord(39, {1, 0, 0x0000FF, 0})
                         + EmfRecord(37, {1}) + EmfRecord(37, {0x80000008}) + EmfRecord(43, {0, 0, 15000, 15000});
    QString reason;
    const QImage picture = DrawMetafile(Emf(emf), reason);
    ASSERT_FALSE(picture.isNull()) << reason.toStdString();
    EXPECT_TRUE(Near(picture.pixelColor(40, 120), QColor(0xFF, 0, 0)));
    EXPECT_TRUE(Near(picture.pixelColor(150, 230), QColor(0xFF, 0, 0)));
    EXPECT_EQ(picture.pixelColor(200, 120).alpha(), 0);
}

TEST(Metafile, OddButWellFormedRecordsDrawWhatTheyCan)
{
    // Nested states past the limit, objects in every slot, a shape far outside the picture and a
    // deleted object selected: all of it is played and the rest of the drawing is still there.
    QByteArray emf;
    for (int i = 0; i < 5000; ++i)
        emf += EmfRecord(33, {});
    for (quint32 handle = 1; handle < 70000; handle += 7)
        emf += EmfRecord(39, {handle, 0, 0x0000FF, 0});
    emf += EmfRecord(37, {1}) + EmfRecord(43, {0x7FFFFF00, 0x7FFFFF00, 0x7FFFFFFF, 0x7FFFFFFF});
    emf += EmfRecord(40, {8}) + EmfRecord(37, {8});
    emf += EmfRecord(37, {1}) + EmfRecord(37, {0x80000008}) + EmfRecord(43, {0, 0, 15000, 15000});
    QString reason;
    const QImage picture = DrawMetafile(Emf(emf), reason);
    ASSERT_FALSE(picture.isNull()) << reason.toStdString();
    EXPECT_TRUE(Near(picture.pixelColor(20, 20), QColor(0xFF, 0, 0)));

    // A WMF with more objects made than it has slots, selecting slots that are empty.
    QByteArray wmf;
    for (int i = 0; i < 10; ++i)
        wmf += WmfRecord(0x02FC, {0, 0x00FF, 0x0000, 0});
    wmf += WmfRecord(0x012D, {900}) + WmfRecord(0x012D, {1}) + WmfRecord(0x012D, {3});
    wmf += WmfRecord(0x02FA, {5, 0, 0, 0, 0}); // no slot left: not made
    wmf += WmfRecord(0x041B, {80, 100, 0, 0});
    const QImage drawn = DrawMetafile(Wmf(wmf), reason);
    ASSERT_FALSE(drawn.isNull()) << reason.toStdString();
    EXPECT_EQ(drawn.size(), QSize(100, 80));
    EXPECT_TRUE(Near(drawn.pixelColor(50, 40), QColor(0xFF, 0, 0)));

    // Without the placeable header the first window extent gives the size in pixels.
    const QByteArray bare = Wmf(WmfRecord(0x020C, {80, 100}) + wmf).mid(22);
    ASSERT_EQ(MetafileTypeOf(bare), MetafileType::Wmf);
    const QImage unplaced = DrawMetafile(bare, reason);
    ASSERT_FALSE(unplaced.isNull()) << reason.toStdString();
    EXPECT_EQ(unplaced.size(), QSize(100, 80));
    EXPECT_TRUE(Near(unplaced.pixelColor(50, 40), QColor(0xFF, 0, 0)));
}

} // namespace
