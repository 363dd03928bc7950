#pragma once
// Small clock window with the quote server's date and time that can sound an
// alarm for ten seconds.

#include "ui_ClockWidget.h"

#include <QDateTime>
#include <QPointer>
#include <QSoundEffect>
#include <QWidget>

class QTimer;

class CClockWidget : public QWidget
{
    Q_OBJECT

public:
    explicit CClockWidget(QWidget *parent = nullptr);
    ~CClockWidget() override;

    // Date label text of a server date yyyymmdd, and its weekday ("--" when invalid).
    static QString dateText(int yyyymmdd);
    static QString weekText(int yyyymmdd);

    // Shows the window at the bottom right of the screen (raises it when shown) and
    // sounds the alarm while it is on.
    void popUp();
    void setAlarm(bool on);
    bool alarm() const { return m_alarm; }

    // Watches the primary main window so that the visible clock follows its moves.
    void followPrimaryWindow();

    QDateTime shownTime() const { return m_time; }
    const QSoundEffect &sound() const { return m_sound; }
    QTimer *alarmTimer() const { return m_alarmTimer; }
    Ui_CClockWidget *form() const { return ui; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void updateTime();
    void onAlarmTimeout();

    Ui_CClockWidget *ui;
    QDateTime m_time;
    QTimer *m_tickTimer = nullptr;
    QTimer *m_alarmTimer = nullptr;
    bool m_alarm = false;
    QSoundEffect m_sound;
    QPointer<QWidget> m_mainWindow;
};
