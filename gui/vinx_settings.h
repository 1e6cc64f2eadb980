#ifndef VINX_GUI_VINX_SETTINGS_H
#define VINX_GUI_VINX_SETTINGS_H

#include <QSettings>
#include <QStringList>

// The window's remembered settings: one file per user, read value by value so that a
// damaged or foreign value falls back to its default alone.
class VinxSettings : public QSettings {
public:
    VinxSettings();

    // One recent database file: the file and the short name of the base it went to.
    struct RecentFile {
        QString file;
        QString baseShortName;
    };
    static constexpr int recentFileCount = 8;

    QString lastFolder();
    // Remembers a file just loaded or saved: its folder and its place first among the recent files.
    void rememberFile(const QString& file, const QString& baseShortName);
    std::vector<RecentFile> recentFiles();

    // The integer under key when it is one within [minimum, maximum], else fallback.
    int boundedInt(const QString& key, int minimum, int maximum, int fallback);
    // The boolean under key when it reads as one, else fallback.
    bool checkedBool(const QString& key, bool fallback);
};

#endif
