// The template gallery as the program shows it: "自定义" in a main window opens the custom
// workspace with one empty page, which lays the gallery over itself; timed until the gallery
// has painted. The user's custom_view.json holds CViewTemplateStore::MaxUserTemplates small
// templates (each with a thumbnail, dated today: every one is recent too, and the recent list
// holds its bound), against a handful (5). Both sides build a main window of their own outside
// the time, with the program's skin and log. The figures choose the bound: what the gallery
// costs at it, and per template.
//
// Then the workspace's second empty page: a new tab shows the gallery already built (goal: a
// few milliseconds however many templates).
//
// Then the gallery of the bound of templates opened over 10,000 pictures no template names
// (earlier versions wrote one at every attempt to save a template), written once the start's
// own clearing is done, which the gallery's opening clears, against the same over none (goal:
// painted at most 1.5 times after); printed beside, how many were left once it had painted.
//
// Then the pictures: the bound of templates, each with a picture of its own at the side bound
// (CPictureFiles::MaxSide square), against the same templates with pictures as the program
// makes them (400 x 220), all of noise, which does not compress (a picture of one colour
// decodes in no time), in a window large enough for the user's tab to show more pictures than
// the picture memory bound (CPictureFiles::MaxBytes) holds: the gallery until painted (goal:
// within a second), then its tab of the user's templates until every picture it shows is in
// or refused at that bound (only the tiles shown ask for theirs), the longest the event loop
// was held meanwhile (a 10 ms timer's lateness: what a quit by signal waits for at most), the
// bytes of pictures held at the end and what the process grew. The whole run is at twice the
// pixel density (QT_SCALE_FACTOR 2, unless the caller sets one), as a display of a trader's
// desk often is: the pictures are decoded at the size a tile shows them in device pixels.

#include "BenchSupport.h"

#include "core/HostContext.h"
#include "core/LayoutDocuments.h"
#include "core/PictureFiles.h"
#include "core/ViewTemplateStore.h"
#include "frame/MainFrame.h"
#include "pages/CustomWidget.h"
#include "pages/GridItem.h"
#include "pages/GridWidget.h"
#include "pages/LayoutEditView.h"
#include "pages/LayoutEditWidget.h"
#include "views/ViewContainer.h"

#include <Quillon/Quillon.h>
#include <Quillon/QuillonFunctions.h>

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QRandomGenerator>
#include <QTimer>

#include <algorithm>
#include <utility>
#include <vector>

#include <cstdio>

#include <unistd.h>

namespace {

const int kHandful = 5;
// Pictures are named as the program names them ("{" uuid "}"): no other name is shown.
const char kThumbnail[] = "{00000000-0000-4000-8000-000000000000}";

QString ownPicture(int i)
{
    return QStringLiteral("{00000000-0000-4000-8000-%1}").arg(i + 1, 12, 10, QLatin1Char('0'));
}

// Templates with the thumbnail, or each with the picture of its own (ownPicture(i)).
QByteArray templatesFile(int count, bool ownPictures = false)
{
    const int today = Quillon::GetHQServerDate();
    QJsonArray list;
    for (int i = 0; i < count; ++i) {
        const QString label = QStringLiteral("模板%1").arg(i);
        list.append(QJsonObject{{"label", label},
                                {"text", QStringLiteral("我的看盘模板")},
                                {"icon", ownPictures ? ownPicture(i) : QLatin1String(kThumbnail)},
                                {"date", today},
                                {"items", QJsonArray{QJsonObject{
                                              {"viewtype", 101},
                                              {"x", 10},
                                              {"y", 10},
                                              {"iniw", 300},
                                              {"inih", 200},
                                              {"content", Bench::quoteElement(7, QStringLiteral("分时"))}}}}});
    }
    return QJsonDocument(list).toJson();
}

bool writeFile(const QString &path, const QByteArray &content)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(content) == content.size();
}

// Counts the paints of gallery tiles, wherever they are: a tile may paint before the call
// that builds the gallery returns.
class TilePaints : public QObject
{
public:
    bool painted = false;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && qobject_cast<CGridItem *>(watched))
            painted = true;
        return false;
    }
};

// Runs show, then the event loop until a gallery tile has painted; the gallery over the
// workspace's current page, null when none painted.
template <typename Show>
CCustomWidget *showGallery(Show &&show)
{
    TilePaints paints;
    qApp->installEventFilter(&paints);
    CLayoutEditView *workspace = show();
    for (int i = 0; i < 1000 && !paints.painted; ++i)
        QCoreApplication::processEvents();
    qApp->removeEventFilter(&paints);
    QCoreApplication::processEvents();
    CLayoutEditWidget *page = workspace ? workspace->currentPage() : nullptr;
    auto *gallery = page ? qobject_cast<CCustomWidget *>(page->templateChooser()) : nullptr;
    return paints.painted ? gallery : nullptr;
}

