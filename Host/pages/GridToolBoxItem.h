#pragma once
// A tile of the panel toolbox: a small picture button over a centred name, with a hover frame.

#include <QString>
#include <QWidget>

class CImageButton;
class QLabel;

class CGridToolBoxItem : public QWidget
{
    Q_OBJECT

public:
    CGridToolBoxItem(const QString &icon, const QString &label, const QString &tooltip, QWidget *parent = nullptr);

    QString label() const { return m_label; }
    CImageButton *iconButton() const { return m_icon; }
    QLabel *textLabel() const { return m_textLabel; }

signals:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void enterEvent(QEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void setupForm();

    CImageButton *m_icon = nullptr;
    QLabel *m_textLabel = nullptr;
    QString m_label;
    bool m_pressed = false;
};
