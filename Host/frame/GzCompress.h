#pragma once
// One buffer into a gzip archive (RFC 1952) in memory, on zlib. Sizes are 64-bit so
// that files over 4 GiB pass; zlib is fed in pieces it can count.

#include <QtGlobal>

class QIODevice;
class QString;

// Capacity a gzip archive of that many bytes may need at most.
quint64 gzipBound(quint64 length);

// Compresses length bytes of data into zdata, whose capacity *zlength holds on entry;
// on success *zlength becomes the archive's length and the result is 0. A null or
// empty input and a zlib error give -1; input that did not fit gives the (positive)
// number of bytes left over.
int gzcompress(const unsigned char *data, quint64 length, unsigned char *zdata, quint64 *zlength);

// The same, feeding zlib at most maxPiece bytes of input and output per call
// (gzcompress uses the most zlib can count).
int gzcompressInPieces(const unsigned char *data, quint64 length, unsigned char *zdata, quint64 *zlength,
                       quint64 maxPiece);

// Reads source from where it stands to its end and writes it to archive as one gzip
// archive, a piece at a time: every write is checked, so a full disk ends the work
// with false and the cause in error instead of taking the process down. Nothing is
// mapped and nothing is sized ahead.
bool gzcompressToDevice(QIODevice &source, QIODevice &archive, QString *error);
