#pragma once
// Screen schemes ("scheme.json"): named arrangements of the main windows and
// their views, the default frame scheme ("default_scheme.json"), and the
// floating toolbox dialogs of the primary window ("toolboxLayoutDlg.json").
// "scheme.json" is written by one worker thread (CSchemeWriter) in the order of the
// saves; the GUI thread only describes the windows.

#include "core/RepeatedWarning.h"
#include "core/SaveFailure.h"
#include "core/SchemeWriter.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonObject>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <atomic>

class CHostContext;

// What changed in the arrangement of the main windows, and so when "scheme.json" follows.
// All kinds are saved together by one scheduled save (CSchemeStore::scheduleSave); the
// kinds differ in whether they make the arrangement worth saving at all.
enum class ArrangementChange {
    // The user edited what the arrangement holds: a panel moved, resized, opened, closed or
    // regrouped, a page loaded, a switch page chosen, a fixed view's stock paged, the common
    // menu changed, or an answer that asks for the arrangement to be kept. It marks the
    // arrangement modified (for the rest of the run). With the framework's "save at once"
    // setting a save is scheduled; without it the edit waits for the next ViewsChanged or
    // a direct save. Stocks paged through and panels dragged edit it many times in a row.
    Edited,
    // The window's views may have changed: a view activated (the one in front again, too),
    // a view command or module message that opened one, or a module reporting that one of
    // its panels changed. A save is scheduled once anything was edited in this run; on
    // its own it does not mark the arrangement modified.
    ViewsChanged,
    // The user chose what a window shows: another view or page came to the front (a history
    // tab, the navigation, a command for a view already open, a workspace tab) or a view was
    // closed. An edit, and a save is scheduled. One made while saving is held off belongs to
    // an arrangement being rebuilt (the start, a scheme being loaded) and is none.
    ViewsChosen,
};

class CSchemeStore : public QObject
{
    Q_OBJECT

public:
    // Held while a page is built from its description in the windows as they stand: what the
    // build reports is no change of the arrangement, and a save that comes due meanwhile (a
    // box of the build runs the event loop) describes the windows once the last hold ends.
    // Unlike turning saving off, a hold writes nothing first: a page built at its first visit
    // wrote the whole arrangement, and waited for the disk, whenever a change of the second
    // before was still due. GUI thread only.
    class SaveHold
    {
    public:
        explicit SaveHold(CSchemeStore &store);
        ~SaveHold();
        SaveHold(const SaveHold &) = delete;
        SaveHold &operator=(const SaveHold &) = delete;

    private:
        CSchemeStore &m_store;
    };

    explicit CSchemeStore(CHostContext &context);
    Q_DISABLE_COPY(CSchemeStore)

    QStringList schemeNames() const;
    QJsonObject scheme(QString name) const;
    QString currentSchemeName() const;
    // The user's own changes of the stored schemes. Each is written first, waiting for the
    // write, and takes effect only once written: a failed write leaves the store as it was
    // and hands failure what was not saved and why, for the caller to tell the user. False
    // when the change was refused or could not be written.
    // Choosing another scheme first writes a scheduled change of the one chosen so far;
    // choosing the current one again writes nothing.
    bool setCurrentScheme(QString name, CSaveFailure *failure = nullptr);
    // "current" and "names" are refused: such a scheme would overwrite the document's own members.
    bool addScheme(QJsonObject scheme, CSaveFailure *failure = nullptr);
    bool removeScheme(QString name, CSaveFailure *failure = nullptr);
    // Writes the document and waits for the write. False when it failed (lastSaveError says why).
    bool saveSchemeFile();
    // Why the last write of "scheme.json" failed; empty after a write that succeeded.
    QString lastSaveError() const { return m_lastSaveError; }
    bool loadSchemeConfigure();
    QJsonObject defaultScheme() const { return m_defaultScheme; }
    // The name the default frame scheme is kept under, "默认": one name in every language,
    // or a run in another language would keep a second default and miss the first's data.
    static QString defaultSchemeName();

    // The scheme the main windows are saved under.
    QString schemeName() const { return m_schemeName; }
    void setSchemeName(const QString &name);

