#include "vcl/qt/qt_support.h"

#include "vcl/qt/startup.h"

#include <QApplication>
#include <QFontDatabase>

#include <algorithm>
#include <cstdlib>

namespace vcl {

namespace {

struct Substitute
{
    std::string_view name;
    QStringList families;
    QFont::StyleHint hint;
};

// The Windows faces a form description names, and what stands in for them here. "MS Sans Serif"
// is a narrow sans: Liberation Sans Narrow keeps its captions within their bounds. "Terminal" is
// a fixed-pitch raster face with 12-pixel cells: Terminus is one too.
const Substitute substitutes[] = {
    {"MS Sans Serif", {"Liberation Sans Narrow", "DejaVu Sans Condensed"}, QFont::SansSerif},
    {"Terminal", {"Terminus", "DejaVu Sans Mono"}, QFont::TypeWriter},
};

// KDE's own default size for its fonts.
constexpr qreal KdeDefaultPoints = 10;

} // namespace

qreal desktopTextScale()
{
    // KDE's font setting reaches Qt as the platform theme's font, never as a resolution. (GNOME's
    // text scaling does, on X11: its settings daemon folds it into Xft.dpi, by which Qt scales.)
    if (!qApp || !qEnvironmentVariable("XDG_CURRENT_DESKTOP").contains(u"KDE"))
        return 1;
    const qreal points = QFontDatabase::systemFont(QFontDatabase::GeneralFont).pointSizeF();
    return std::max<qreal>(1, points / KdeDefaultPoints);
}

int scaledToDesktop(int size)
{
    return qRound(size * desktopTextScale());
}

QFont toQFont(const TFontDescription &font)
{
    // The first font the window asks for is the first Qt looks up.
    if (qApp)
        awaitFontconfig();
    QFont result;
    result.setFamilies({toQString(font.Name)});
    for (const Substitute &s : substitutes) {
        if (s.name == font.Name) {
            QStringList families = s.families;
            // A face without outlines is drawn at its own pixel size whatever the scale: on a
            // screen that scales windows up, its scalable stand-in takes its place.
            if (qApp && qApp->devicePixelRatio() * desktopTextScale() > 1.0)
                families.removeIf([](const QString &f) { return !QFontDatabase::isScalable(f); });
            // The first one installed, alone: for a font of several families Qt has fontconfig
            // sort the fallbacks of each as it loads the font, not once a character is missing.
            // (The list of families, not hasFamily, which has fontconfig resolve each name.)
            const QStringList known = qApp ? QFontDatabase::families() : QStringList();
            const auto installed = std::find_if(families.begin(), families.end(),
                                                [&known](auto &f) { return known.contains(f); });
            if (installed != families.end())
                families = {*installed};
            result.setFamilies(families);
            result.setStyleHint(s.hint);
        }
    }
    // A negative height is the character height without internal leading: Qt's pixel size.
    result.setPixelSize(scaledToDesktop(std::abs(font.Height)));
    return result;
}

bool onWayland()
{
    return QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}
} // namespace vcl
