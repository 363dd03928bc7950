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

#include "BenchSupport.h"

#include "core/HostContext.h"
#include "core/LayoutDocuments.h"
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

#include <QApplication>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>

#include <cstdio>

namespace {

const int kHandful = 5;
const char kThumbnail[] = "thumbnail";

QByteArray templatesFile(int count)
{
    const int today = Quillon::GetHQServerDate();
    QJsonArray list;
    for (int i = 0; i < count; ++i) {
        const QString label = QStringLiteral("模板%1").arg(i);
        list.append(QJsonObject{{"label", label},
                                {"text", QStringLiteral("我的看盘模板")},
                                {"icon", QLatin1String(kThumbnail)},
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
    auto side = [&](const QByteArray &content, bool atBound) {
        if (!writeFile(path, content) || !context.templates().loadViews()) {
            std::fprintf(stderr, "cannot write or read %s\n", qPrintable(path));
            std::exit(1);
        }
        // Each window starts as the first did, without the workspace its predecessor saved.
        QFile::remove(sandbox.userFile(QStringLiteral("scheme.json")));
        auto *frame = new CMainFrame(Quillon::CQuillonConnection::Instance(), nullptr);
        frame->resize(1280, 800);
        frame->show();
        QCoreApplication::processEvents();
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
    return 0;
}
