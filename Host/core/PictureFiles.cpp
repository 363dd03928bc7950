/*
 * Hands out shared pictures keyed by size and path, and decodes them from a queue, at most one per
 * zero-delay timer turn. use() finds or creates the entry and queues it with its viewer;
 * decodeNext() takes entries from the front, lets decode() settle each as shown or none, and
 * repaints the viewers. The hash and the queue hold weak pointers only, so a picture lives as long
 * as its callers hold it, and its destructor gives its bytes back through forget().
 */
#include "core/PictureFiles.h"

#include <SaveFile.h>

#include <QBuffer>
#include <QDebug>
#include <QImageReader>
#include <QWidget>

namespace {

constexpr int kBytesPerPixel = 4;

QString keyOf(const QString &path, const QSize &size)
{
    // The path goes in last: a "%1" inside it would be replaced by a later arg().
    return QStringLiteral("%1x%2:%3").arg(size.width()).arg(size.height()).arg(path);
}

qint64 bytesOf(const QSize &size)
{
    return qint64(size.width()) * size.height() * kBytesPerPixel;
}

} // namespace

CPictureFiles::Picture::Picture(CPictureFiles *owner, const QString &path, const QSize &size)
    : m_owner(owner)
    , m_path(path)
    , m_size(size)
{
}

CPictureFiles::Picture::~Picture()
{
    // A picture may outlive its owner; the pointer is null then.
    if (m_owner)
        m_owner->forget(*this);
}

CPictureFiles::CPictureFiles(qint64 maxBytes, QObject *parent)
    : QObject(parent)
    , m_maxBytes(maxBytes)
{
    m_turn.setSingleShot(true);
    connect(&m_turn, &QTimer::timeout, this, &CPictureFiles::decodeNext);
}

CPictureFiles::~CPictureFiles() = default;

CPictureFiles::Use CPictureFiles::use(const QString &path, const QSize &size, QWidget *viewer)
{
    const QString key = keyOf(path, size);
    Use picture = m_pictures.value(key).lock();
    if (!picture) {
        picture = Use(new Picture(this, path, size));
        m_pictures.insert(key, picture);
        if (path.isEmpty() || size.isEmpty())
            picture->m_state = Picture::State::None;
    }
    // A picture settled as None stays so while anyone holds it; the file is tried again only once
    // the last holder has let go.
    if (picture->m_state != Picture::State::Waiting)
        return picture;
    if (viewer && !picture->m_viewers.contains(viewer))
        picture->m_viewers.append(viewer);
    // However many paints ask, a picture has one place in the queue.
    if (!picture->m_queued) {
        picture->m_queued = true;
        m_waiting.append(picture);
        if (!m_turn.isActive())
            m_turn.start(0);
    }
    return picture;
}

void CPictureFiles::decodeNext()
{
    const auto onScreen = [](const Picture &picture) {
        // Asked for without a viewer, a picture counts as on screen; one whose viewers were all
        // deleted does not, as their null pointers stay listed.
        if (picture.m_viewers.isEmpty())
            return true;
        for (const QPointer<QWidget> &viewer : picture.m_viewers) {
            if (viewer && viewer->isVisible() && !viewer->visibleRegion().isEmpty())
                return true;
        }
        return false;
    };
    while (!m_waiting.isEmpty()) {
        const Use picture = m_waiting.takeFirst().lock();
        if (!picture)
            continue;
        picture->m_queued = false;
        // Its next paint asks again.
        if (!onScreen(*picture))
            continue;
        decode(*picture);
        for (const QPointer<QWidget> &viewer : qAsConst(picture->m_viewers)) {
            if (viewer)
                viewer->update();
        }
        picture->m_viewers.clear();
        break;
    }
    if (!m_waiting.isEmpty())
        m_turn.start(0);
}

void CPictureFiles::decode(Picture &picture)
{
    // Set first, so that every early return below leaves the picture settled.
    picture.m_state = Picture::State::None;
    // Through the guard of the user's files: a FIFO in a picture's place is not opened, nor is
    // a link followed (the program names its pictures for itself).
    QByteArray data;
    if (SaveFile::readRegularFile(picture.m_path, data, SaveFile::MaxReadBytes, nullptr, SaveFile::Links::Refuse)
        != SaveFile::ReadStatus::Read)
        return;
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    const QSize full = reader.size();
    if (!full.isValid() || full.width() > MaxSide || full.height() > MaxSide)
        return;
    // Counted at the shown size, before decoding: 100 by 100 pixels take 40000 bytes, whatever the
    // file's own size. Reaching the limit exactly is allowed.
    const qint64 bytes = bytesOf(picture.m_size);
    if (m_bytes + bytes > m_maxBytes) {
        if (!m_refusing)
            qWarning().noquote() << QStringLiteral("Pictures not shown: together with those shown they would take "
                                                   "more than %1 bytes (the first: %2)")
                                        .arg(m_maxBytes)
                                        .arg(picture.m_path);
        m_refusing = true;
        return;
    }
    reader.setScaledSize(picture.m_size);
    QImage image = reader.read();
    ++m_decodes;
    if (image.isNull())
        return;
    // Four bytes a pixel, as counted: a picture of 16 bits a channel would take twice that.
    if (image.depth() != kBytesPerPixel * 8)
        image.convertTo(image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
    picture.m_image = image;
    picture.m_state = Picture::State::Shown;
    m_bytes += bytes;
    // A picture that fitted ends the run: the next refusal warns again.
    m_refusing = false;
}

void CPictureFiles::forget(Picture &picture)
{
    const QString key = keyOf(picture.m_path, picture.m_size);
    // Another use may have taken the key since this one's last holder let go of it.
    if (m_pictures.value(key).expired())
        m_pictures.remove(key);
    // Only shown pictures were added to the count.
    if (picture.m_state == Picture::State::Shown)
        m_bytes -= bytesOf(picture.m_size);
}
