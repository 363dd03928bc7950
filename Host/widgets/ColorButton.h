#pragma once
// Flat, rounded button painted in one of four background colours by state (normal,
// hover, pressed, disabled) with a border that shows keyboard focus. The colours come
// either from skin colour keys (so a skin change restyles the button) or from fixed
// QColor values.

#include <QColor>
#include <QPushButton>
#include <QString>

class CColorButton : public QPushButton
{
    Q_OBJECT
public:
    explicit CColorButton(QWidget *parent = nullptr);

    // Empty keys / invalid colours fall back: focus border -> border, hover -> normal,
    // pressed -> hover, disabled -> normal.
    void setColorKeys(const QString &text, const QString &normal, const QString &border,
                      const QString &focusBorder = QString(), const QString &hover = QString(),
                      const QString &pressed = QString(), const QString &disabled = QString());
    void setColors(const QColor &text, const QColor &normal, const QColor &border, const QColor &focusBorder = QColor(),
                   const QColor &hover = QColor(), const QColor &pressed = QColor(), const QColor &disabled = QColor());
    void setTextOffset(int offset);
    void setTextVisible(bool visible);
    // Takes effect at the next repaint.
    void setRadius(double radius);

    bool isPressedState() const { return m_pressed; }
    bool isHovered() const { return m_hovered; }
    bool usesKeys() const { return m_useKeys; }
    int textOffset() const { return m_textOffset; }
    bool isTextVisible() const { return m_textVisible; }
    double radius() const { return m_radius; }

protected:
    void enterEvent(QEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    QString m_normalKey;
    QString m_hoverKey;
    QString m_pressedKey;
    QString m_disabledKey;
    QString m_borderKey;
    QString m_focusBorderKey;
    QString m_textKey;
    QColor m_normalColor;
    QColor m_hoverColor;
    QColor m_pressedColor;
    QColor m_disabledColor;
    QColor m_borderColor;
    QColor m_focusBorderColor;
    QColor m_textColor;
    bool m_pressed = false;
    bool m_hovered = false;
    int m_textOffset = 0;
    bool m_textVisible = false;
    bool m_useKeys = false;
    double m_radius = 3.0;
};
