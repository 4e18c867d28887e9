// SPDX-License-Identifier: MIT
// zlib streams of binary values, inflated in steps so that a cap holds before memory is taken.
#include "model/zlib_buffers.h"

#include <zlib.h>

#include <climits>

namespace corvina {

QByteArray ZlibCompress(const QByteArray &Bytes) {
  // compressBound gives the largest size the output can reach, so one compress2 call always has
  // room. The array is then cut to the length actually written, and an empty array is returned on
  // failure.
  uLongf length = compressBound(uLong(Bytes.size()));
  QByteArray out(qsizetype(length), Qt::Uninitialized);
  if (compress2(reinterpret_cast<Bytef *>(out.data()), &length,
                reinterpret_cast<const Bytef *>(Bytes.constData()), uLong(Bytes.size()),
                Z_DEFAULT_COMPRESSION) != Z_OK)
    return {};
  out.truncate(qsizetype(length));
  return out;
}

bool ZlibDecompress(const QByteArray &Stream, qsizetype Cap, QByteArray &Out) {
  Out.clear();
  z_stream z{};
  if (inflateInit(&z) != Z_OK) return false;
  z.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(Stream.constData()));
  z.avail_in = uInt(qMin<qsizetype>(Stream.size(), UINT_MAX));
  int status = Z_OK;
  char chunk[64 * 1024];
  // The stream is inflated into a 64 KiB stack chunk at a time, so memory grows only as output is
  // accepted.
  while (status == Z_OK) {
    z.next_out = reinterpret_cast<Bytef *>(chunk);
    z.avail_out = sizeof chunk;
    status = inflate(&z, Z_NO_FLUSH);
    const qsizetype produced = qsizetype(sizeof chunk - z.avail_out);
    if (status != Z_OK && status != Z_STREAM_END) break;
    // The cap is checked before each append, so Out never exceeds Cap. For example, with Cap
    // 100000, after 65536 bytes a second full chunk would make 131072, and decoding fails.
    if (Out.size() + produced > Cap) {
      status = Z_MEM_ERROR;
      break;
    }
    Out.append(chunk, produced);
    if (status == Z_OK && produced == 0 && z.avail_in == 0) {
      status = Z_BUF_ERROR;  // the stream ends before its end mark
      break;
    }
  }
  inflateEnd(&z);
  // Only a reached end mark counts as success. A cap hit, a damaged stream or a truncated one all
  // empty Out and answer false.
  if (status != Z_STREAM_END) {
    Out.clear();
    return false;
  }
  return true;
}

}  // namespace corvina
