/*
 * Builds the dialog once, in its constructor: the named HTML file is read into a text browser, and
 * an Ok button centred below it closes the dialog.
 */
#include "gui/widget_popup.h"

#include <QFile>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTextBrowser>
#include <QVBoxLayout>

WidgetPopup::WidgetPopup(QWidget* parent, const QString& fileName, const QString& title)
    : QDialog(parent), textBrowser(new QTextBrowser(this))
{
    textBrowser->setMinimumSize(700, 450);
    textBrowser->setReadOnly(true);
    textBrowser->setOpenExternalLinks(true);
    if (!fileName.isEmpty()) {
        QFile file(fileName);
        // A file that does not open leaves the text empty and the dialog still usable. The bytes
        // are taken as Latin-1, so UTF-8 text beyond ASCII would come out garbled.
        if (file.open(QIODevice::ReadOnly))
            textBrowser->setHtml(QString::fromLatin1(file.readAll()));
    }

    auto* row = new QWidget(this);
    auto* rowLayout = new QHBoxLayout(row);
    rowLayout->setContentsMargins(0, 0, 0, 0);
    auto* ok = new QPushButton(QStringLiteral("Ok"), row);
    rowLayout->addStretch();
    rowLayout->addWidget(ok);
    rowLayout->addStretch();

    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(5);
    layout->setContentsMargins(5, 5, 5, 5);
    layout->addWidget(textBrowser);
    layout->addWidget(row);

    if (!title.isEmpty())
        setWindowTitle(title);
    connect(ok, &QPushButton::clicked, this, &QDialog::close);
}
