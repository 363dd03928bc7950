#pragma once
// Screen schemes ("scheme.json"): named arrangements of the main windows and
// their views, the default frame scheme ("default_scheme.json"), and the
// floating toolbox dialogs of the primary window ("toolboxLayoutDlg.json").

#include <QByteArray>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <atomic>

class CHostContext;

class CSchemeStore
{
public:
    explicit CSchemeStore(CHostContext &context);
    Q_DISABLE_COPY(CSchemeStore)

    QStringList schemeNames() const;
    QJsonObject scheme(QString name) const;
    QString currentSchemeName() const;
    // Choosing another scheme first writes a scheduled change of the one chosen so far.
    void setCurrentScheme(QString name);
    // "current" and "names" are refused: such a scheme would overwrite the document's own members.
    void addScheme(QJsonObject scheme);
    void removeScheme(QString name);
    bool saveSchemeFile();
    // Why the last write of "scheme.json" failed; empty after a write that succeeded.
    QString lastSaveError() const { return m_lastSaveError; }
    bool loadSchemeConfigure();
    QJsonObject defaultScheme() const { return m_defaultScheme; }

    // The scheme the main windows are saved under.
    QString schemeName() const { return m_schemeName; }
    void setSchemeName(const QString &name);

    // Collects every main window's frame scheme and stores it under the scheme's
    // name, when saving is on, something changed and the windows have a scheme name.
    // False only when the file could not be written (lastSaveError says why).
    // Also does the work of a scheduled save.
    bool saveCurrentScheme();
    // With the "save at once" setting the change is saved with the next scheduled save:
    // stocks paged through and panels dragged change the scheme many times in a row too.
    void markSchemeModified();
    bool autoSaveSchemeFlag() const { return m_autoSave; }
    // Turning saving off first writes a change scheduled while it was on.
    void setAutoSaveSchemeFlag(bool on);

    // For changes users make many times in a row (switching, opening and closing views):
    // one save of the whole arrangement for all of them, at most scheduledSaveDelay()
    // after the first. Describing and writing every window on each change made a switch
    // cost several times the switch itself. Nothing is scheduled while saving is off or
    // before the first change.
    void scheduleSave();
    bool hasScheduledSave() const { return m_saveTimer.isActive(); }
    // Runs a scheduled save now. False only when it could not be written.
    bool flushScheduledSave();
    static constexpr int scheduledSaveDelay() { return 1000; }
    bool isCollectingScheme() const { return m_collecting; }

    // Chart draw lines of a frame scheme's chart views go to the framework.
    void applyDrawLineData(const QJsonObject &frameScheme) const;

    bool loadToolBoxLayoutDlg();
    QJsonArray toolBoxLayoutDlgs() const { return m_toolBoxLayoutDlgs; }
    bool saveToolBoxLayoutDlgs(const QJsonArray &dialogs, QString *error = nullptr);

    void clear();

private:
    // In-memory halves of addScheme and setCurrentScheme: true when the document changed
    // (or, for the current name, was set) and is due to be written.
    bool storeInDocument(const QJsonObject &scheme);
    bool chooseInDocument(const QString &name);
    // True when the file still holds the document's text; content may receive that text.
    bool fileHoldsDocument(const QString &path, QByteArray &content);
    void runScheduledSave();

    CHostContext &m_context;
    std::atomic<bool> m_autoSave{true};
    std::atomic<bool> m_modified{false};
    bool m_collecting = false;
    QString m_lastSaveError;
    QString m_schemeName;
    QJsonObject m_document;
    QJsonObject m_defaultScheme;
    QJsonArray m_toolBoxLayoutDlgs;
    QTimer m_saveTimer;
    bool m_savesOnQuit = false;

    // What "scheme.json" holds as far as this store knows: read at load or last written.
    struct OnDisk
    {
        QString path;
        QJsonObject document;
        QByteArray text; // as read, until it is known to be the document's own text (then null)
        qint64 size = -1;
        QDateTime modified;
        void remember(const QString &filePath, const QJsonObject &fileDocument, const QByteArray &readText);
    } m_onDisk;
};
