// Arbitrary bytes through the program's own loaders of the user's files.
//
// The first byte chooses the file, the rest is its content, handed over without a
// terminating zero:
//   0: the user's "layout.xml", parsed directly and loaded over the shipped system file;
//   1: "scheme.json", read by the scheme store, and every fixed view of its schemes
//      restored by a view container (the frame's restore path);
//   2: "custom_view.json", read by the template store and looked through.
//
// The loaders parse the files themselves: only Qt's parse inside them runs under the guard
// of Qt's own leak (QtJsonLeak.h), by standing in for Qt's entry below; whatever the
// loaders do around it is checked for leaks at any depth of the input.

#include "QtJsonLeak.h"

#include "core/HostContext.h"
#include "core/LayoutDocuments.h"
#include "core/SchemeStore.h"
#include "core/ViewTemplateStore.h"
#include "core/XmlParse.h"
#include "views/ViewContainer.h"

#include <Quillon/SystemConfig.h>

#include <QApplication>
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QWidget>

#include <cstddef>
#include <cstdint>

#include <dlfcn.h>

// Every call of the program's code to Qt's parser lands here first (a definition in the
// program comes before the library's) and goes on to Qt's own, under the guard.
QJsonDocument QJsonDocument::fromJson(const QByteArray &json, QJsonParseError *error)
{
    using Parse = QJsonDocument (*)(const QByteArray &, QJsonParseError *);
    static const Parse qtParse =
        reinterpret_cast<Parse>(::dlsym(RTLD_NEXT, "_ZN13QJsonDocument8fromJsonERK10QByteArrayP15QJsonParseError"));
    if (!qtParse)
        __builtin_trap();
    return QtJsonLeak::run(json, [&] { return qtParse(json, error); });
}

namespace {

void dropMessages(QtMsgType, const QMessageLogContext &, const QString &)
{
}

struct Setup
{
    QTemporaryDir userDir;
};

Setup &setup()
{
    static int argc = 1;
    static char name[] = "fuzz_loaders";
    static char *argv[] = {name, nullptr};
    // A static, so the user folder goes at exit; the application lives on to the end.
    static Setup state;
    static const bool ready = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        qInstallMessageHandler(dropMessages);
        new QApplication(argc, argv);
        Quillon::CSystemConfig::setSystemConfigDir(QStringLiteral(HOST_SOURCE_DIR "/sample/program/quillon/system"));
        Quillon::CSystemConfig::setUserConfigDir(state.userDir.path());
        CHostContext::instance().layouts().loadLayoutXml();
        return true;
    }();
    Q_UNUSED(ready)
    return state;
}

void writeUserFile(const char *name, const QByteArray &content)
{
    QFile file(QDir(setup().userDir.path()).absoluteFilePath(QString::fromLatin1(name)));
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(content);
}

void restoreFixedViews(const QJsonObject &document)
{
    QWidget host;
    CViewContainer container;
    container.setViewParent(&host);
    int restored = 0;
    for (auto scheme = document.begin(); scheme != document.end(); ++scheme) {
        const QJsonArray frames = scheme.value().toObject().value(QStringLiteral("frames")).toArray();
        for (const QJsonValue &frame : frames) {
            const QJsonArray views = frame.toObject().value(QStringLiteral("views")).toArray();
            for (const QJsonValue &view : views) {
                const QJsonObject object = view.toObject();
                if (object.value(QStringLiteral("class")).toString() != QLatin1String("CLayoutView"))
                    continue;
                // A handful is enough to reach every reader; more only costs time.
                if (++restored > 8)
                    return;
                container.restoreLayoutView(object, true);
            }
        }
    }
}

} // namespace

// Fontconfig keeps its caches for the life of the process and Qt never frees them.
extern "C" const char *__lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n";
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    setup();
    if (size < 1)
        return 0;
    // Not terminated: the loaders must not read past the end.
    const QByteArray content = QByteArray::fromRawData(reinterpret_cast<const char *>(data) + 1, int(size - 1));
    CHostContext &context = CHostContext::instance();

    switch (data[0] % 3) {
    case 0: {
        TiXmlDocument doc;
        parseXmlText(doc, content);
        writeUserFile("layout.xml", content);
        if (!context.layouts().loadLayoutXml())
            return 0;
        for (int id : {1, 2, 5, 16, 18})
            context.layouts().viewElement(id);
        break;
    }
    case 1: {
        writeUserFile("scheme.json", content);
        context.schemes().loadSchemeConfigure();
        const QJsonObject document = QJsonDocument::fromJson(content).object();
        context.schemes().schemeNames();
        context.schemes().currentSchemeName();
        restoreFixedViews(document);
        break;
    }
    case 2: {
        writeUserFile("custom_view.json", content);
        CViewTemplateStore &templates = context.templates();
        templates.loadViews();
        for (const QJsonValue &view : templates.customViews())
            templates.findCustomView(view.toObject().value(QStringLiteral("label")).toString());
        QStringList recent;
        templates.recentCustomViews(recent);
        templates.clear();
        break;
    }
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return 0;
}
