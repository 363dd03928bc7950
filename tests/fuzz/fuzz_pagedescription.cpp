// Arbitrary bytes as one page description, read into a page and written back.
//
// The input is parsed as JSON; an object is read into a fresh page (free or
// self-adapting, with layouts, splitters and copy references), written back, and
// what was written read into a second page and written once more.

#include "core/HostContext.h"
#include "core/SchemeStore.h"
#include "core/TradeLibrary.h"
#include "core/ViewTemplateStore.h"
#include "pages/LayoutEditWidget.h"

#include <Quillon/SystemConfig.h>

#include <QApplication>
#include <QByteArray>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <sanitizer/lsan_interface.h>

#include <cstddef>
#include <cstdint>

namespace {

void dropMessages(QtMsgType, const QMessageLogContext &, const QString &) {}

QApplication &application()
{
    static int argc = 1;
    static char name[] = "fuzz_pagedescription";
    static char *argv[] = {name, nullptr};
    static QApplication *app = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        qInstallMessageHandler(dropMessages);
        auto *created = new QApplication(argc, argv);
        // Panels mark the scheme modified as they are built; nothing may reach the user's folders.
        static QTemporaryDir userDir;
        Quillon::CSystemConfig::setSystemConfigDir(QStringLiteral(HOST_PROGRAM_DIR "/quillon/system"));
        Quillon::CSystemConfig::setUserConfigDir(userDir.path());
        CHostContext::instance().schemes().setAutoSaveSchemeFlag(false);
        CHostContext::instance().tradeLibrary().load(QStringLiteral(HOST_PROGRAM_DIR "/librevod.so"));
        QFile copies(QStringLiteral(HOST_PROGRAM_DIR "/quillon/system/panel_editor_view.json"));
        if (copies.open(QIODevice::ReadOnly))
            CHostContext::instance().templates().loadCopyItems(QJsonDocument::fromJson(copies.readAll()).array());
        return created;
    }();
    return *app;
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
    // Qt 5.15's parser leaks the first value of a duplicated key when that
    // value is an object or array ({"a":{},"a":1}); not ours to find here.
    __lsan_disable();
    const QJsonDocument document =
        QJsonDocument::fromJson(QByteArray::fromRawData(reinterpret_cast<const char *>(data), int(size)));
    __lsan_enable();
    if (!document.isObject())
        return 0;

    QJsonObject written;
    {
        CLayoutEditWidget page(QByteArrayLiteral("fuzz-screen"), nullptr);
        page.resize(800, 600);
        page.setConfigure(document.object());
        page.lockTrade();
        page.unlockTrade();
        written = page.configure();
    }
    {
        CLayoutEditWidget again(QByteArrayLiteral("fuzz-screen"), nullptr);
        again.setConfigure(written);
        again.configure();
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return 0;
}
