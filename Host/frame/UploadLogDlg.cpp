/*
 * Lets the user pick a day and a log type, packs the matching file as gzip and starts a separate
 * program to upload it. onConfirm() runs runWorker() on a thread; its result comes back through
 * SignalStopThread to OnStopThread() on the GUI thread, which joins the thread and calls
 * startUploader(). The worker touches no widget: it gets its choices as arguments and reads path
 * strings set in the constructor. m_stop is shared by both threads and therefore atomic, while
 * m_closing belongs to the GUI thread. A std::thread must be joined before it is destroyed or
 * reused, hence joinWorker().
 */
#include "frame/UploadLogDlg.h"

#include "core/HostContext.h"
#include "core/IHostPrompts.h"
#include "frame/GzCompress.h"
#include "widgets/CaptionBar.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QDebug>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QSaveFile>
#include <QSpacerItem>
#include <QStyle>
#include <QVBoxLayout>

namespace {
const char *const kLogFolder = "Log";
const char *const kDumpFolder = "crash_dump/reports";

QLabel *fieldLabel(QWidget *parent, const char *objectName)
{
    auto *label = new QLabel(parent);
    label->setObjectName(QLatin1String(objectName));
    label->setMinimumSize(65, 25);
    return label;
}

QPushButton *dialogButton(QWidget *parent, const char *objectName)
{
    auto *button = new QPushButton(parent);
    button->setObjectName(QLatin1String(objectName));
    // At least the usual size, wider where a translation needs it.
    button->setSizePolicy(QSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed));
    button->setMinimumSize(81, 25);
    return button;
}

void showMessage(QWidget *parent, const QString &text)
{
    CHostContext::instance().prompts().warn(parent, QString(), text);
}
} // namespace

UploadLogDlg::UploadLogDlg(QWidget *parent, const QDir &programDir)
    : QDialog(parent)
    , m_programPath(programDir.absolutePath())
{
    // Closing destroys the object, so a dialog must be created with new and not be used by its
    // creator after close().
    setAttribute(Qt::WA_DeleteOnClose);
    // The caption bar picks its buttons from the flags it finds.
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    setupUi();

    // onConfirm() reads the item data, not the index: the first entry has index 0 but stands for
    // TradeLog, 3. Entries can be reordered as long as each keeps its data.
    m_logType->addItem(tr("交易日志"), int(TradeLog));
    m_logType->addItem(tr("综合日志"), int(GeneralLog));
    m_logType->addItem(tr("崩溃日志"), int(CrashLog));
    const QDate today = QDate::currentDate();
    m_dateEdit->setMaximumDate(today);
    m_dateEdit->setDate(today);
    // With a program folder of /opt/app these become /opt/app/Log and /opt/app/crash_dump/reports.
    // They are not changed later, so the worker can read them without a lock.
    m_logFolderPath = QDir(m_programPath).absoluteFilePath(QLatin1String(kLogFolder));
    m_dumpFolderPath = QDir(m_programPath).absoluteFilePath(QLatin1String(kDumpFolder));

    // The signal is emitted on the worker. Queued delivery runs the slot on the GUI thread; called
    // directly it would run on the worker, which would then try to join itself.
    connect(this, &UploadLogDlg::SignalStopThread, this, &UploadLogDlg::OnStopThread, Qt::QueuedConnection);
    connect(m_confirm, &QPushButton::clicked, this, &UploadLogDlg::onConfirm);
    connect(m_cancel, &QPushButton::clicked, this, &UploadLogDlg::onCancel);
    // However the dialog closes, a result still on its way is dropped.
    connect(this, &QDialog::finished, this, [this] { m_closing = true; });
}

// Destroying a std::thread that is still joinable ends the program, so the join has to come first.
// It also keeps the members the worker reads alive until the worker is done.
UploadLogDlg::~UploadLogDlg()
{
    m_stop = true;
    joinWorker();
}

QDir UploadLogDlg::defaultProgramDir()
{
    return QDir(QCoreApplication::applicationDirPath());
}

QString UploadLogDlg::uploaderName()
{
#ifdef Q_OS_WIN
    return QStringLiteral("Uploader.exe");
#else
    return QStringLiteral("Uploader");
#endif
}

