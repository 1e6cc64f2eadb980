#ifndef VINX_TESTS_GUI_WINDOW_TEST_SUPPORT_H
#define VINX_TESTS_GUI_WINDOW_TEST_SUPPORT_H

#include <QString>

class VinxWidget;
class QWidget;

// The widget of a panel's parameter of that link name, or nullptr.
QWidget* parameterView(VinxWidget& window, const char* linkName);
// Sets the Cram board of the window's game panel and chooses Cram.
void chooseCramBoard(VinxWidget& window, int rows, int columns);
// Makes the computation tab of that name current.
void chooseKind(VinxWidget& window, const QString& name);
// Empties every database, so that each test starts from the same state.
void purgeAllBases();
// Keeps the window's settings in a folder of this process, never the user's nor another
// test's, and empties them, so that each window opens as on a first start.
void useFreshTestSettings();

#endif
