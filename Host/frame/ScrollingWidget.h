#pragma once
// The service-status toast: a small frameless window that rises out of the
// bottom-right corner of the primary main window. In stay mode it lists the
// back-end services with their states and stays until closed; otherwise it shows
// one message, holds five seconds and fades out. Closing only hides it.

#include "frame/ConnectionInfo.h"

#include <QPoint>
#include <QString>
#include <QWidget>

#include <memory>

class CCaptionBar;
class QTimer;

namespace Ui {
class CScrollingWidget;
}

class CScrollingWidget : public QWidget
{
    Q_OBJECT

public:
    static constexpr int ToastWidth = 300;
    static constexpr int FullHeight = 200;

    explicit CScrollingWidget(QWidget *parent = nullptr);
    ~CScrollingWidget() override;

    void setStay(bool stay) { m_stay = stay; }
    bool isStay() const { return m_stay; }
    // Takes a copy of the table; any disconnected service raises the alarm.
    void setServiceStates(const ConnectionTable &services);
    ConnectionTable serviceStates() const { return m_services; }
    bool isAlarm() const { return m_alarm; }
    void setMessage(const QString &message) { m_message = message; }
    QString message() const { return m_message; }

    // Starts the rise from the primary main window's bottom-right corner.
    void popup();
    // Moves the risen toast back to the primary main window's corner.
    void reposition();

    // The texts the stay mode draws.
    QString headline() const;
    static QString serviceText(int connectionType, int status);

    CCaptionBar *captionBar() const;
    QPoint targetPosition() const { return m_target; }
    int currentHeight() const { return m_currentHeight; }
    double fadeOpacity() const { return m_fadeOpacity; }
    bool isHovered() const { return m_hovered; }
    QTimer *riseTimer() const { return m_riseTimer; }
    QTimer *holdTimer() const { return m_holdTimer; }
    QTimer *fadeTimer() const { return m_fadeTimer; }

signals:
    void SignalWidgetClose();

public slots:
    void onRiseTimer();
    void onHoldTimer();
    void onFadeTimer();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void enterEvent(QEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    std::unique_ptr<Ui::CScrollingWidget> m_ui;
    QTimer *m_riseTimer = nullptr;
    QTimer *m_holdTimer = nullptr;
    QTimer *m_fadeTimer = nullptr;
    QPoint m_target;
    bool m_hovered = false;
    QString m_message;
    int m_holdTicks = 0;
    int m_currentTop = 0;
    int m_currentHeight = 1;
    double m_fadeOpacity = 1.0;
    bool m_stay = false;
    ConnectionTable m_services;
    bool m_alarm = false;
};
