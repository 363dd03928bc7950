// A key press in the main window, as the program runs it: the key goes through the
// application's event filter of the main window (global shortcuts, the current page, the
// view shortcuts), with the user's shortcuts.json at its bound (Quillon::UserListBounds::
// MaxShortCuts lines) against one of 30 lines; and with 300,000 lines (a file past the size
// its bound is read at, so not read) against the same 30. Each round presses F11, a key no
// shortcut takes, 20 times: the walk of the whole table it once made on every press is what a
// large file used to cost. Goal: 1.0x.
//
// The file is read again before each side's round (outside the time), as at a start, and the
// round's first press (indexing the table) is left out of the time, as the presses after the
// start's first are what typing costs.

#include "BenchSupport.h"

#include "core/HostContext.h"
#include "core/LayoutDocuments.h"
#include "core/ShortcutKeys.h"
#include "frame/MainFrame.h"

#include <Quillon/Quillon.h>
#include <Quillon/UserListBounds.h>

#include <QApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

#include <cstdio>

namespace {

const int kPresses = 20;
const int kSmallFile = 30;
const int kIssueFile = 300000;

// A shortcuts.json of that many lines: the shipped identifiers' keys, over and over.
QByteArray shortcutsFile(int lines)
{
    const int ids[] = {1, 2, 3, 4, 1001, 1002, 1003, 1004, 1005, 1006, 1007, 1008, 3002, 3003, 3004, 3005, 3006, 3007};
    const int idCount = int(sizeof ids / sizeof ids[0]);
    QJsonArray list;
    for (int i = 0; i < lines; ++i)
        list.append(QJsonObject{{"id", ids[i % idCount]},
                                {"key", QStringLiteral("Ctrl+Alt+Shift+F%1").arg(1 + i % 24)},
                                {"description", QStringLiteral("快捷键")},
                                {"param", QString()}});
    return QJsonDocument(QJsonObject{{"shortcuts", list}}).toJson(QJsonDocument::Compact);
}

} // namespace

int main(int argc, char **argv)
{
    const Bench::WidgetProgram program(argc, argv);
    const Bench::Sandbox &sandbox = program.sandbox();
    const int rounds = Bench::roundsFrom(argc, argv, 15);
    Bench::Sandbox::printBuild();

    CHostContext &context = CHostContext::instance();
    if (!context.layouts().loadLayoutXml()) {
        std::fprintf(stderr, "cannot load the layout file\n");
        return 1;
    }
    auto *frame = new CMainFrame(Quillon::CQuillonConnection::Instance(), nullptr);
    frame->resize(1280, 800);
    frame->show();
    frame->activateWindow();
    QApplication::setActiveWindow(frame);
    if (!QTest::qWaitForWindowActive(frame)) {
        std::fprintf(stderr, "the main window never became active\n");
        return 1;
    }

    const QString path = sandbox.userFile(QStringLiteral("shortcuts.json"));
    const QByteArray small = shortcutsFile(kSmallFile);
    const QByteArray atBound = shortcutsFile(Quillon::UserListBounds::MaxShortCuts);
    const QByteArray issue = shortcutsFile(kIssueFile);
    const CShortcutKeys &keys = context.shortcutKeys();
    quint64 indexedInRounds = 0;
    quint64 lookups = 0;
    quint64 presses = 0;

    auto side = [&](const QByteArray &content) {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(content) != content.size()) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            std::exit(1);
        }
        file.close();
        Quillon::CSystemConfig::reload();
        QWidget *target = frame->focusWidget() ? frame->focusWidget() : frame;
        QTest::keyClick(target, Qt::Key_F11);
        const quint64 indexed = keys.entriesIndexed();
        const quint64 before = keys.lookups();
        const qint64 ns = Bench::elapsedNs([&] {
            for (int i = 0; i < kPresses; ++i)
                QTest::keyClick(target, Qt::Key_F11);
        });
        indexedInRounds += keys.entriesIndexed() - indexed;
        lookups += keys.lookups() - before;
        presses += kPresses;
        return ns;
    };

    std::printf("bench_shortcutkey: %d presses of F11 per round in the main window\n", kPresses);
    std::printf("  shortcuts.json lines: %d (bound) and %d against %d\n", Quillon::UserListBounds::MaxShortCuts,
                kIssueFile, kSmallFile);
    const Bench::Figures bound = Bench::alternate(
        2, rounds, [&] { return side(atBound); }, [&] { return side(small); });
    const Bench::Figures far = Bench::alternate(
        1, rounds, [&] { return side(issue); }, [&] { return side(small); });
    std::printf("  per press: %.1f us at the bound, %.1f us with %d lines, %.1f us with %d lines\n",
                bound.totalA() / bound.nsA.size() / kPresses / 1e3, far.totalA() / far.nsA.size() / kPresses / 1e3,
                kIssueFile, bound.totalB() / bound.nsB.size() / kPresses / 1e3, kSmallFile);
    std::printf("  table entries read by the timed presses: %llu; lookups per press: %.1f\n",
                static_cast<unsigned long long>(indexedInRounds), double(lookups) / double(presses));
    bound.print("bound lines / 30 lines", 1.1);
    far.print("300,000 lines / 30 lines", 1.1);

    delete frame;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return 0;
}
