#pragma once
// The container coder of the single-file package: a static Huffman code in the container "HE3",
// or the stored form "HE0" for empty data and data made of one repeated byte value.
//
// Container "HE3" (numbers little-endian): "HE3" CR, check byte (exclusive-or of the data),
// signed 32-bit data length, signed 16-bit entry count E, E entries (byte value, code length)
// in ascending order of the value, the code bits of each entry, then the coded data. Both bit
// streams start on a fresh byte and fill each byte from bit 0 upwards. Stored form: "HE0" CR and
// the data unchanged.
//
// Progress is reported in percent through the listener; the listener may call AbortNow(), after
// which the running operation returns false at once with the buffer as it was given.
#include "distribution/DistributionError.h"

#include <QByteArray>
#include <QString>
#include <functional>

namespace distribution {

class clsHuffman {
public:
    using ProgressListener = std::function<void(int Procent)>;

    // The Progress event.
    void setProgressListener(ProgressListener listener) { progress_ = std::move(listener); }

    // Replaces the first ByteLen bytes of the buffer by their container. Returns false when the
    // operation was aborted (the buffer is then unchanged). Throws DistributionError (Overflow)
    // for data whose code would not fit the format, (Corrupt) for a ByteLen outside the buffer.
    bool EncodeByte(QByteArray& ByteArray, qint32 ByteLen);

    // Replaces the buffer by the data held in its first ByteLen bytes; bytes behind an "HE3"
    // container are ignored. Returns false when aborted (buffer unchanged). Throws
    // DistributionError: Identification, Checksum, or Corrupt for tables, lengths and bit
    // streams that do not fit the bytes present. On an error the buffer is unchanged.
    bool DecodeByte(QByteArray& ByteArray, qint32 ByteLen);

    // The same for whole files. The destination is written (through a temporary file) only after
    // coding has ended; an aborted operation writes the unchanged source bytes, which callers
    // delete. Throws DistributionError (SourceMissing, File, or a coding error).
    bool EncodeFile(const QString& SourceFile, const QString& DestFile);
    bool DecodeFile(const QString& SourceFile, const QString& DestFile);

    void AbortNow() { abort_ = true; }
    void ResetAbort() { abort_ = false; }
    bool isAbortSet() const { return abort_; }

private:
    friend class ProgressReporter;
    ProgressListener progress_;
    bool abort_ = false;
};

// The identification of each form.
inline constexpr char HuffmanIdentification[] = "HE3\r";
inline constexpr char StoredIdentification[] = "HE0\r";

} // namespace distribution
