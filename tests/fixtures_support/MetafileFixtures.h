#pragma once
// The WMF and EMF fixtures of tests/fixtures/metafiles (written by Inkscape from scene.svg, see
// make-metafiles.sh): a 320 x 240 drawing, red on the left half, blue on the right, a green circle
// with a yellow outline in the middle, a white hill at the bottom left and a thick black line at
// the top right. Header-only: the including target defines VH_FIXTURES_DIR.
#include <QColor>
#include <QFile>
#include <QPoint>
#include <QString>

#include <cstdlib>

namespace metafile_fixtures {

inline QString Path(const QString& name)
{
    return QStringLiteral(VH_FIXTURES_DIR "/metafiles/") + name;
}

// Copies the fixture name to path.
inline bool CopyTo(const QString& name, const QString& path)
{
    QFile::remove(path);
    return QFile::copy(Path(name), path);
}

struct Probe {
    QPoint at; // in the drawing's pixels
    QColor colour;
    const char* what;
};

inline const Probe Probes[] = {
    {{40, 40}, QColor(0xc0, 0, 0), "the left half"},
    {{290, 120}, QColor(0, 0, 0xc0), "the right half"},
    {{160, 120}, QColor(0, 0xc0, 0), "the circle"},
    {{160, 70}, QColor(0xff, 0xff, 0), "the circle's outline"},
    {{80, 210}, QColor(Qt::white), "the hill"},
    {{205, 45}, QColor(Qt::black), "the thick line"},
};

// The probes that stay clear of the edges of shapes, for pictures drawn at a reduced size.
inline const Probe BroadProbes[] = {Probes[0], Probes[1], Probes[2]};

inline bool Near(const QColor& shown, const QColor& expected, int tolerance = 16)
{
    return std::abs(shown.red() - expected.red()) <= tolerance && std::abs(shown.green() - expected.green()) <= tolerance
        && std::abs(shown.blue() - expected.blue()) <= tolerance;
}

} // namespace metafile_fixtures
