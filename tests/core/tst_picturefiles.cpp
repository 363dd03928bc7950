// The pictures of files that buttons show: decoded at the size shown, once for every use of a
// file at that size, one per turn of the event loop (what came meanwhile is handled between
// them), and no more of them held at once than their bound of bytes allows.

#include "support/TestSupport.h"

#include "core/PictureFiles.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QWidget>

#include <memory>
#include <vector>

namespace {

using State = CPictureFiles::Picture::State;

// A widget that notes the pictures decoded by the time of each of its paints.
class Viewer : public QWidget
{
public:
    explicit Viewer(const CPictureFiles &pictures)
        : m_pictures(pictures)
    {
    }
    int paints = 0;
    int decodesAtLastPaint = -1;

protected:
    void paintEvent(QPaintEvent *) override
    {
        ++paints;
        decodesAtLastPaint = m_pictures.decodes();
    }

private:
    const CPictureFiles &m_pictures;
};

} // namespace

class TestPictureFiles : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;

    // A PNG of that size, one colour, under that name.
    QString picture(const QString &name, const QSize &size, const QColor &colour = Qt::red)
    {
        const QString path = QDir(m_dir->path()).absoluteFilePath(name);
        QImage image(size, QImage::Format_RGB32);
        image.fill(colour);
        if (!image.save(path, "png"))
            return QString();
        return path;
    }

