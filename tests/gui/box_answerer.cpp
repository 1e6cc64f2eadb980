/*
 * Polls every 10 ms for an active modal message box and answers it, and gives tests a wait that
 * keeps the event loop turning.
 */
#include "box_answerer.h"

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QTest>

BoxAnswerer::BoxAnswerer(QMessageBox::StandardButton answer) : answer(answer)
{
    connect(&poll, &QTimer::timeout, this, &BoxAnswerer::answerOpenBox);
    poll.start(10);
}

void BoxAnswerer::answerOpenBox()
{
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box || !box->isVisible())
        return;
    // The timer rests while the box is handled: whileOpen may turn the event loop, and another
    // tick would then count and answer the same box twice.
    poll.stop();
    ++boxesSeen;
    lastTitle = box->windowTitle();
    lastText = box->text();
    if (whileOpen)
        whileOpen();
    if (QAbstractButton* button = box->button(answer))
        button->click();
    else
        box->reject();
    poll.start(10);
}

bool waitUntil(const std::function<bool()>& done, int timeout)
{
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > timeout)
            return false;
        QTest::qWait(5);
    }
    return true;
}
