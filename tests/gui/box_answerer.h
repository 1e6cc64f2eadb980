#ifndef VINX_TESTS_GUI_BOX_ANSWERER_H
#define VINX_TESTS_GUI_BOX_ANSWERER_H

#include <QMessageBox>
#include <QObject>
#include <QString>
#include <QTimer>

#include <functional>

// Answers the message boxes that open while it lives: records each one's title and
// text, runs whileOpen with the box still open, then presses the chosen button.
class BoxAnswerer : public QObject {
public:
    explicit BoxAnswerer(QMessageBox::StandardButton answer = QMessageBox::Ok);

    QMessageBox::StandardButton answer;
    std::function<void()> whileOpen;
    int boxesSeen = 0;
    QString lastTitle;
    QString lastText;

private:
    QTimer poll;

    void answerOpenBox();
};

// Runs the event loop until done() or the timeout in milliseconds; false on timeout. The
// default is long enough for a small run in the window under the sanitizers on a loaded machine.
bool waitUntil(const std::function<bool()>& done, int timeout = 120000);

#endif
