#pragma once
// Small frameless window at the bottom right of the primary main window's screen
// that lists price notices as they fire, two at a time, and hides itself ten
// seconds after the latest one.

#include "ui_PriceNoticeWidget.h"

#include <EndPoint.h>
#include <Quillon/Quillon.h>

#include <QByteArray>
#include <QPointer>
#include <QRectF>
#include <QString>
#include <QVector>
#include <QWidget>

class QTimer;

struct PriceNoticeLine
{
    QString stock;
    QString condition;
    QString time;
};

class PriceNoticeWidget : public QWidget
{
    Q_OBJECT

public:
    explicit PriceNoticeWidget(QWidget *parent = nullptr);
    ~PriceNoticeWidget() override;

    // The one window of the process, created hidden on first use; it follows the
    // bus on its own from then on. Gone with the application.
    static PriceNoticeWidget *instance();

    static QString stockText(const Quillon::PriceNotice &notice);
    static QString conditionText(const Quillon::PriceNotice &notice);
    static QString formatTime(const Quillon::PriceNotice &notice);

    // Shows the window at the bottom right of the screen (raises it when shown);
    // with startTimer it hides again 10 s later.
    void popUp(bool startTimer);
    void setScrollValue(int value);
    // Adds every stored notice that has fired and been told.
    void loadFiredNotices();
    void followMainWindow();

    QVector<PriceNoticeLine> lines() const { return m_lines; }
    int firstVisible() const { return m_first; }
    QRectF listRect() const { return m_listRect; }
    Ui_PriceNoticeWidget *form() const { return ui; }
    QTimer *hideTimer() const { return m_hideTimer; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void onMessageReceived(const QByteArray &topic, const QByteArray &payload);
    void appendLine(const PriceNoticeLine &line);
    void updateScrollBar();

    Ui_PriceNoticeWidget *ui;
    LocalCommunication::EndPoint m_endPoint;
    QTimer *m_hideTimer = nullptr;
    QPointer<QWidget> m_mainWindow;
    QVector<PriceNoticeLine> m_lines;
    QRectF m_listRect;
    int m_first = 0;
};
