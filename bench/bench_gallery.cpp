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
// Then the pictures: the bound of templates, each with a picture of its own at the side bound
// (CPictureFiles::MaxSide square, a small PNG of one colour), against the same templates with
// pictures as the program makes them (400 x 220): the gallery until painted (goal: within a
// second), then its tab of the user's templates until every picture it shows is in (only the
// tiles shown ask for theirs), the longest the event loop was held meanwhile (a 10 ms timer's
// lateness: what a quit by signal waits for at most) and what the process grew.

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
#include <QTimer>

#include <algorithm>
#include <utility>
#include <vector>

#include <cstdio>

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
};

} // namespace

int main(int argc, char **argv)
{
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
    const auto windowWith = [&](const QByteArray &content) {
        if (!writeFile(path, content) || !context.templates().loadViews()) {
            std::fprintf(stderr, "cannot write or read %s\n", qPrintable(path));
            std::exit(1);
        }
        QFile::remove(sandbox.userFile(QStringLiteral("scheme.json")));
        auto *frame = new CMainFrame(Quillon::CQuillonConnection::Instance(), nullptr);
        frame->resize(1280, 800);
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

    // Pictures at the bound, each template its own, against the program's own thumbnails.
    const auto writePictures = [&](const QSize &size) {
        QImage picture(size, QImage::Format_RGB32);
        picture.fill(Qt::darkCyan);
        for (int i = 0; i < bound; ++i) {
            if (!picture.save(sandbox.userFile(ownPicture(i)), "png")) {
                std::fprintf(stderr, "cannot write the pictures\n");
                std::exit(1);
            }
        }
    };
    const QSize atTheBound(CPictureFiles::MaxSide, CPictureFiles::MaxSide);
    const QSize programs(400, 220);
    const QByteArray ownPictures = templatesFile(bound, true);
    const auto pictureSide = [&](const QSize &size) {
        writePictures(size);
        CMainFrame *frame = windowWith(ownPictures);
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
    std::printf("  %d templates with pictures of their own (machine load %s): medians of %d rounds\n", bound,
                machineLoad().constData(), rounds);
    for (const auto &[label, all] : {std::make_pair("at the side bound", &bounded), std::make_pair("400 x 220", &usual)}) {
        std::printf("    %s: painted %.1f ms, the user's tab with its %.0f pictures in %.1f ms, the loop held at most "
                    "%.1f ms (longest of all rounds %.1f ms), the process grew %.1f MB\n",
                    label, median(*all, &PictureFigures::paintedNs) / 1e6, median(*all, &PictureFigures::decoded),
                    median(*all, &PictureFigures::picturesNs) / 1e6,
                    median(*all, &PictureFigures::longestHoldNs) / 1e6,
                    longest(*all, &PictureFigures::longestHoldNs) / 1e6,
                    median(*all, &PictureFigures::grownBytes) / 1e6);
    }
    std::printf("    the process's peak over the whole run: %.1f MB\n", memory().peak / 1e6);
    pictureFigures.print("gallery painted, pictures at the bound / 400 x 220 (goal: painted within a second)");
    return 0;
}
