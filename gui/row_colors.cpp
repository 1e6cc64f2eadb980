/*
 * Turns row flags, colour names and child counts into the row colours of the branch and tree
 * views. The two row functions test their flags in order of priority and hand a name to
 * colorFromName, which looks in its own guide before it asks Qt.
 */
#include "gui/row_colors.h"

#include <QLatin1StringView>

namespace {

struct NamedColor {
    const char* name;
    QColor color;
};

}

QColor colorFromName(const std::string& name)
{
    static const NamedColor guide[] = {
        {"transparent", QColor(255, 255, 255, 0)}, {"lightred", QColor(255, 127, 127, 255)},
        {"green", QColor(127, 255, 127, 255)},     {"light green", QColor(127, 255, 127, 150)},
        {"gray", QColor(127, 127, 127, 255)},      {"blue", QColor(127, 127, 255, 255)},
        {"yellow", QColor(255, 255, 127, 255)},
    };
    // The guide must come before Qt's names: its "green", "blue" and "yellow" are paler than the
    // SVG colours so called.
    for (const NamedColor& entry : guide)
        if (name == entry.name)
            return entry.color;
    return QColor::fromString(QLatin1StringView(name.data(), static_cast<qsizetype>(name.size())));
}

QColor colorForCount(int count)
{
    static const QColor scale[] = {
        QColor(255, 127, 127, 255), QColor(255, 196, 127, 255), QColor(255, 255, 127, 255),
        QColor(255, 255, 127, 255), QColor(127, 255, 127, 255), QColor(127, 255, 127, 255),
        QColor(127, 255, 127, 200), QColor(127, 255, 127, 150), QColor(127, 255, 127, 100),
        QColor(127, 255, 127, 50),
    };
    if (count < 1 || count > 10)
        return colorFromName("transparent");
    // A count of 1 takes scale[0], the red, and 10 takes scale[9], the faintest green.
    return scale[count - 1];
}

QColor branchRowColor(const NodeRow& row)
{
    if (row.losingCheck)
        return colorFromName("blue");
    if (row.requested)
        return colorFromName("light green");
    return colorFromName(row.kindColor.empty() ? "transparent" : row.kindColor);
}

QColor treeRowColor(const NodeRow& row)
{
    if (row.requested)
        return colorFromName("light green");
    return colorFromName(row.onBranch ? "blue" : "transparent");
}
