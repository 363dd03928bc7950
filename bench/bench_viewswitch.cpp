// Opening fixed views by command and switching among open views by command.
// The switch path must not touch the layout description: every layout-element
// lookup is counted, and the switch phase is fenced by markers on stderr so
// that a system-call trace (strace -e trace=openat,read,write) can show it opens
// no file.

#include "views/LayoutView.h"
#include "views/ViewContainer.h"

#include <Quillon/Quillon.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QHash>
#include <QString>

#include <tinyxml.h>

#include <cstdio>
#include <cstring>
#include <unistd.h>

namespace {

constexpr int kViews = 200;
constexpr int kSwitches = 4000;

Quillon::ViewCommand commandFor(int i)
{
    // Views 5 and 18 are not single-view types: each command makes its own view.
    Quillon::ViewCommand cmd;
    cmd.type = (i % 2 == 0) ? 5 : 18;
    cmd.param1 = i;
    return cmd;
}

void marker(const char *text)
{
    // A raw write, so that it stands in a system-call trace exactly where it happened.
    const ssize_t written = ::write(2, text, std::strlen(text));
    (void)written;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    const QString systemDir = QStringLiteral(HOST_SOURCE_DIR "/sample/program/quillon/system");
    if (qEnvironmentVariableIsEmpty("KORVEX_SYSTEM_CONFIG_DIR"))
        qputenv("KORVEX_SYSTEM_CONFIG_DIR", systemDir.toLocal8Bit());
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);

    TiXmlDocument layouts;
    if (!layouts.LoadFile((systemDir + QStringLiteral("/layout.xml")).toLocal8Bit().constData())) {
        std::fprintf(stderr, "cannot load layout.xml from %s\n", qPrintable(systemDir));
        return 1;
    }
    QHash<int, TiXmlElement *> elements;
    for (TiXmlElement *e = layouts.RootElement()->FirstChildElement("View"); e; e = e->NextSiblingElement("View")) {
        int id = 0;
        if (e->QueryIntAttribute("id", &id) == TIXML_SUCCESS)
            elements.insert(id, e);
    }

    Quillon::tagCodeWithName visit;
    Quillon::GetStock(1, "600519", visit);
    Quillon::VisitStock(visit);

    int elementLookups = 0;
    CViewContainer container;
    container.setScreenGroup(QByteArrayLiteral("{bench}"));
    CViewContainer::Lookups lookups;
    lookups.viewElement = [&](int id) {
        ++elementLookups;
        return elements.value(id);
    };
    container.setLookups(lookups);

    QList<QWidget *> views;
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < kViews; ++i)
        views.append(container.openView(commandFor(i)));
    const double openNs = double(timer.nsecsElapsed()) / kViews;
    const int openLookups = elementLookups;
    for (QWidget *view : views) {
        if (!view) {
            std::fprintf(stderr, "a view failed to open\n");
            return 1;
        }
    }

    // Switch by command: every request finds an open view.
    elementLookups = 0;
    marker("SWITCH_BEGIN\n");
    timer.restart();
    int wrong = 0;
    for (int k = 0; k < kSwitches; ++k) {
        const int i = (k * 37) % kViews;
        if (container.openView(commandFor(i)) != views.at(i))
            ++wrong;
    }
    const double switchNs = double(timer.nsecsElapsed()) / kSwitches;
    marker("SWITCH_END\n");
    const int switchLookups = elementLookups;

    // Baseline: bringing a known view forward, without lookup or command.
    timer.restart();
    for (int k = 0; k < kSwitches; ++k)
        container.activateView(views.at((k * 37) % kViews));
    const double baselineNs = double(timer.nsecsElapsed()) / kSwitches;

    std::printf("views opened:            %d (element lookups %d)\n", kViews, openLookups);
    std::printf("time per open:           %.1f us\n", openNs / 1000.0);
    std::printf("switches by command:     %d (element lookups %d, wrong view %d)\n", kSwitches, switchLookups, wrong);
    std::printf("time per switch:         %.2f us\n", switchNs / 1000.0);
    std::printf("baseline (activate only): %.3f us\n", baselineNs / 1000.0);
    std::printf("ratio switch/baseline:   %.1f\n", baselineNs > 0 ? switchNs / baselineNs : 0.0);
    std::printf("ratio open/switch:       %.1f\n", switchNs > 0 ? openNs / switchNs : 0.0);

    container.closeAllViews();
    return (switchLookups == 0 && wrong == 0) ? 0 : 1;
}
