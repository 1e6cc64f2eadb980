#ifndef VINX_GUI_WIDGET_POPUP_H
#define VINX_GUI_WIDGET_POPUP_H

#include <QDialog>

class QTextBrowser;

// Shows one of the compiled-in HTML documents (manual, licence, about) with an
// "Ok" button; web links open in the system's browser.
class WidgetPopup : public QDialog {
    Q_OBJECT

public:
    WidgetPopup(QWidget* parent, const QString& fileName, const QString& title);

    QTextBrowser* browser() const { return textBrowser; }

private:
    QTextBrowser* textBrowser;
};

#endif
