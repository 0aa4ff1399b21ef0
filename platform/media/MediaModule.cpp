// The editor's media module: the media library over Qt Multimedia, loaded on first use
// (platform::UseMediaModule).
#include "platform/media/QtMediaLibrary.h"

extern "C" Q_DECL_EXPORT platform::MediaLibrary* VarnholtMediaLibrary()
{
    return &platform::QtMultimediaLibrary();
}
