#include "frame/GzCompress.h"

#include <zlib.h>

#include <algorithm>
#include <climits>
#include <cstdio>

namespace {
const int kGzipWindowBits = 15 + 16; // a gzip header and trailer instead of the zlib wrapper
const int kMemoryLevel = 8;
// The most one deflate call takes or gives: zlib counts in unsigned int.
const quint64 kMaxPiece = UINT_MAX;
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
