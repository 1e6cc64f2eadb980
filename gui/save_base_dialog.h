#ifndef VINX_GUI_SAVE_BASE_DIALOG_H
#define VINX_GUI_SAVE_BASE_DIALOG_H

#include <QFileDialog>

// The file dialog of a database's "Save". It gives the typed name its ".spr" before it
// asks about an existing file, so the question, and every check, concern the file that
// will really be written.
class SaveBaseDialog : public QFileDialog {
    Q_OBJECT

public:
    // Opens in folder with suggestedName typed in.
    SaveBaseDialog(QWidget* parent, const QString& folder, const QString& suggestedName);

    // The file to write once the dialog was accepted.
    QString chosenFile() const;

    // A file name made from a database's short name, with what a file name cannot hold
    // replaced by "_", and ".spr" at its end.
    static QString suggestedName(const QString& shortName);
    // The name with ".spr" appended unless it already ends with it (the test is case-sensitive).
    static QString withSprSuffix(const QString& fileName);

public slots:
    void accept() override;

private:
    QString finalFile;
};

#endif
