#pragma once
// What the resource window's preview pane does with a file: the kind it takes the file for, and
// where a picture is painted so that it fills the pane less a margin and keeps its proportions.

#include <QByteArray>
#include <QRect>
#include <QSize>
#include <QString>

namespace authoring {

enum class PreviewKind { None, Picture, Sound, VideoNote, MaskNote };

// By the name's ending, without regard to case: pictures "bmp gif jpg wmf emf", sounds "wav mp3
// wma mid midi ogg au snd rmi mpa mp2 wm asf", "avi" and "rwm" only a note. Names that are no more
// than an extension ("x.jp", ".wav") are of no kind.
PreviewKind PreviewKindOf(const QString& fileName);

// Whether the start of a file (its first SoundProbeBytes bytes, or all of a shorter file) is that
// of a sound the preview's player takes, whatever the name's ending says: RIFF "WAVE" or "RMID"
// (and RF64), a standard MIDI file, Ogg, Sun/NeXT audio (".snd"), ASF (WMA, WM), or MPEG audio:
// an ID3v2 tag, or within the first 4 KB a frame header followed by another frame header, or by
// the end of the file.
inline constexpr int SoundProbeBytes = 64 * 1024;
bool LooksLikeSound(const QByteArray& start);
// Reads the file's start for LooksLikeSound; false when it is no regular file, can't be read, or
// is damaged as the players see it (platform::SoundFileDamage).
bool SoundFileLooksPlayable(const QString& path);

// The rectangle (twips, in the pane) of a picture of the given size in a pane of the given size
// (twips): scaled to the pane's width less 300, or to its height less 300 when that is the
// tighter, centred across and 150 from the top. Empty for an empty picture or a pane too small.
QRect PicturePreviewRect(QSize paneTwips, QSizeF picture);

} // namespace authoring
