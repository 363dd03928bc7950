// Arbitrary bytes as one panel description, built into a panel and written back.
//
// The input is parsed as JSON; an object is handed to a fresh panel on a page of
// its own. The built panel is then driven the way a page drives it (a wizard stock,
// a link group, page switches, the trade lock, a resize), written back, and its
// description built once more into a second panel.

#include "core/AbstractViewContainer.h"
#include "core/HostContext.h"
#include "core/SchemeStore.h"
#include "core/TradeLibrary.h"
#include "core/ViewTemplateStore.h"
#include "panels/PanelEditor.h"
#include "panels/PanelOwner.h"

#include <Quillon/SystemConfig.h>

#include <QApplication>
#include <QFile>
#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <sanitizer/lsan_interface.h>

#include <cstddef>
#include <cstdint>

namespace {

void dropMessages(QtMsgType, const QMessageLogContext &, const QString &) {}

class Page : public CPanelOwner
{
public:
    QByteArray screenGroup() const override { return QByteArrayLiteral("fuzz-screen"); }
    QByteArray messageGroup() const override { return QByteArrayLiteral("{fuzz-message}"); }
    CPanelEditor *currentPanel() const override { return nullptr; }
    void adjustContentSize() override {}
    void releaseViewType(int) override {}
    void setViewId(const QString &) override {}
    void sendUnlockTrade() override {}
    CAbstractViewContainer *viewContainer() const override { return nullptr; }
};

QApplication &application()
{
    static int argc = 1;
    static char name[] = "fuzz_paneldescription";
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

void exercise(CPanelEditor &panel)
{
    panel.keyguyFinished(QJsonObject{{QStringLiteral("content_type"), 3},
                                     {QStringLiteral("setcode"), 1},
                                     {QStringLiteral("code"), QStringLiteral("600000")}});
    panel.setGroup(QByteArrayLiteral("A"));
    for (int i = -1; i < 3; ++i)
        panel.onMultiTitleChanged(i);
    panel.lockTrade();
    panel.unlockTrade();
    panel.resize(320, 240);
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

    Page page;
    QJsonObject written;
    {
        CPanelEditor panel(&page, &page);
        panel.createWidget(document.object());
        exercise(panel);
        written = panel.configure();
    }
    {
        CPanelEditor again(&page, &page);
        again.createWidget(written);
        again.configure();
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return 0;
}
