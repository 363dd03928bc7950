// Arbitrary bytes as one layout element, built by the layout engine.
//
// The input is parsed as an XML document; its root element is built as a fixed
// view (a "View" or any other name) or, for a "Dialog" root, as a layout dialog of
// type 32 (the history dialog). An input that starts with "{" is a JSON layout
// object instead, built as a fixed view through the same builder. The built engine
// then titles, saves and restores itself, which walks every panel and switch bar the
// build made.

#include "QtJsonLeak.h"

#include "core/XmlParse.h"
#include "views/LayoutImplement.h"

#include <tinyxml.h>

#include <QApplication>
#include <QByteArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLayout>
#include <QWidget>

#include <cstddef>
#include <cstdint>
#include <memory>

namespace {

void dropMessages(QtMsgType, const QMessageLogContext &, const QString &)
{
}

QApplication &application()
{
    static int argc = 1;
    static char name[] = "fuzz_layoutbuilder";
    static char *argv[] = {name, nullptr};
    static QApplication *app = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        qInstallMessageHandler(dropMessages);
        return new QApplication(argc, argv);
    }();
    return *app;
}

// What a built view goes through: its title, a page step, a save and restore of its
// scheme and a layout pass.
void exercise(CLayoutImplement &engine, QWidget &host)
{
    engine.title();
    engine.pageDown();
    engine.restoreScheme(engine.saveScheme());
    host.resize(400, 300);
    if (QLayout *layout = host.layout())
        layout->activate();
}

} // namespace

// Fontconfig keeps its caches for the life of the process and Qt never frees them.
extern "C" const char *__lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n";
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    application();
    const QByteArray bytes(reinterpret_cast<const char *>(data), int(size));
    // Web elements start the web engine's own processes; this target explores the
    // builder, not the browser.
    if (bytes.toLower().contains("web"))
        return 0;

    if (bytes.startsWith('{')) {
        const QJsonObject layout = QtJsonLeak::run(bytes, [&] { return QJsonDocument::fromJson(bytes).object(); });
        QWidget host;
        CLayoutImplement engine(nullptr);
        if (engine.loadJson(3, layout, &host))
            exercise(engine, host);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return 0;
    }

    // Parsed as the program parses every XML text: from a terminated, padded copy.
    TiXmlDocument doc;
    parseXmlText(doc, bytes, TIXML_ENCODING_UTF8);
    TiXmlElement *root = doc.RootElement();
    if (!root)
        return 0;

    if (root->ValueStr() == "Dialog") {
        auto *engine = new CLayoutImplement(nullptr);
        std::unique_ptr<QWidget> dialog(engine->loadDialog(32, root));
        if (!dialog) {
            delete engine;
            return 0;
        }
        engine->title();
        engine->restoreScheme(engine->saveScheme());
        return 0; // the engine goes with its dialog
    }

    QWidget host;
    CLayoutImplement engine(nullptr);
    if (engine.loadXml(root->Attribute("page") ? 2 : 3, root, &host))
        exercise(engine, host);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return 0;
}