void UploadLogDlg::setupUi()
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("UploadLogDlg"));
    resize(368, 226);
    auto *horizontalLayout6 = new QHBoxLayout(this);
    horizontalLayout6->setObjectName(QStringLiteral("horizontalLayout_6"));
    horizontalLayout6->setSpacing(6);
    horizontalLayout6->setContentsMargins(0, 0, 0, 0);
    auto *verticalLayout3 = new QVBoxLayout();
    verticalLayout3->setObjectName(QStringLiteral("verticalLayout_3"));
    verticalLayout3->setSpacing(6);
    // The style's left margin serves the left, top and right sides; the bottom is fixed at 12.
    const int styleMargin = style()->pixelMetric(QStyle::PM_LayoutLeftMargin);
    verticalLayout3->setContentsMargins(styleMargin, styleMargin, styleMargin, 12);

    m_caption = new CCaptionBar(this);
    m_caption->setObjectName(QStringLiteral("caption"));
    m_caption->setFixedHeight(30);
    verticalLayout3->addWidget(m_caption);

    auto *verticalLayout2 = new QVBoxLayout();
    verticalLayout2->setObjectName(QStringLiteral("verticalLayout_2"));
    verticalLayout2->setSpacing(6);
    // This stretching spacer and its twin below the fields share the spare height, which keeps the
    // block centred vertically; the pair in horizontalLayout_5 does the same for the width.
    verticalLayout2->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));
    auto *horizontalLayout5 = new QHBoxLayout();
    horizontalLayout5->setObjectName(QStringLiteral("horizontalLayout_5"));
    horizontalLayout5->setSpacing(6);
    horizontalLayout5->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    auto *verticalLayout = new QVBoxLayout();
    verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    verticalLayout->setSpacing(6);

    auto *horizontalLayout = new QHBoxLayout();
    horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
    horizontalLayout->setSpacing(6);
    QLabel *dateLabel = fieldLabel(this, "label");
    horizontalLayout->addWidget(dateLabel);
    m_dateEdit = new QDateEdit(this);
    m_dateEdit->setObjectName(QStringLiteral("dateEdit"));
    m_dateEdit->setSizePolicy(QSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred));
    m_dateEdit->setCalendarPopup(true);
    m_dateEdit->setDisplayFormat(QStringLiteral("yyyy-M-d"));
    horizontalLayout->addWidget(m_dateEdit);
    verticalLayout->addLayout(horizontalLayout);

    auto *horizontalLayout2 = new QHBoxLayout();
    horizontalLayout2->setObjectName(QStringLiteral("horizontalLayout_2"));
    horizontalLayout2->setSpacing(6);
    QLabel *typeLabel = fieldLabel(this, "label_2");
    horizontalLayout2->addWidget(typeLabel);
    m_logType = new QComboBox(this);
    m_logType->setObjectName(QStringLiteral("cbx_LogType"));
    m_logType->setSizePolicy(QSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred));
    horizontalLayout2->addWidget(m_logType);
    verticalLayout->addLayout(horizontalLayout2);

    auto *note = new QLabel(this);
    note->setObjectName(QStringLiteral("label_3"));
    verticalLayout->addWidget(note);

    horizontalLayout5->addLayout(verticalLayout);
    horizontalLayout5->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    verticalLayout2->addLayout(horizontalLayout5);
    verticalLayout2->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));
    verticalLayout3->addLayout(verticalLayout2);

    auto *horizontalLayout4 = new QHBoxLayout();
    horizontalLayout4->setObjectName(QStringLiteral("horizontalLayout_4"));
    horizontalLayout4->setSpacing(6);
    horizontalLayout4->setContentsMargins(0, 0, 12, 0);
    horizontalLayout4->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    auto *horizontalLayout3 = new QHBoxLayout();
    horizontalLayout3->setObjectName(QStringLiteral("horizontalLayout_3"));
    horizontalLayout3->setSpacing(12);
    m_confirm = dialogButton(this, "btn_Confirm");
    horizontalLayout3->addWidget(m_confirm);
    m_cancel = dialogButton(this, "btn_Cancel");
    horizontalLayout3->addWidget(m_cancel);
    horizontalLayout4->addLayout(horizontalLayout3);
    verticalLayout3->addLayout(horizontalLayout4);
    horizontalLayout6->addLayout(verticalLayout3);

    // Tab goes from type to date, confirm and cancel, although the date row stands above the type
    // row. The calls form a chain, so each one starts from the widget where the last one ended.
    setTabOrder(m_logType, m_dateEdit);
    setTabOrder(m_dateEdit, m_confirm);
    setTabOrder(m_confirm, m_cancel);

    setWindowTitle(tr("上传日志"));
    dateLabel->setText(tr("日志日期："));
    typeLabel->setText(tr("日志类型："));
    note->setText(tr("(备注：建议上传出问题那天的日志)"));
    m_confirm->setText(tr("确认"));
    m_cancel->setText(tr("取消"));
}

