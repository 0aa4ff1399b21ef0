#pragma once
// Writes files below one destination folder from names that outside input supplied. Each name
// must already be checked (CheckedArchivePath); the writer then creates the missing folders one
// level at a time and refuses to pass through, or write onto, a symbolic link or a non-folder,
// so nothing is ever written outside the destination.
#include "distribution/DistributionError.h"

#include <QByteArrayView>
#include <QString>

namespace distribution {

class SafeFolderWriter {
public:
    // Creates the destination folder (with its parents) when it is missing.
    explicit SafeFolderWriter(const QString& destination);

    // Creates the folders of the '/'-separated relative path and answers the file's full path.
    QString prepareFile(const QString& relativePath);
    // prepareFile, then writes the content through a temporary file beside the target.
    void writeFile(const QString& relativePath, QByteArrayView content);

private:
    QString root_;
};

} // namespace distribution
