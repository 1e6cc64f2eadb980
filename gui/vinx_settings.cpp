/*
 * Keeps the window's settings in a QSettings store and checks values for type, form or range as
 * they are read. The recent files are one list of texts: rememberFile rebuilds it from what
 * recentFiles accepts, so malformed entries disappear at the next write.
 */
#include "gui/vinx_settings.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace {

const QString lastFolderKey = QStringLiteral("files/lastFolder");
const QString recentKey = QStringLiteral("files/recent");
// A recent entry is the base's short name, a tab, and the file.
const QChar recentSeparator = QLatin1Char('\t');

}

// The program names itself "vinx"; every test program gets a file of its own name, so
// that tests run side by side never read each other's settings.
VinxSettings::VinxSettings()
    : QSettings(QStringLiteral("Vinx"),
                QCoreApplication::applicationName().isEmpty() ? QStringLiteral("vinx") : QCoreApplication::applicationName())
{
}

QString VinxSettings::lastFolder()
{
    const QVariant value = this->value(lastFolderKey);
    const QString folder = value.typeId() == QMetaType::QString ? value.toString() : QString();
    // A folder deleted since it was stored counts as none.
    return !folder.isEmpty() && QFileInfo(folder).isDir() ? folder : QString();
}

void VinxSettings::rememberFile(const QString& file, const QString& baseShortName)
{
    const QString absolute = QFileInfo(file).absoluteFilePath();
    setValue(lastFolderKey, QFileInfo(absolute).absolutePath());
    QStringList entries{baseShortName + recentSeparator + absolute};
    // An entry is dropped only when both file and base name match, so one file loaded into two
    // bases keeps two entries. With eight old entries and a new one, the ninth goes.
    for (const RecentFile& recent : recentFiles())
        if (recent.file != absolute || recent.baseShortName != baseShortName)
            entries << recent.baseShortName + recentSeparator + recent.file;
    while (entries.size() > recentFileCount)
        entries.removeLast();
    setValue(recentKey, entries);
}

std::vector<VinxSettings::RecentFile> VinxSettings::recentFiles()
{
    std::vector<RecentFile> files;
    const QVariant value = this->value(recentKey);
    if (!value.canConvert<QStringList>())
        return files;
    for (const QString& entry : value.toStringList()) {
        const qsizetype tab = entry.indexOf(recentSeparator);
        // A missing tab gives -1 and an empty name gives 0; the second test drops an entry with
        // nothing after the tab.
        if (tab <= 0 || tab + 1 >= entry.size())
            continue;
        files.push_back({entry.mid(tab + 1), entry.left(tab)});
        if (static_cast<int>(files.size()) == recentFileCount)
            break;
    }
    return files;
}

int VinxSettings::boundedInt(const QString& key, int minimum, int maximum, int fallback)
{
    bool isNumber = false;
    const int number = value(key).toString().toInt(&isNumber);
    return isNumber && number >= minimum && number <= maximum ? number : fallback;
}

bool VinxSettings::checkedBool(const QString& key, bool fallback)
{
    // Only the two exact words count, since QVariant's own conversion would take most other texts
    // as true.
    const QString text = value(key).toString();
    if (text == QLatin1String("true"))
        return true;
    if (text == QLatin1String("false"))
        return false;
    return fallback;
}