// Day and type make up the whole name, so packing the same day and type again replaces the earlier
// archive. For a crash dump the day is the one in the date box, not the dump's own: 5 March 2024
// gives 2024-03-05_Crash.gz. An unknown type gives an empty name, which compressLog() treats as
// failure.
QString UploadLogDlg::archiveName(int logType, const QDate &date)
{
    const QString day = date.toString(QStringLiteral("yyyy-MM-dd"));
    switch (logType) {
    case GeneralLog: return QStringLiteral("%1_General.gz").arg(day);
    case CrashLog: return QStringLiteral("%1_Crash.gz").arg(day);
    case TradeLog: return QStringLiteral("%1_Trade.gz").arg(day);
    default: return QString();
    }
}

// For 5 March 2024 a trade log is sought as 20240305.zqtrade.log, a general log as
// Host_2024-03-05.log and then 2024-03-05.log; the first that exists wins. Any other type leaves
// the list empty and so finds nothing.
QString UploadLogDlg::findLogFile(int logType, const QDate &date) const
{
    QStringList names;
    if (logType == TradeLog) {
        names << QStringLiteral("%1.zqtrade.log").arg(date.toString(QStringLiteral("yyyyMMdd")));
    } else if (logType == GeneralLog) {
        const QString day = date.toString(QStringLiteral("yyyy-MM-dd"));
        // The program's own daily log first, then the plain form.
        names << QStringLiteral("Host_%1.log").arg(day) << QStringLiteral("%1.log").arg(day);
    }
    const QDir folder(m_logFolderPath);
    for (const QString &name : qAsConst(names)) {
        if (folder.exists(name))
            return folder.absoluteFilePath(name);
    }
    return QString();
}

bool UploadLogDlg::compressLog(const QString &sourcePath, int logType, const QDate &date, QString &archivePath) const
{
    const QString name = archiveName(logType, date);
    if (name.isEmpty())
        return false;
    QFile source(sourcePath);
    // An empty log counts as a failure, and archivePath is still untouched at this point.
    if (!source.open(QIODevice::ReadOnly) || source.size() <= 0)
        return false;

    archivePath = QDir(m_logFolderPath).absoluteFilePath(name);
    // Written beside and put in place only when whole: a full disk leaves no part of an
    // archive behind. Unbuffered, so the write that fails names the cause.
    QSaveFile archive(archivePath);
    QString error;
    // The order matters: commit() puts the finished file under its real name and is reached only
    // after the compression succeeded. Without it QSaveFile discards the temporary file when it is
    // destroyed.
    if (archive.open(QIODevice::WriteOnly | QIODevice::Unbuffered) && gzcompressToDevice(source, archive, &error)
        && archive.commit())
        return true;
    // If open() fails the compressor never runs and error is still empty, so the reason is taken
    // from the QSaveFile.
    if (error.isEmpty())
        error = archive.errorString();
    qWarning().noquote() << "Fail to write the log archive:" << archivePath << ",error=" << error;
    return false;
}

QString UploadLogDlg::chooseDumpFile()
{
    // The scope object lives until the function returns and so covers the whole time the file
    // dialog is up.
    const CModalWaits::Scope wait(CHostContext::instance().modalWaits());
    return QFileDialog::getOpenFileName(this, tr("选择dump文件"), m_dumpFolderPath, tr("File (*.dmp *.dump)"));
}

