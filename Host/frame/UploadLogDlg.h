#pragma once
// Uploads one day's log or one crash dump: compresses the file into a gzip archive in
// the program's log folder on a worker thread, then hands the archive to the outside
// uploader program. Deletes itself when closed.

#include <QDate>
#include <QDialog>
#include <QDir>
#include <QString>

#include <atomic>
#include <thread>

class CCaptionBar;
class QComboBox;
class QDateEdit;
class QLabel;
class QPushButton;

class UploadLogDlg : public QDialog
{
    Q_OBJECT
public:
    // Item data of the log types.
    enum LogType { GeneralLog = 1, CrashLog = 2, TradeLog = 3 };

    // The log folder is "Log" and the dump folder "crash_dump/reports" under programDir.
    explicit UploadLogDlg(QWidget *parent = nullptr, const QDir &programDir = defaultProgramDir());
    ~UploadLogDlg() override;

    static QDir defaultProgramDir();
    // "Uploader.exe" on Windows.
    static QString uploaderName();

    // Compresses one file into the archive of that type and date in the log folder;
    // archivePath is set once the archive is about to be written. A failure (a full
    // disk) leaves nothing of the new archive behind. Runs on the worker.
    bool compressLog(const QString &sourcePath, int logType, const QDate &date, QString &archivePath) const;
    // The day's log of that type in the log folder; empty when there is none.
    QString findLogFile(int logType, const QDate &date) const;
    // The archive name of that type for a date.
    static QString archiveName(int logType, const QDate &date);

    QDir logFolder() const { return QDir(m_logFolderPath); }
    QDir dumpFolder() const { return QDir(m_dumpFolderPath); }
    bool isWorking() const { return m_worker.joinable(); }

    QComboBox *logTypeBox() const { return m_logType; }
    QDateEdit *dateEdit() const { return m_dateEdit; }
    QPushButton *confirmButton() const { return m_confirm; }
    QPushButton *cancelButton() const { return m_cancel; }

signals:
    void SignalStopThread(bool bSucceeded, QString sFile);

public slots:
    void OnStopThread(bool bSucceeded, QString sFile);

protected:
    // The crash dump to upload, asked on the GUI thread; empty when the user declined.
    virtual QString chooseDumpFile();

private:
    void setupUi();
    void onConfirm();
    void onCancel();
    void runWorker(int logType, QDate date, QString dumpPath);
    void joinWorker();
    void startUploader(const QString &archive);

    CCaptionBar *m_caption = nullptr;
    QDateEdit *m_dateEdit = nullptr;
    QComboBox *m_logType = nullptr;
    QPushButton *m_confirm = nullptr;
    QPushButton *m_cancel = nullptr;
    // Absolute paths: the worker reads them, and a shared QDir caches lazily.
    QString m_programPath;
    QString m_logFolderPath;
    QString m_dumpFolderPath;
    std::thread m_worker;
    std::atomic<bool> m_stop{true};
    // Set once the dialog is closing: a result still queued is dropped.
    bool m_closing = false;
};
