#pragma once
// One item of a CImageButtonEX row: a spacer, a state image or a text in a box of
// its own size. Used as a value; a copy never shares the QObject identity.

#include <QObject>
#include <QString>

class CImageButtonEXItem : public QObject
{
    Q_OBJECT
public:
    enum ItemType { None = 0, Spacer = 1, Image = 2, Text = 3 };

    CImageButtonEXItem();
    CImageButtonEXItem(const CImageButtonEXItem &other);
    CImageButtonEXItem &operator=(const CImageButtonEXItem &other);
    ~CImageButtonEXItem() override = default;

    QString normalImage;
    QString hoverImage;
    QString pressedImage;
    QString disabledImage;
    QString text;
    int type = None;
    double width = 0.0;
    double height = 0.0;
};