void UploadLogDlg::onConfirm()
{
    // Must be false before the thread starts, or runWorker() skips its work and reports failure.
    // It starts out true and OnStopThread() sets it again after each run.
    m_stop = false;
    if (m_worker.joinable())
        return;
    const int logType = m_logType->currentData().toInt();
    const QDate date = m_dateEdit->date();
    QString dumpPath;
    if (logType == CrashLog) {
        dumpPath = chooseDumpFile();
        // The file dialog ran its own event loop.
        if (m_worker.joinable() || m_closing)
            return;
    }
    // std::thread copies the arguments, so later changes in the boxes do not reach a running job.
    // The thread stays joinable, and further clicks are ignored, until joinWorker() is called,
    // even if the work has already ended.
    m_worker = std::thread(&UploadLogDlg::runWorker, this, logType, date, dumpPath);
}

void UploadLogDlg::runWorker(int logType, QDate date, QString dumpPath)
{
    QString archivePath;
    bool succeeded = false;
    // The flag is looked at once, before the work. A compression that has begun runs to its end,
    // and whoever joins waits for it.
    if (!m_stop) {
        const QString source = logType == CrashLog ? dumpPath : findLogFile(logType, date);
        if (!source.isEmpty())
            succeeded = compressLog(source, logType, date, archivePath);
    }
    // Emitted on failure and on a stop too: OnStopThread() is what joins the thread and so lets
    // another confirm through.
    emit SignalStopThread(succeeded, archivePath);
}

void UploadLogDlg::joinWorker()
{
    if (m_worker.joinable())
        m_worker.join();
}

void UploadLogDlg::OnStopThread(bool bSucceeded, QString sFile)
{
    m_stop = true;
    // Emitting the signal is the worker's last step, so this join hardly waits.
    joinWorker();
    if (m_closing)
        return;
    if (bSucceeded && !sFile.isEmpty()) {
        // The dialog stays open here; the handlers in startUploader() close it when the uploader
        // ends or cannot start.
        startUploader(sFile);
        return;
    }
    showMessage(nullptr, tr("上传日志失败!"));
    close();
}

void UploadLogDlg::startUploader(const QString &archive)
{
    const QString program = QDir(m_programPath).absoluteFilePath(uploaderName());
    const QString argument = QStringLiteral("-file=\"%1\"").arg(QFileInfo(archive).absoluteFilePath());
    // Has no parent, because destroying a QProcess kills its running program and the upload should
    // outlive the dialog. The handlers below delete it instead.
    auto *process = new QProcess();
    const QPointer<UploadLogDlg> dialog(this);
    // The uploader may end after the dialog closed: then the message has no parent.
    connect(process, QOverload<int, QProcess::ExitStatus>::of(&QProcess::finished), process,
            [process, dialog](int exitCode, QProcess::ExitStatus status) {
                const QString error = QString::fromUtf8(process->readAllStandardError());
                if (!error.isEmpty())
                    qWarning().noquote() << "Uploader:" << error;
                process->deleteLater();
                // The exit code means something only after a normal exit. Exit 0 shows the success
                // text even if there was error output; exit 1 with "no route" shows "no route",
                // and exit 1 with no output shows the general failure text.
                const bool uploaded = status == QProcess::NormalExit && exitCode == 0;
                QString text = error.trimmed();
                if (uploaded)
                    text = tr("上传日志成功");
                else if (text.isEmpty())
                    text = tr("上传日志失败!");
                showMessage(dialog.data(), text);
                // Checked again after the message, since the dialog may have been destroyed
                // meanwhile; the QPointer is then null.
                if (dialog)
                    dialog->close();
            });
    // Without this a missing uploader would leave the dialog waiting for ever.
    connect(process, &QProcess::errorOccurred, process, [process, dialog, program](QProcess::ProcessError error) {
        // Other errors are left to the finished handler: a crash raises both signals, while a
        // failed start raises no finished. So one handler alone cleans up and reports.
        if (error != QProcess::FailedToStart)
            return;
        qWarning().noquote() << "Uploader cannot start:" << program << process->errorString();
        process->deleteLater();
        showMessage(dialog.data(), tr("上传日志失败!"));
        if (dialog)
            dialog->close();
    });
    // Started after both connections are made, since a failed start may be reported from inside
    // start().
    process->start(program, {argument}, QIODevice::ReadWrite);
}

void UploadLogDlg::onCancel()
{
    m_stop = true;
    // Set before the join, so that a result the worker queues meanwhile is dropped instead of
    // starting the uploader.
    m_closing = true;
    joinWorker();
    close();
}