// The resident and the peak resident size of the process, in bytes.
struct Memory
{
    qint64 resident = 0;
    qint64 peak = 0;
};

Memory memory()
{
    QFile file(QStringLiteral("/proc/self/status"));
    Memory m;
    if (!file.open(QIODevice::ReadOnly))
        return m;
    for (const QByteArray &line : file.readAll().split('\n')) {
        const QList<QByteArray> parts = line.simplified().split(' ');
        if (parts.size() >= 2 && parts.at(0) == "VmRSS:")
            m.resident = parts.at(1).toLongLong() * 1024;
        else if (parts.size() >= 2 && parts.at(0) == "VmHWM:")
            m.peak = parts.at(1).toLongLong() * 1024;
    }
    return m;
}

QByteArray machineLoad()
{
    QFile file(QStringLiteral("/proc/loadavg"));
    if (!file.open(QIODevice::ReadOnly))
        return QByteArrayLiteral("unknown");
    return file.readAll().split(' ').mid(0, 3).join(' ');
}

// One gallery of those pictures: until painted, then until every picture is in (the event
// loop idle with none waiting), the longest a 10 ms timer waited past its time meanwhile,
// and the growth of the process at the end.
struct PictureFigures
{
    qint64 paintedNs = 0;
    qint64 picturesNs = 0;
    qint64 longestHoldNs = 0;
    qint64 grownBytes = 0;
    qint64 decoded = 0;
    // The bytes of pictures held at the end, and the tiles of the user's tab in sight.
    qint64 held = 0;
    qint64 inSight = 0;
};

} // namespace

// The window of the pictures' part: its user tab shows more tiles than the pictures the
// memory bound holds, at twice the pixel density.
const QSize kLargeWindow(3840, 2400);