private slots:
    void initTestCase() { TestSupport::WarningGuard::install(); }

    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
    }

    void cleanup() { HOST_VERIFY_NO_WARNINGS(); }

    // A picture at the side bound is decoded at the size it is shown, not at its own: once for
    // every use of that file at that size; another size is another picture.
    void decodedAtTheSizeShownOncePerFileAndSize()
    {
        const QString path = picture(QStringLiteral("big.png"), QSize(CPictureFiles::MaxSide, CPictureFiles::MaxSide));
        QVERIFY(!path.isEmpty());
        CPictureFiles pictures;
        const QSize tile(155, 60);
        Viewer first(pictures);
        Viewer second(pictures);
        first.show();
        second.show();
        QVERIFY(QTest::qWaitForWindowExposed(&first));
        QVERIFY(QTest::qWaitForWindowExposed(&second));
        const CPictureFiles::Use a = pictures.use(path, tile, &first);
        const CPictureFiles::Use b = pictures.use(path, tile, &second);
        QCOMPARE(a, b);
        // Nothing is decoded before its turn.
        QCOMPARE(a->state(), State::Waiting);
        QCOMPARE(pictures.decodes(), 0);

        QTRY_COMPARE(a->state(), State::Shown);
        QCOMPARE(a->image().size(), tile);
        QCOMPARE(a->image().pixelColor(10, 10), QColor(Qt::red));
        QCOMPARE(pictures.decodes(), 1);
        QCOMPARE(pictures.bytesHeld(), qint64(tile.width()) * tile.height() * 4);
        // Both of its viewers were painted again with it.
        QTRY_COMPARE(first.decodesAtLastPaint, 1);
        QTRY_COMPARE(second.decodesAtLastPaint, 1);

        // A use that comes later shares it as decoded.
        QCOMPARE(pictures.use(path, tile, nullptr), a);
        const CPictureFiles::Use larger = pictures.use(path, tile * 2, nullptr);
        QVERIFY(larger != a);
        QTRY_COMPARE(larger->state(), State::Shown);
        QCOMPARE(larger->image().size(), tile * 2);
        QCOMPARE(pictures.decodes(), 2);
    }

    // Only a regular file is shown: a link in a picture's place, to a picture or to nothing, is
    // not followed, and shows none.
    void aLinkShowsNoPicture()
    {
        const QString path = picture(QStringLiteral("p.png"), QSize(40, 20));
        QVERIFY(!path.isEmpty());
        const QDir folder(m_dir->path());
        const QString link = folder.absoluteFilePath(QStringLiteral("link"));
        const QString dangling = folder.absoluteFilePath(QStringLiteral("dangling"));
        QVERIFY(QFile::link(path, link));
        QVERIFY(QFile::link(folder.absoluteFilePath(QStringLiteral("none.png")), dangling));
        CPictureFiles pictures;
        const QSize shown(40, 20);
        const CPictureFiles::Use regular = pictures.use(path, shown, nullptr);
        const CPictureFiles::Use linked = pictures.use(link, shown, nullptr);
        const CPictureFiles::Use nowhere = pictures.use(dangling, shown, nullptr);
        QTRY_COMPARE(pictures.waiting(), 0);
        QCOMPARE(regular->state(), State::Shown);
        QCOMPARE(linked->state(), State::None);
        QCOMPARE(nowhere->state(), State::None);
        QCOMPARE(pictures.decodes(), 1);
    }

    // One picture per turn: the paint each decode asked for comes before the next decode.
    void onePicturePerTurn()
    {
        CPictureFiles pictures;
        std::vector<std::unique_ptr<Viewer>> viewers;
        QStringList paths;
        for (int i = 0; i < 3; ++i) {
            paths << picture(QStringLiteral("p%1.png").arg(i), QSize(400, 220));
            QVERIFY(!paths.last().isEmpty());
            viewers.push_back(std::make_unique<Viewer>(pictures));
            viewers.back()->show();
            QVERIFY(QTest::qWaitForWindowExposed(viewers.back().get()));
        }
        // Asked for together, as the tiles of one paint ask.
        std::vector<CPictureFiles::Use> uses;
        for (int i = 0; i < 3; ++i)
            uses.push_back(pictures.use(paths.at(i), QSize(40, 20), viewers[size_t(i)].get()));
        QCOMPARE(pictures.waiting(), 3);
        QTRY_COMPARE(pictures.decodes(), 3);
        for (int i = 0; i < 3; ++i)
            QTRY_COMPARE(viewers[size_t(i)]->decodesAtLastPaint, i + 1);
    }

    // A picture whose viewers have all left the screen by its turn is not decoded then: the
    // next use of it, as its viewer's next paint makes, asks for it again.
    void picturesOffTheScreenWaitForTheirNextPaint()
    {
        const QString path = picture(QStringLiteral("p.png"), QSize(400, 220));
        QVERIFY(!path.isEmpty());
        CPictureFiles pictures;
        QWidget window;
        window.resize(200, 100);
        auto *viewer = new Viewer(pictures);
        viewer->setParent(&window);
        viewer->setGeometry(10, 10, 40, 20);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // Scrolled out of its window by its turn.
        viewer->move(10, 500);
        const CPictureFiles::Use use = pictures.use(path, QSize(40, 20), viewer);
        QTRY_COMPARE(pictures.waiting(), 0);
        QCOMPARE(use->state(), State::Waiting);
        QCOMPARE(pictures.decodes(), 0);

        viewer->move(10, 10);
        QCOMPARE(pictures.use(path, QSize(40, 20), viewer), use);
        QTRY_COMPARE(use->state(), State::Shown);
        QCOMPARE(pictures.decodes(), 1);
    }

    // The pictures held at once take at most the bound's bytes: one past it is not decoded
    // (told once for a run of them), and a picture let go makes room again.
    void bytesHeldAreBounded()
    {
        const QSize shown(10, 10);
        const qint64 each = qint64(shown.width()) * shown.height() * 4;
        CPictureFiles pictures(3 * each);
        std::vector<CPictureFiles::Use> uses;
        for (int i = 0; i < 5; ++i) {
            const QString path = picture(QStringLiteral("p%1.png").arg(i), QSize(100, 100));
            QVERIFY(!path.isEmpty());
            uses.push_back(pictures.use(path, shown, nullptr));
        }
        TestSupport::WarningGuard::expect(QStringLiteral("Pictures not shown: together with those shown they would "
                                                         "take more than %1 bytes (the first: %2)")
                                              .arg(3 * each)
                                              .arg(QDir(m_dir->path()).absoluteFilePath(QStringLiteral("p3.png"))));
        QTRY_COMPARE(pictures.waiting(), 0);
        HOST_VERIFY_NO_WARNINGS();
        QList<State> states;
        for (const CPictureFiles::Use &use : uses)
            states << use->state();
        QCOMPARE(states, (QList<State>{State::Shown, State::Shown, State::Shown, State::None, State::None}));
        QCOMPARE(pictures.bytesHeld(), 3 * each);

        uses[0].reset();
        QCOMPARE(pictures.bytesHeld(), 2 * each);
        const CPictureFiles::Use again =
            pictures.use(QDir(m_dir->path()).absoluteFilePath(QStringLiteral("p3.png")), shown * 2, nullptr);
        QTRY_COMPARE(again->state(), State::None);
        const CPictureFiles::Use fits =
            pictures.use(QDir(m_dir->path()).absoluteFilePath(QStringLiteral("p4.png")), QSize(5, 5), nullptr);
        QTRY_COMPARE(fits->state(), State::Shown);
    }
};

HOST_TEST_MAIN(TestPictureFiles)
#include "tst_picturefiles.moc"
