#pragma once
// Push button drawn entirely by the skin: one image chosen by the button's state
// (from a frame strip or from separate images), an optional translucent or rounded
// background and an optional centred text.

#include <QHash>
#include <QImage>
#include <QPushButton>
#include <QString>

class QPainter;
class QRectF;

// Rules every skin-drawn button follows, so that CImageButtonEX looks and reacts
// exactly like CImageButton where the two overlap.
namespace SkinButton {
// What isHovered() answers for both buttons.
bool isCursorOver(const QWidget *button);
// A finite alpha fills the whole area translucently; otherwise the background is an
// opaque rounded rectangle.
void paintBackground(QPainter *painter, const QRectF &area, const QString &key, double alpha, double radius);
} // namespace SkinButton

class CImageButton : public QPushButton
{
    Q_OBJECT
public:
    // How the image is chosen; the frame count and index go to the skin.
    enum ImageButtonMode {
        NoImage = 0,
        SingleFrame = 1,   // one frame in every state
        PressedStrip = 2,  // normal, pressed
        HoverStrip = 3,    // normal, hover, pressed/checked
        FullStrip = 4,     // normal, hover, pressed/checked, disabled
        SeparateImages = 5 // one image per state
    };

    explicit CImageButton(QWidget *parent = nullptr);

    void setImage(const QString &image, int mode, bool flagA, bool flagB);
    void setImages(const QString &normal, const QString &hover, const QString &pressed, const QString &disabled);
    // Pictures from files (a template's picture in the user's folder), read once here through
    // the guard of the user's files; one larger than MaxFileImageSide on a side is not decoded.
    void setImageFiles(const QString &normal, const QString &hover, const QString &pressed, const QString &disabled);
    static constexpr int MaxFileImageSide = 2048;
    void setTextOffset(int offset);
    void setTextVisible(bool visible);
    void setColorKeys(const QString &textColorKey, const QString &backgroundKey);
    void setBackgroundAlpha(double alpha);
    void setRadius(double radius);
    // A labelled button in the skin's default button colours, slightly rounded.
    void setDefaultButtonLook();

    int imageMode() const { return m_imageMode; }
    // The image name, frame count and frame index the next paint uses for the current state.
    struct Frame
    {
        QString image;
        int count;
        int index;
    };
    Frame currentFrame() const;
    // Hover is worked out from the cursor, not from enter/leave bookkeeping, so that
    // a button that moved under a resting cursor still shows the right state.
    bool isHovered() const;

protected:
    void mouseMoveEvent(QMouseEvent *event) override;
    void enterEvent(QEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;
    void checkStateSet() override;

private:
    void storeImages(const QString &normal, const QString &hover, const QString &pressed, const QString &disabled,
                     bool files);

    int m_imageMode = NoImage;
    QString m_normalImage;
    QString m_hoverImage;
    QString m_pressedImage;
    QString m_disabledImage;
    QString m_textColorKey;
    QString m_backgroundKey;
    bool m_flagA = false;
    bool m_flagB = false;
    bool m_imagesAreFiles = false;
    // The pictures of setImageFiles by file name; null where one could not be read.
    QHash<QString, QImage> m_fileImages;
    int m_textOffset = 0;
    bool m_textVisible = false;
    double m_configuredAlpha;
    double m_currentAlpha;
    double m_radius = 0.0;
};
