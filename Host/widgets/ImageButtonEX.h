#pragma once
// Push button composed of a left-to-right row of spacers, state images and texts
// over a skin background, with an optional hover border and a half fill that
// squares off one side of the rounded background.

#include "widgets/ImageButtonEXItem.h"

#include <QPushButton>
#include <QRectF>
#include <QVector>

class CImageButtonEX : public QPushButton
{
    Q_OBJECT
public:
    enum HalfFill { NoHalf = 0, BottomHalf = 1, TopHalf = 2, RightHalf = 3, LeftHalf = 4 };

    explicit CImageButtonEX(QWidget *parent = nullptr);

    void appendItem(const CImageButtonEXItem &item);
    void addItem(int type, const QString &imageOrText, double width, double height);
    void setItem(int index, int type, const QString &imageOrText, double width, double height);
    void clearItems();
    const QVector<CImageButtonEXItem> &items() const { return m_items; }

    void setForegroundKey(const QString &key);
    void setBackgroundKey(const QString &key);
    void setBorderKey(const QString &key);
    void setHoverBorderKey(const QString &key);
    void setHoverBorder(double border);
    void setTextKey(const QString &key);
    void setBackgroundAlpha(double alpha);
    void setRadius(double radius);
    void setHalfFill(int half);

    bool isHovered() const;
    // Where each item sits for the current height, left to right; items of an
    // unknown type take no room and get a null box.
    QVector<QRectF> itemBoxes() const;
    // The rectangle the half fill paints again with square corners; empty for none.
    static QRect halfFillRect(const QRect &area, int half);

protected:
    void mouseMoveEvent(QMouseEvent *event) override;
    void enterEvent(QEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;
    void checkStateSet() override;

private:
    static CImageButtonEXItem makeItem(int type, const QString &imageOrText, double width, double height);
    QString itemImage(const CImageButtonEXItem &item) const;

    QVector<CImageButtonEXItem> m_items;
    QString m_foregroundKey;
    QString m_backgroundKey;
    QString m_borderKey;
    QString m_hoverBorderKey;
    QString m_textKey;
    double m_configuredAlpha;
    double m_currentAlpha;
    double m_radius = 0.0;
    int m_halfFill = NoHalf;
    double m_hoverBorder = 0.0;
};
