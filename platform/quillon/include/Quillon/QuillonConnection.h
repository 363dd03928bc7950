#pragma once
// The quote connection. There is no quote server here: a connect runs a short
// simulated sequence on the GUI thread and reports it through the signals the
// login and the main windows listen to.

#include <Quillon/QuillonGlobal.h>
#include <Quillon/QuillonTypes.h>

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QVector>

class QTimer;

namespace Quillon {

class QUILLON_EXPORT CQuillonConnection : public QObject
{
    Q_OBJECT

public:
    typedef void (*InitializeCallback)(const char *text, int total, int done);

    static CQuillonConnection &Instance();

    // Loads the configuration and the code table; false with errorMsg() on failure.
    bool Initialize(InitializeCallback callback);
    void UnInitialize();
    bool isInitialized() const;

    QString errorMsg() const;

    // Starts connecting; false (reason in errorMsg) when it could not start,
    // for example while a connect is already running.
    bool Connect(const QString &server, int mode);
    void Disconnect();
    bool IsConnected() const;
    bool IsConnecting() const;
    bool IsPushConnected() const;
    int quoteType() const; // 1 ordinary, 2 Level-2

    QuoteServerInfo GetConnectionInfo() const;
    QDateTime GetServerTime() const;

    // Watch list ("自选股"), kept in the user folder. A change the next start would not read
    // is refused: an addition past UserListBounds::MaxWatchList (entries the code table lacks
    // count too), a change the file could not take. False for those, for a stock the code
    // table lacks and for one to remove that is not on the list.
    bool addToOptional(const tagCodeWithName &stock);
    bool delFromOptional(const tagCodeWithName &stock);
    // Why the last addToOptional or delFromOptional refused its change, for the user: the
    // bound, or the save's failure. Empty after a change made, for an unknown stock and for
    // nothing to change.
    QString optionalError() const;
    bool isOptional(const tagCodeWithName &stock) const;
    QVector<tagCodeWithName> getAllOptional() const;
    void refreshOptionalGroup();

    // Test and try-out switches. A forced failure makes every connect end in
    // complete(false) (also KORVEX_QUOTE_CONNECT_FAIL=1); the step interval
    // paces the simulated sequence (also KORVEX_QUOTE_STEP_MS).
    static void setSimulatedFailure(bool fail);
    static void setStepInterval(int milliseconds);
    // Switches the simulated quote type (1 ordinary, 2 Level-2) and reports it.
    void setQuoteType(int type);

signals:
    void initializeProgress(const QString &text, int total, int done);
    void updateCodeListFinished();
    void complete(bool ok);
    void connected();
    void disconnected(const QString &message);
    void quoteTypeChanged(int type);
    void pushServerStateUpdate();
    void zxgChanged();

private:
    explicit CQuillonConnection(QObject *parent = nullptr);
    ~CQuillonConnection() override;
    void step();
    void finish(bool ok);
    void fail(const QString &reason);

    friend struct ConnectionInstance;

    QTimer *m_timer = nullptr;
    QObject *m_bus = nullptr; // the framework's bus modules while initialised
    QString m_error;
    QString m_optionalError;
    bool m_initialized = false;
    bool m_connected = false;
    bool m_connecting = false;
    bool m_pushConnected = false;
    int m_quoteType = 1;
    int m_mode = 1;
    int m_stage = 0;
    int m_total = 0;
    int m_done = 0;
    InitializeCallback m_callback = nullptr;
};

} // namespace Quillon