// A picture of noise of that size as a PNG file at path.
bool writeNoise(const QString &path, const QSize &size)
{
    QImage picture(size, QImage::Format_RGB32);
    QRandomGenerator random(size.width() * 7919 + size.height());
    for (int y = 0; y < picture.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(picture.scanLine(y));
        for (int x = 0; x < picture.width(); ++x)
            line[x] = 0xff000000u | (random.generate() & 0xffffffu);
    }
    return picture.save(path, "png");
}

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_SCALE_FACTOR"))
        qputenv("QT_SCALE_FACTOR", "2");
    const Bench::WidgetProgram program(argc, argv);
    const Bench::Sandbox &sandbox = program.sandbox();
    const int rounds = Bench::roundsFrom(argc, argv, 10);
    const int bound = CViewTemplateStore::MaxUserTemplates;
    Bench::Sandbox::printBuild();

    CHostContext &context = CHostContext::instance();
    if (!context.layouts().loadLayoutXml()) {
        std::fprintf(stderr, "cannot load the layout file\n");
        return 1;
    }
    QImage thumbnail(400, 220, QImage::Format_RGB32);
    thumbnail.fill(Qt::darkGray);
    if (!thumbnail.save(sandbox.userFile(QLatin1String(kThumbnail)), "png")) {
        std::fprintf(stderr, "cannot write the thumbnail\n");
        return 1;
    }
    const QString path = sandbox.userFile(QStringLiteral("custom_view.json"));
    const QByteArray full = templatesFile(bound);
    const QByteArray handful = templatesFile(kHandful);

    int tiles = 0;
    int failures = 0;
    std::vector<double> secondPageNs;
    // A main window with content as the user's templates; each starts as the first did,
    // without the workspace its predecessor saved.
    const auto windowWith = [&](const QByteArray &content, const QSize &size = QSize(1280, 800)) {
        if (!writeFile(path, content) || !context.templates().loadViews()) {
            std::fprintf(stderr, "cannot write or read %s\n", qPrintable(path));
            std::exit(1);
        }
        QFile::remove(sandbox.userFile(QStringLiteral("scheme.json")));
        auto *frame = new CMainFrame(Quillon::CQuillonConnection::Instance(), nullptr);
        frame->resize(size);
        frame->show();
        QCoreApplication::processEvents();
        return frame;
    };
    auto side = [&](const QByteArray &content, bool atBound) {
        CMainFrame *frame = windowWith(content);
        CLayoutEditView *workspace = nullptr;
        CCustomWidget *gallery = nullptr;
        const qint64 ns = Bench::elapsedNs([&] {
            gallery = showGallery([&] {
                workspace = frame->viewContainer()->switchToCustomView(QJsonObject(), true);
                return workspace;
            });
        });
        if (!gallery) {
            ++failures;
        } else if (atBound) {
            tiles = 0;
            for (CGridWidget *tab : {gallery->allTab(), gallery->systemTab(), gallery->userTab(), gallery->recentTab()})
                tiles += tab->items().size();
            // A new tab: the gallery built, shown again.
            secondPageNs.push_back(double(Bench::elapsedNs([&] {
                const CCustomWidget *shown = showGallery([&] {
                    workspace->addPage(QJsonObject());
                    return workspace;
                });
                if (shown != gallery)
                    ++failures;
            })));
        }
        delete frame;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return ns;
    };

    std::printf("bench_gallery: the gallery of a new custom workspace, shown until painted\n");
    const Bench::Figures figures = Bench::alternate(
        1, rounds, [&] { return side(full, true); }, [&] { return side(handful, false); });
    if (failures > 0) {
        std::fprintf(stderr, "%d galleries did not paint\n", failures);
        return 1;
    }
    const double boundMs = figures.median() > 0 ? figures.totalA() / figures.nsA.size() / 1e6 : 0;
    const double handfulMs = figures.totalB() / figures.nsB.size() / 1e6;
    std::printf("  %d templates (%d tiles): %.1f ms; %d templates: %.1f ms; %.2f ms per template more\n", bound,
                tiles, boundMs, kHandful, handfulMs, (boundMs - handfulMs) / (bound - kHandful));
    std::printf("  a second empty page of the workspace: median %.2f ms\n",
                Bench::Figures::medianOf(secondPageNs) / 1e6);
    figures.print("bound / handful");

    // The gallery over stale pictures, which its opening clears, against the same over none.
    const int stale = 10000;
    std::vector<double> staleLeft;
    const auto overStale = [&](int count) {
        CMainFrame *frame = windowWith(full);
        context.templates().waitForPictureSweep();
        if (!Bench::writeStalePictures(sandbox, count)) {
            std::fprintf(stderr, "cannot write the stale pictures\n");
            std::exit(1);
        }
        CCustomWidget *gallery = nullptr;
        const qint64 ns = Bench::elapsedNs([&] {
            gallery = showGallery([&] { return frame->viewContainer()->switchToCustomView(QJsonObject(), true); });
        });
        if (!gallery)
            ++failures;
        if (count > 0)
            staleLeft.push_back(double(Bench::stalePictures(sandbox)));
        delete frame;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        context.templates().stopPictureSweep();
        return ns;
    };
    const Bench::Figures staleFigures = Bench::alternate(
        1, rounds, [&] { return overStale(stale); }, [&] { return overStale(0); });
    Bench::writeStalePictures(sandbox, 0);
    if (failures > 0) {
        std::fprintf(stderr, "%d galleries over stale pictures did not paint\n", failures);
        return 1;
    }
    std::printf("  %d templates over %d pictures no template names: painted %.1f ms, over none %.1f ms; left once it "
                "had painted: median %.0f\n",
                bound, stale, Bench::Figures::medianOf(staleFigures.nsA) / 1e6,
                Bench::Figures::medianOf(staleFigures.nsB) / 1e6, Bench::Figures::medianOf(staleLeft));
    staleFigures.print("gallery painted, stale pictures / none", 1.5);

    // Pictures at the bound, each template its own, against the program's own thumbnails: one
    // picture of noise of each size, written once, under every template's name (a hard link
    // each: a hundred noise pictures at the side bound would take more than a gigabyte).
    const auto noiseOf = [&](const QSize &size) {
        const QString source = sandbox.workFile(QStringLiteral("noise-%1x%2.png").arg(size.width()).arg(size.height()));
        if (!writeNoise(source, size)) {
            std::fprintf(stderr, "cannot write a picture of noise\n");
            std::exit(1);
        }
        return source;
    };
    const auto writePictures = [&](const QString &source) {
        for (int i = 0; i < bound; ++i) {
            const QString name = sandbox.userFile(ownPicture(i));
            QFile::remove(name);
            if (::link(QFile::encodeName(source).constData(), QFile::encodeName(name).constData()) != 0
                && !QFile::copy(source, name)) {
                std::fprintf(stderr, "cannot write the pictures\n");
                std::exit(1);
            }
        }
    };
    const QString atTheBound = noiseOf(QSize(CPictureFiles::MaxSide, CPictureFiles::MaxSide));
    const QString programs = noiseOf(QSize(400, 220));
    const QByteArray ownPictures = templatesFile(bound, true);
    const auto pictureSide = [&](const QString &source) {
        writePictures(source);
        CMainFrame *frame = windowWith(ownPictures, kLargeWindow);
        const Memory before = memory();
        PictureFigures f;
        QElapsedTimer clock;
        clock.start();
        CCustomWidget *gallery =
            showGallery([&] { return frame->viewContainer()->switchToCustomView(QJsonObject(), true); });
        f.paintedNs = clock.nsecsElapsed();
        if (!gallery) {
            ++failures;
        } else {
            // The user's own tab, whose tiles all have pictures: as many as the window shows.
            gallery->setCurrentWidget(gallery->userTab());
            const int decodesBefore = context.pictureFiles().decodes();
            const CPictureFiles &pictures = context.pictureFiles();
            qint64 last = clock.nsecsElapsed();
            QTimer probe;
            probe.setTimerType(Qt::PreciseTimer);
            QObject::connect(&probe, &QTimer::timeout, [&] {
                const qint64 now = clock.nsecsElapsed();
                f.longestHoldNs = std::max(f.longestHoldNs, now - last - 10 * 1000000LL);
                last = now;
            });
            probe.start(10);
            QEventLoop loop;
            QAbstractEventDispatcher *dispatcher = QAbstractEventDispatcher::instance();
            const QMetaObject::Connection idle =
                QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, &loop, [&] {
                    if (pictures.waiting() == 0 && !dispatcher->hasPendingEvents())
                        loop.quit();
                });
            QTimer::singleShot(120000, &loop, [&] { loop.exit(1); });
            if (loop.exec() != 0)
                ++failures;
            QObject::disconnect(idle);
            f.picturesNs = clock.nsecsElapsed();
            f.grownBytes = memory().resident - before.resident;
            f.decoded = context.pictureFiles().decodes() - decodesBefore;
            f.held = pictures.bytesHeld();
            for (CGridItem *tile : gallery->userTab()->findChildren<CGridItem *>()) {
                if (tile->isVisible() && !tile->visibleRegion().isEmpty())
                    ++f.inSight;
            }
        }
        delete frame;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return f;
    };
    std::vector<PictureFigures> bounded;
    std::vector<PictureFigures> usual;
    const Bench::Figures pictureFigures = Bench::alternate(
        1, rounds,
        [&] {
            bounded.push_back(pictureSide(atTheBound));
            return bounded.back().paintedNs;
        },
        [&] {
            usual.push_back(pictureSide(programs));
            return usual.back().paintedNs;
        });
    if (failures > 0) {
        std::fprintf(stderr, "%d galleries of pictures did not paint or fill in\n", failures);
        return 1;
    }
    const auto median = [](const std::vector<PictureFigures> &all, qint64 PictureFigures::*field) {
        std::vector<double> values;
        for (const PictureFigures &f : all)
            values.push_back(double(f.*field));
        return Bench::Figures::medianOf(values);
    };
    const auto longest = [](const std::vector<PictureFigures> &all, qint64 PictureFigures::*field) {
        qint64 most = 0;
        for (const PictureFigures &f : all)
            most = std::max(most, f.*field);
        return most;
    };
    std::printf("  %d templates with pictures of their own, of noise, in a window of %d x %d at a pixel density of "
                "%.1f (machine load %s): medians of %d rounds\n",
                bound, kLargeWindow.width(), kLargeWindow.height(), qApp->devicePixelRatio(), machineLoad().constData(),
                rounds);
    for (const auto &[label, all] : {std::make_pair("at the side bound", &bounded), std::make_pair("400 x 220", &usual)}) {
        std::printf("    %s: painted %.1f ms, the user's tab with %.0f tiles in sight: %.0f pictures decoded, %.1f MB "
                    "held (bound %.1f MB), all in or refused in %.1f ms, the loop held at most %.1f ms (longest of all "
                    "rounds %.1f ms), the process grew %.1f MB\n",
                    label, median(*all, &PictureFigures::paintedNs) / 1e6, median(*all, &PictureFigures::inSight),
                    median(*all, &PictureFigures::decoded), median(*all, &PictureFigures::held) / 1e6,
                    CPictureFiles::MaxBytes / 1e6, median(*all, &PictureFigures::picturesNs) / 1e6,
                    median(*all, &PictureFigures::longestHoldNs) / 1e6,
                    longest(*all, &PictureFigures::longestHoldNs) / 1e6,
                    median(*all, &PictureFigures::grownBytes) / 1e6);
    }
    std::printf("    the process's peak over the whole run: %.1f MB\n", memory().peak / 1e6);
    pictureFigures.print("gallery painted, pictures at the bound / 400 x 220 (goal: painted within a second)");
    return 0;
}
