#include "app/HostGlobal.h"
#include "app/ProgramArguments.h"
#include "app/QuitOnSignals.h"
#include "app/StartupSteps.h"
#include "core/HostLogger.h"
#include "core/HostResources.h"
#include "core/ViewTemplateStore.h"
#include "frame/MainFrame.h"
#include "login/LoginDlg.h"
#include "web/WebEngineUrlSchemeHandler.h"
#include "web/WebEngineWidget.h"

#include <Crashpad.h>
#include <Quillon/Quillon.h>
#include <Skin.h>

#include <QApplication>
#include <QCursor>
#include <QDesktopWidget>
#include <QDir>
#include <QFont>
#include <QIcon>
#include <QMessageBox>
#include <QProcess>
#include <QScreen>
#include <QSharedMemory>
#include <QSslSocket>
#include <QSystemSemaphore>
#include <QTimer>
#include <QWebEngineSettings>

#include <spdlog/spdlog.h>

#include <memory>

static void takeLogDown()
{
    uninstallHostLogger();
    spdlog::shutdown();
}

int main(int argc, char *argv[])
{
    makeUserFolderAbsolute();
    QCoreApplication::setAttribute(Qt::AA_EnableHighDpiScaling);
    QCoreApplication::setAttribute(Qt::AA_UseHighDpiPixmaps);
    // The web engine shares its GL context with the widgets; it must be asked for before the application exists.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);

    CProgramArguments arguments(argc, argv);
    QStringList ownArguments;
    for (int i = 1; i < argc; ++i)
        ownArguments << QString::fromLocal8Bit(argv[i]);

    fixNativeDigits();
    // The web engine learns of the program's URL schemes only before the application exists.
    CWebEngineUrlSchemeHandler::registerSchemes();

    QApplication app(arguments.count(), arguments.values());
    // A logout's SIGTERM ends the run as a quit does, keeping what quitting saves.
    CQuitOnSignals::install(app);
    initHostResources();
    QFont font(QStringLiteral("微软雅黑"));
    font.setPixelSize(14);
    QApplication::setFont(font);

    const QDir programDir(QCoreApplication::applicationDirPath());
    QWidget *desktop = QApplication::desktop();

    QSystemSemaphore semaphore(QStringLiteral("PemKey"), 1, QSystemSemaphore::Open);
    semaphore.acquire();
    const QString segmentKey =
        programDir.path() + QStringLiteral("SystemObject_") + QCoreApplication::applicationName();
    {
        // A segment left behind by a copy that crashed has no one attached:
        // the last detach removes it, while a running copy keeps it.
        QSharedMemory stale(segmentKey);
        if (stale.attach())
            stale.detach();
    }
    QSharedMemory segment(segmentKey);
    if (!segment.create(1, QSharedMemory::ReadWrite)) {
        QMessageBox box(QMessageBox::Information, QCoreApplication::translate("main", "提示"),
                        QCoreApplication::translate("main", "程序已运行"), QMessageBox::NoButton, nullptr,
                        Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
        box.resize(300, 150);
        QTimer::singleShot(3000, &box, &QMessageBox::accept);
        box.exec();
        semaphore.release();
        return 0;
    }
    semaphore.release();

    QApplication::setWindowIcon(QIcon(QStringLiteral(":/logoIcon")));
    QDir::setCurrent(QString::fromUtf8(ExeDirUtf8()));

    if (!ensureLogFolder())
        qWarning().noquote() << QStringLiteral("创建日志目录失败!");
    cleanOldLogFiles();
    if (!initLogLevel())
        qWarning().noquote() << QStringLiteral("初始化spdlog失败!");
    setHostLogLevel(QtWarningMsg);
    installHostLogger();

    qInfo().noquote() << QStringLiteral("----------------程序启动------------------");
    qWarning().noquote() << QSslSocket::sslLibraryVersionString();

    const UpdaterChoice updater = chooseUpdater(programDir, ownArguments);
    if (updater.check && CheckUpdate(updater.path)) {
        qInfo().noquote() << QStringLiteral("强制升级客户端");
        takeLogDown();
        return 0;
    }

    CrashpadEnableCrashDump();

    if (!QuillonSkin::CSkin::Instance().Load(programDir.absoluteFilePath(QStringLiteral("skin")))) {
        QMessageBox::warning(desktop, QCoreApplication::translate("main", "启动"),
                             QCoreApplication::translate("main", "初始化皮肤库失败!"), QMessageBox::Ok);
        takeLogDown();
        return -3;
    }

    Quillon::CQuillonConnection &connection = Quillon::CQuillonConnection::Instance();
    if (!connection.Initialize(nullptr)) {
        QuillonSkin::CSkin::Instance().Cleanup();
        QMessageBox::warning(desktop, QCoreApplication::translate("main", "启动"),
                             QCoreApplication::translate("main", "行情分析系统启动失败:%1!").arg(connection.errorMsg()),
                             QMessageBox::Ok);
        takeLogDown();
        return -3;
    }

    // Sets the about box's version line too, once the translators are loaded.
    CHostGlobal::instance().startup();

    if (QScreen *primary = QGuiApplication::primaryScreen()) {
        if (!primary->geometry().contains(QCursor::pos()))
            QCursor::setPos(primary->geometry().center());
    }

    auto login = std::make_unique<CLoginDlg>(&connection);
    if (login->exec() == QDialog::Accepted) {
        // Remote debugging is decided before the engine starts with the default profile.
        CMainFrame *frame = CHostGlobal::instance().createMainFrame();
        CWebEngineWidget::setUpEngine(frame);
        QWebEngineSettings::defaultSettings()->setAttribute(QWebEngineSettings::PluginsEnabled, true);
        frame->showMaximized();
        app.exec();
        CHostGlobal::instance().closeWindowsLeftOpen();
    }

    connection.Disconnect();
    login.reset();
    connection.UnInitialize();
    QuillonSkin::CSkin::Instance().Cleanup();

    if (CHostGlobal::instance().restartFlag()) {
        // Detached first, so that the copy the updater starts finds none running.
        segment.detach();
        qInfo().noquote() << QStringLiteral("重启客户端:%1 restart").arg(updater.path);
        QProcess::startDetached(updater.path, {});
    }

    // A removal of unused pictures still under way ends at its next file, its line in the log.
    CHostGlobal::instance().context().templates().stopPictureSweep();
    qInfo().noquote() << QStringLiteral("----------------程序关闭------------------");
    takeLogDown();
    CHostGlobal::instance().shutdown();
    return 0;
}