    // Collects every main window's frame scheme and stores it under the scheme's
    // name, when saving is on, something changed and the windows have a scheme name,
    // and waits for the write. False only when the file could not be written
    // (lastSaveError says why). Also does the work of a scheduled save.
    bool saveCurrentScheme();
    // The same, without waiting for the file: what a scheduled save does. A failure is
    // logged ("Scheme not saved:") when the write comes back, lastSaveError says why, and
    // the first since a write succeeded is reported (backgroundSaveFailed).
    void saveCurrentSchemeInBackground();
    // Blocks until every save handed to the writer is on disk or failed; a failure not
    // reported yet is logged as a scheduled one is. False when the last write failed.
    bool waitForSchemeWrites();
    // The writer's write of "scheme.json" (tests slow it down or make it fail).
    void setSchemeWriteFunction(CSchemeWriter::WriteFunction write);
    // The one way the windows report that the arrangement changed; the kind decides what
    // the change asks of "scheme.json" (see ArrangementChange).
    void arrangementChanged(ArrangementChange change);
    // The name the application facade gives an edit: arrangementChanged(Edited).
    void markSchemeModified() { arrangementChanged(ArrangementChange::Edited); }
    // A view or page was opened, or a new view chose its first pages: an edit while saving
    // is on. One made while saving is held off belongs to an arrangement being rebuilt (a
    // window building its navigation, the start, a scheme being loaded) and is none.
    void viewOpened();
    bool autoSaveSchemeFlag() const { return m_autoSave; }
    // Turning saving off first writes a change scheduled while it was on.
    void setAutoSaveSchemeFlag(bool on);

    bool hasScheduledSave() const { return m_saveTimer.isActive(); }
    // Runs a scheduled save now and waits for its write. False only when it could not be written.
    bool flushScheduledSave();
    static constexpr int scheduledSaveDelay() { return 1000; }
    bool isCollectingScheme() const { return m_collecting; }

    // Chart draw lines of a frame scheme's chart views go to the framework.
    void applyDrawLineData(const QJsonObject &frameScheme) const;

    // The user's files of the store, as restores name them.
    QString schemeFilePath() const;
    QString toolBoxDialogFilePath() const;

    bool loadToolBoxLayoutDlg();
    QJsonArray toolBoxLayoutDlgs() const { return m_toolBoxLayoutDlgs; }
    bool saveToolBoxLayoutDlgs(const QJsonArray &dialogs, QString *error = nullptr);

    // Back to the state before start-up: nothing loaded, chosen or edited, saving off.
    void clear();

signals:
    // A save nobody waited for was not written, the first such since a write of the file
    // succeeded (or since the start): the user is to be told once what and why. Later ones
    // are only logged until a write succeeds again. Failures of saves that wait, the quit's
    // included, go to their callers alone.
    void backgroundSaveFailed(const CSaveFailure &failure);

private:
    // One save of the whole arrangement for changes users make many times in a row, at
    // most scheduledSaveDelay() after the first: describing and writing every window on
    // each change made a switch cost several times the switch itself. Nothing is
    // scheduled while saving is off or before the first edit.
    void scheduleSave();
    // In-memory halves of addScheme and setCurrentScheme, on document: true when it changed
    // (or, for the current name, was set) and is due to be written.
    static bool storeInDocument(QJsonObject &document, const QJsonObject &scheme);
    static bool chooseInDocument(QJsonObject &document, const QString &name);
    // Writes document and makes it the store's; on failure hands failure that `what` was
    // not saved, with the cause, and keeps the document as it was.
    bool commitDocument(const QJsonObject &document, const QString &what, CSaveFailure *failure);
    // The describing half of saveCurrentScheme: true when the document is due to be written.
    bool collectCurrentScheme();
    // The result of a write nobody waited for: the error kept and logged, unless a caller
    // that waited has had this result or a newer one. cameBack: it came back by itself, in
    // the writer's signal, and a failure is reported too; false when a quit or a load waited
    // for the writer to finish.
    void takeResult(const CSchemeWriter::Result &result, bool cameBack);
    // Any result taken: what lastSaveError says, and a success allows the next report.
    void noteResult(const CSchemeWriter::Result &result);
    void runScheduledSave();
    // From the first save that may still be due or under way at a quit: the quit writes it.
    void saveOnQuit();
    // Saving is on and no hold is open: changes count and saves are scheduled and described.
    bool isSaving() const { return m_autoSave && m_holds == 0; }

    CHostContext &m_context;
    std::atomic<bool> m_autoSave{true};
    std::atomic<bool> m_modified{false};
    bool m_collecting = false;
    // Open SaveHolds, and whether a save came due under them.
    int m_holds = 0;
    bool m_dueAfterHold = false;
    QString m_lastSaveError;
    QString m_schemeName;
    // The scheme the last save nobody waits for was collected under, for its report.
    QString m_backgroundSchemeName;
    // A failure of a save nobody waited for was reported, and no write has succeeded since.
    bool m_failureReported = false;
    QJsonObject m_document;
    QJsonObject m_defaultScheme;
    QJsonArray m_toolBoxLayoutDlgs;
    QTimer m_saveTimer;
    bool m_savesOnQuit = false;
    // Results of writes up to this ticket have been taken (by a caller that waited, or reported).
    quint64 m_takenTicket = 0;
    // Changes of the arrangement, which messages and pages can make at any rate, save
    // again and again; a disk that refuses one refuses them all.
    CRepeatedWarning m_saveWarnings{QStringLiteral("schemes")};
    // Declared last: it goes first, finishing its writes while the rest of the store is whole.
    CSchemeWriter m_writer;
};
