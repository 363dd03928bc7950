#pragma once
// What the panel and page fuzz targets share: one offscreen application whose panels
// build from the program's folders and the copy table, with nothing reaching the
// user's folders, and the input read as one JSON document.

#include "QtJsonLeak.h"

#include "core/HostContext.h"
#include "core/SchemeStore.h"
#include "core/TradeLibrary.h"
#include "core/ViewTemplateStore.h"

#include <Quillon/SystemConfig.h>

#include <QApplication>
#include <QByteArray>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>

namespace PanelFuzzSupport {

inline void dropMessages(QtMsgType, const QMessageLogContext &, const QString &)
{
}

// Made on the first call; name is the program's name.
inline QApplication &application(const char *name)
{
    static QByteArray programName(name);
    static int argc = 1;
    static char *argv[] = {programName.data(), nullptr};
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

inline QJsonDocument parse(const uint8_t *data, size_t size)
{
    const QByteArray json = QByteArray::fromRawData(reinterpret_cast<const char *>(data), int(size));
    return QtJsonLeak::run(json, [&] { return QJsonDocument::fromJson(json); });
}

} // namespace PanelFuzzSupport
