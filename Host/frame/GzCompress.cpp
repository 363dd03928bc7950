#include "frame/GzCompress.h"

#include <QIODevice>
#include <QString>

#include <zlib.h>

#include <algorithm>
#include <climits>
#include <cstdio>

namespace {
const int kGzipWindowBits = 15 + 16; // a gzip header and trailer instead of the zlib wrapper
const int kMemoryLevel = 8;
// The most one deflate call takes or gives: zlib counts in unsigned int.
const quint64 kMaxPiece = UINT_MAX;
// What the device functions read and write at a time.
const int kDevicePiece = 256 * 1024;

// All of data written, a short write tried again so that the next names the cause.
bool writeAll(QIODevice &device, const char *data, qint64 size, QString *error)
{
    while (size > 0) {
        const qint64 written = device.write(data, size);
        if (written <= 0) {
            *error = device.errorString();
            return false;
        }
        data += written;
        size -= written;
    }
    return true;
}
} // namespace

quint64 gzipBound(quint64 length)
{
    // zlib's bound for the default parameters, with gzip's 18-byte wrapper in place
    // of zlib's 6 bytes: the plain compressBound is too small for short inputs.
    return length + (length >> 12) + (length >> 14) + (length >> 25) + 13 - 6 + 18;
}

int gzcompress(const unsigned char *data, quint64 length, unsigned char *zdata, quint64 *zlength)
{
    return gzcompressInPieces(data, length, zdata, zlength, kMaxPiece);
}

int gzcompressInPieces(const unsigned char *data, quint64 length, unsigned char *zdata, quint64 *zlength,
                       quint64 maxPiece)
{
    static const char *const name = "gzcompress";
    std::printf("%s: data=%p, dlen=%llu, zdata=%p, *zdlen=%llu\n", name, static_cast<const void *>(data),
                static_cast<unsigned long long>(length), static_cast<void *>(zdata),
                static_cast<unsigned long long>(zlength ? *zlength : 0));
    if (!data || length == 0 || !zdata || !zlength)
        return -1;
    maxPiece = std::max<quint64>(1, std::min(maxPiece, kMaxPiece));
    auto piece = [maxPiece](quint64 remaining) { return uInt(std::min(remaining, maxPiece)); };

    z_stream stream{};
    if (deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, kGzipWindowBits, kMemoryLevel, Z_DEFAULT_STRATEGY)
        != Z_OK) {
        std::printf("%s: deflateinit2 failed!\n", name);
        return -1;
    }

    const quint64 capacity = *zlength;
    quint64 consumed = 0;
    quint64 produced = 0;
    // Feeds the next pieces and counts what deflate took and gave.
    auto step = [&](int flush) {
        const uInt inPiece = piece(length - consumed);
        const uInt outPiece = piece(capacity - produced);
        stream.next_in = const_cast<Bytef *>(data + consumed);
        stream.avail_in = inPiece;
        stream.next_out = zdata + produced;
        stream.avail_out = outPiece;
        const int result = deflate(&stream, flush);
        consumed += inPiece - stream.avail_in;
        produced += outPiece - stream.avail_out;
        return result;
    };

    while (consumed < length && produced < capacity) {
        if (step(Z_NO_FLUSH) != Z_OK) {
            std::printf("%s: deflate failed!\n", name);
            deflateEnd(&stream);
            return -1;
        }
    }
    if (consumed < length) {
        std::printf("%s: avail_in not zero!\n", name);
        deflateEnd(&stream);
        return int(std::min<quint64>(length - consumed, INT_MAX));
    }
    for (;;) {
        const int result = step(Z_FINISH);
        if (result == Z_STREAM_END)
            break;
        if (result != Z_OK) {
            std::printf("%s: deflate finish fail: %d\n", name, result);
            deflateEnd(&stream);
            return -1;
        }
    }
    if (deflateEnd(&stream) != Z_OK) {
        std::printf("%s: deflate end failed!\n", name);
        return -1;
    }
    *zlength = produced;
    return 0;
}

bool gzcompressToDevice(QIODevice &source, QIODevice &archive, QString *error)
{
    QString cause;
    z_stream stream{};
    if (deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, kGzipWindowBits, kMemoryLevel, Z_DEFAULT_STRATEGY)
        != Z_OK) {
        if (error)
            *error = QStringLiteral("deflateInit2 failed");
        return false;
    }
    QByteArray in(kDevicePiece, Qt::Uninitialized);
    QByteArray out(kDevicePiece, Qt::Uninitialized);
    bool ok = true;
    int flush = Z_NO_FLUSH;
    while (ok && flush != Z_FINISH) {
        const qint64 read = source.read(in.data(), in.size());
        if (read < 0) {
            cause = source.errorString();
            ok = false;
            break;
        }
        flush = read == 0 || source.atEnd() ? Z_FINISH : Z_NO_FLUSH;
        stream.next_in = reinterpret_cast<Bytef *>(in.data());
        stream.avail_in = uInt(read);
        // Everything read goes out before the next read; at the end, until the stream ends.
        int result = Z_OK;
        do {
            stream.next_out = reinterpret_cast<Bytef *>(out.data());
            stream.avail_out = uInt(out.size());
            result = deflate(&stream, flush);
            if (result == Z_STREAM_ERROR) {
                cause = QStringLiteral("deflate failed");
                ok = false;
                break;
            }
            const qint64 produced = out.size() - qint64(stream.avail_out);
            if (!writeAll(archive, out.constData(), produced, &cause)) {
                ok = false;
                break;
            }
        } while (stream.avail_out == 0 || (flush == Z_FINISH && result != Z_STREAM_END));
    }
    deflateEnd(&stream);
    if (!ok && error)
        *error = cause;
    return ok;
}
