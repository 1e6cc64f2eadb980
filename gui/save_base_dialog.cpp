#include "gui/save_base_dialog.h"

#include <QFileInfo>
#include <QMessageBox>
#include <QRegularExpression>

namespace {

const QString sprSuffix = QStringLiteral(".spr");

}

// The platform's own dialog may ask about the typed name before any suffix is added:
// Qt's dialog adds it first.
SaveBaseDialog::SaveBaseDialog(QWidget* parent, const QString& folder, const QString& suggestedName)
    : QFileDialog(parent, QStringLiteral("Save database"), folder, QStringLiteral("*.spr"))
{
    setOption(QFileDialog::DontUseNativeDialog);
    setAcceptMode(QFileDialog::AcceptSave);
    setFileMode(QFileDialog::AnyFile);
    setDefaultSuffix(QStringLiteral("spr"));
    if (!suggestedName.isEmpty())
        selectFile(suggestedName);
}

QString SaveBaseDialog::chosenFile() const
{
    return finalFile;
}

QString SaveBaseDialog::suggestedName(const QString& shortName)
{
    static const QRegularExpression unsafe(QStringLiteral("[^A-Za-z0-9._+-]+"));
    QString name = shortName.trimmed();
    name.replace(unsafe, QStringLiteral("_"));
    while (name.startsWith(QLatin1Char('.')))
        name.remove(0, 1);
    if (name.isEmpty())
        name = QStringLiteral("database");
    return withSprSuffix(name);
}

QString SaveBaseDialog::withSprSuffix(const QString& fileName)
{
    return fileName.endsWith(sprSuffix) ? fileName : fileName + sprSuffix;
}

// The default suffix covers a name without any, before the dialog's own overwrite
// question; "keep.txt" or "keep.SPR" get theirs here, and the question with it.
void SaveBaseDialog::accept()
{
    const QStringList files = selectedFiles();
    const QString file = files.isEmpty() ? QString() : files.first();
    if (file.isEmpty() || QFileInfo(file).isDir() || file.endsWith(sprSuffix)) {
        finalFile = file;
        QFileDialog::accept();
        return;
    }
    finalFile = withSprSuffix(file);
    const QFileInfo written(finalFile);
    if (written.exists()
        && QMessageBox::warning(this, windowTitle(),
                                QStringLiteral("%1 already exists.\nDo you want to replace it?").arg(written.fileName()),
                                QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
            != QMessageBox::Yes)
        return;
    QDialog::accept();
}
