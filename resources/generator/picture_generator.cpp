// Paints the pictures of the window and the manual, and writes them as PNG files into
// the folder given as the first argument (resources/images), and the program's icon at
// each installed size into the second (resources/icons, as SIZE.png). Run by "make pictures".

#include "games/base_game.h"
#include "games/start_position.h"
#include "gui/children_page.h"
#include "gui/display_game_widget.h"
#include "gui/qt_painter.h"
#include "setup/module_registry.h"
#include "vocabulary/module_numbers.h"
#include "gui/vinx_settings.h"
#include "gui/vinx_widget.h"
#include "gui/interface_widget.h"

#include <QApplication>
#include <QStandardPaths>
#include <QComboBox>
#include <QDialog>
#include <QGridLayout>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

const QColor ink(30, 45, 90);
// The hicolor sizes that the installation puts the icon in (see the top CMakeLists.txt).
constexpr int iconSizes[] = {16, 22, 24, 32, 48, 64, 128, 256};
const QColor paper(250, 250, 246);
const QColor accent(214, 92, 40);

QImage canvas(int width, int height, const QColor& background = Qt::transparent)
{
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(background);
    return image;
}

bool save(const QImage& image, const QDir& folder, const char* name)
{
    const bool ok = image.save(folder.filePath(QLatin1String(name)), "PNG");
    std::printf("%s %s\n", ok ? "wrote" : "could not write", name);
    return ok;
}

// The program's mark: a small game tree whose two branches make a V.
void paintMark(QPainter& painter, const QRectF& box)
{
    const qreal w = box.width();
    const qreal h = box.height();
    painter.setPen(Qt::NoPen);
    painter.setBrush(ink);
    painter.drawRoundedRect(box, w * 0.18, w * 0.18);
    const QPointF root(box.center().x(), box.top() + h * 0.80);
    const QPointF left(box.left() + w * 0.22, box.top() + h * 0.20);
    const QPointF right(box.right() - w * 0.22, box.top() + h * 0.20);
    painter.setPen(QPen(paper, std::max<qreal>(1.5, w * 0.11), Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(root, left);
    painter.drawLine(root, right);
    const qreal dot = std::max<qreal>(1.6, w * 0.10);
    painter.setPen(Qt::NoPen);
    painter.setBrush(accent);
    painter.drawEllipse(root, dot * 1.2, dot * 1.2);
    painter.setBrush(paper);
    painter.drawEllipse(left, dot, dot);
    painter.drawEllipse(right, dot, dot);
}

QImage smallMark()
{
    QImage image = canvas(24, 32);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    paintMark(painter, QRectF(0.5, 4.5, 23, 23));
    return image;
}

QImage logo()
{
    QImage image = canvas(100, 46);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    paintMark(painter, QRectF(2, 5, 36, 36));
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(19);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(ink);
    painter.drawText(QRectF(42, 0, 58, 46), Qt::AlignVCenter | Qt::AlignLeft, QStringLiteral("VINX"));
    return image;
}

// A round badge carrying one glyph, for the "Help" and "About" buttons.
QImage badge(const QString& glyph, const QColor& colour)
{
    QImage image = canvas(64, 64);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(colour.darker(130), 2));
    painter.setBrush(colour);
    painter.drawEllipse(QRectF(4, 4, 56, 56));
    QFont font(QStringLiteral("DejaVu Serif"));
    font.setPixelSize(40);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(QRectF(4, 4, 56, 56), Qt::AlignCenter, glyph);
    return image;
}

// A page of text with a seal, for the "Licence" button.
QImage licenceIcon()
{
    QImage image = canvas(64, 64);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(120, 120, 120), 1.5));
    painter.setBrush(Qt::white);
    painter.drawRect(QRectF(12, 4, 40, 54));
    painter.setPen(QPen(QColor(150, 150, 160), 2));
    for (int line = 0; line < 7; ++line)
        painter.drawLine(QPointF(18, 12 + line * 5.5), QPointF(line == 6 ? 34 : 46, 12 + line * 5.5));
    painter.setPen(QPen(accent.darker(120), 1.5));
    painter.setBrush(accent);
    painter.drawEllipse(QPointF(42, 50), 9, 9);
    painter.setPen(QPen(Qt::white, 1.5));
    painter.drawEllipse(QPointF(42, 50), 5, 5);
    return image;
}

QColor countColour(int count)
{
    switch (count) {
    case 1: return QColor(255, 127, 127);
    case 2: return QColor(255, 196, 127);
    case 3:
    case 4: return QColor(255, 255, 127);
    case 5:
    case 6: return QColor(127, 255, 127);
    case 7: return QColor(127, 255, 127, 200);
    case 8: return QColor(127, 255, 127, 150);
    case 9: return QColor(127, 255, 127, 100);
    case 10: return QColor(127, 255, 127, 50);
    default: return Qt::transparent;
    }
}

// A Cram board drawn by the game itself, as the window's tables show it.
QImage cramDrawing(const std::string& board)
{
    DrawingRecord measure;
    measure.measuring = true;
    BaseGame(board).draw(measure);
    QImage image = canvas(300, measure.height + 1);
    auto painter = std::make_unique<QtPainter>();
    painter->begin(&image);
    DrawingRecord record;
    record.painter = std::move(painter);
    BaseGame(board).draw(record);
    return image;
}

// The computing branch of a search that goes well, as the "Computing branch" tab
// shows it, with the colour guide of the "Alive" column beside it. A 4 x 5 Cram board
// gets one domino a level; where a winning move is sought the first child tried is the
// one (many siblings left), where every child must be refuted the count runs down.
QImage idealBranch()
{
    struct Row {
        const char* index;
        int alive;
        int first, second;
    };
    const Row rows[] = {{" 1 / 1 ", 1, -1, -1}, {" 1 /31 ", 9, 0, 1},   {" 6 / 6 ", 1, 10, 15},
                        {" 1 /19 ", 8, 3, 4},   {" 3 / 4 ", 2, 6, 11},  {" 1 /12 ", 7, 18, 19},
                        {" 4 / 4 ", 1, 8, 13},  {" 1 / 5 ", 5, 16, 17}};
    registerAllModules();
    chosenGame = CramGame;
    std::string cells(20, '0');
    const int rowHeight = 48;
    const int widths[] = {70, 55, 55, 110};
    const char* headers[] = {"Index", "Alive", "Cells", "Position"};
    const int tableWidth = widths[0] + widths[1] + widths[2] + widths[3];
    const int guideLeft = tableWidth + 40;
    const int headerHeight = 26;
    QImage image = canvas(guideLeft + 200, headerHeight + rowHeight * static_cast<int>(std::size(rows)) + 20, Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(12);
    painter.setFont(font);

    int x = 10;
    for (int column = 0; column < 4; ++column) {
        const QRect cell(x, 10, widths[column], headerHeight);
        painter.fillRect(cell, QColor(235, 235, 235));
        painter.setPen(QColor(160, 160, 160));
        painter.drawRect(cell);
        painter.setPen(Qt::black);
        painter.drawText(cell, Qt::AlignCenter, QLatin1String(headers[column]));
        x += widths[column];
    }
    for (int r = 0; r < static_cast<int>(std::size(rows)); ++r) {
        const Row& row = rows[r];
        if (row.first >= 0)
            cells[row.first] = cells[row.second] = 'G';
        const std::string board = cells.substr(0, 5) + "*" + cells.substr(5) + "E";
        const int empty = static_cast<int>(std::count(cells.begin(), cells.end(), '0'));
        const int y = 10 + headerHeight + rowHeight * r;
        const QString texts[] = {QLatin1String(row.index), QString::number(row.alive) + " ", QString::number(empty)};
        x = 10;
        for (int column = 0; column < 4; ++column) {
            const QRect cell(x, y, widths[column], rowHeight);
            if (column == 1)
                painter.fillRect(cell, countColour(row.alive));
            painter.setPen(QColor(200, 200, 200));
            painter.drawRect(cell);
            painter.setPen(Qt::black);
            if (column < 3)
                painter.drawText(cell.adjusted(4, 0, -4, 0), Qt::AlignVCenter | Qt::AlignRight, texts[column]);
            else
                painter.drawImage(cell.topLeft() + QPoint(6, 4), cramDrawing(board));
            x += widths[column];
        }
    }

    painter.setPen(Qt::black);
    painter.drawText(QRect(guideLeft, 10, 170, headerHeight), Qt::AlignVCenter, QStringLiteral("Unknown children:"));
    struct Guide {
        int count;
        const char* text;
    };
    const Guide guides[] = {{1, "1"}, {2, "2"}, {3, "3 or 4"}, {5, "5 or 6"}, {7, "7"}, {8, "8"}, {9, "9"},
                            {10, "10"}, {0, "none, or more than 10"}};
    const int guideRow = 24;
    for (int g = 0; g < static_cast<int>(std::size(guides)); ++g) {
        const int y = 10 + headerHeight + guideRow * g;
        const QRect swatch(guideLeft, y + 3, 30, guideRow - 6);
        painter.fillRect(swatch, countColour(guides[g].count));
        painter.setPen(QColor(160, 160, 160));
        painter.drawRect(swatch);
        painter.setPen(Qt::black);
        painter.drawText(QRect(guideLeft + 38, y, 160, guideRow), Qt::AlignVCenter, QLatin1String(guides[g].text));
    }
    return image;
}

struct Spot {
    QPointF at;
    int lines;
};

// Draws one stage of a Sprouts game: the curves drawn so far and the spots, a spot
// with three lines (no life left) in grey.
void paintSproutsStage(QPainter& painter, const QRectF& frame, const std::vector<QPainterPath>& curves,
                       const std::vector<Spot>& spots, const QString& caption, int newCurve)
{
    painter.setPen(QPen(QColor(200, 200, 200), 1));
    painter.setBrush(Qt::white);
    painter.drawRoundedRect(frame, 6, 6);
    painter.save();
    painter.translate(frame.topLeft());
    for (int c = 0; c < static_cast<int>(curves.size()); ++c) {
        painter.setPen(QPen(c == newCurve ? accent : ink, 2.2, Qt::SolidLine, Qt::RoundCap));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(curves[c]);
    }
    for (const Spot& spot : spots) {
        painter.setPen(QPen(Qt::black, 1));
        painter.setBrush(spot.lines >= 3 ? QColor(170, 170, 170) : QColor(20, 20, 20));
        painter.drawEllipse(spot.at, 5, 5);
    }
    painter.restore();
    painter.setPen(Qt::black);
    painter.drawText(QRectF(frame.left(), frame.bottom() + 4, frame.width(), 18), Qt::AlignCenter, caption);
}

QPainterPath curve(const QPointF& from, const QPointF& control1, const QPointF& control2, const QPointF& to)
{
    QPainterPath path(from);
    path.cubicTo(control1, control2, to);
    return path;
}

// A whole game of Sprouts from two spots, move by move: four moves, and the player who
// made the fourth wins, since the two spots still alive lie in different regions.
QImage sproutsGame()
{
    const QPointF a(35, 80), b(125, 80);
    const QPainterPath upper = curve(a, {50, 15}, {110, 15}, b);
    const QPainterPath lower = curve(a, {50, 145}, {110, 145}, b);
    // Every move puts its new spot half way along its line.
    const QPointF c = upper.pointAtPercent(0.5);
    const QPointF d = lower.pointAtPercent(0.5);
    const QPainterPath middle = curve(c, {95, 60}, {95, 100}, d);
    const QPointF e = middle.pointAtPercent(0.5);
    const QPainterPath inner = curve(a, {55, 55}, {80, 55}, e);
    const QPointF f = inner.pointAtPercent(0.5);

    struct Stage {
        std::vector<QPainterPath> curves;
        std::vector<Spot> spots;
        const char* caption;
    };
    const Stage stages[] = {
        {{}, {{a, 0}, {b, 0}}, "Start: 2 spots"},
        {{upper}, {{a, 1}, {b, 1}, {c, 2}}, "Move 1"},
        {{upper, lower}, {{a, 2}, {b, 2}, {c, 2}, {d, 2}}, "Move 2"},
        {{upper, lower, middle}, {{a, 2}, {b, 2}, {c, 3}, {d, 3}, {e, 2}}, "Move 3"},
        {{upper, lower, middle, inner}, {{a, 3}, {b, 2}, {c, 3}, {d, 3}, {e, 3}, {f, 2}}, "Move 4: game over"},
    };
    const int frameWidth = 160, frameHeight = 160, gap = 14;
    const int count = static_cast<int>(std::size(stages));
    QImage image = canvas(gap + count * (frameWidth + gap), frameHeight + 2 * gap + 22, Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(12);
    painter.setFont(font);
    for (int s = 0; s < count; ++s) {
        const QRectF frame(gap + s * (frameWidth + gap), gap, frameWidth, frameHeight);
        paintSproutsStage(painter, frame, stages[s].curves, stages[s].spots, QLatin1String(stages[s].caption),
                          static_cast<int>(stages[s].curves.size()) - 1);
    }
    return image;
}

// A Dots-and-Boxes position of 2 x 3 boxes beside its Strings-and-Coins twin: every box
// is a coin, every line not yet drawn is a string, to the ground on the border.
QImage dotsAndStrings()
{
    const int boxRows = 2, boxColumns = 3, step = 60;
    // Drawn lines: horizontal [row of dots][column], vertical [row][column of dots].
    const bool horizontal[3][3] = {{true, false, false}, {false, true, false}, {false, false, true}};
    const bool vertical[2][4] = {{true, false, false, false}, {false, false, true, true}};
    const QPointF dotsOrigin(30, 40);
    const QPointF coinsOrigin(330, 40);

    QImage image = canvas(560, 200, Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(13);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(QRectF(0, 8, 270, 20), Qt::AlignCenter, QStringLiteral("Dots-and-Boxes"));
    painter.drawText(QRectF(290, 8, 270, 20), Qt::AlignCenter, QStringLiteral("Strings-and-Coins"));
    painter.setPen(QPen(QColor(180, 180, 180), 1, Qt::DashLine));
    painter.drawLine(QPointF(280, 30), QPointF(280, 190));

    const auto dot = [&](int row, int column) { return dotsOrigin + QPointF(column * step, row * step); };
    painter.setPen(QPen(ink, 3, Qt::SolidLine, Qt::RoundCap));
    for (int row = 0; row <= boxRows; ++row)
        for (int column = 0; column < boxColumns; ++column)
            if (horizontal[row][column])
                painter.drawLine(dot(row, column), dot(row, column + 1));
    for (int row = 0; row < boxRows; ++row)
        for (int column = 0; column <= boxColumns; ++column)
            if (vertical[row][column])
                painter.drawLine(dot(row, column), dot(row + 1, column));
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    for (int row = 0; row <= boxRows; ++row)
        for (int column = 0; column <= boxColumns; ++column)
            painter.drawEllipse(dot(row, column), 4, 4);

    const auto coin = [&](int row, int column) {
        return coinsOrigin + QPointF((column + 0.5) * step, (row + 0.5) * step);
    };
    const auto ground = [&](const QPointF& from, const QPointF& direction) {
        const QPointF end = from + direction * (step * 0.55);
        painter.drawLine(from, end);
        const QPointF side(direction.y(), -direction.x());
        painter.drawLine(end, end - direction * 7 + side * 5);
        painter.drawLine(end, end - direction * 7 - side * 5);
    };
    painter.setPen(QPen(accent, 2.5, Qt::SolidLine, Qt::RoundCap));
    for (int row = 0; row <= boxRows; ++row)
        for (int column = 0; column < boxColumns; ++column) {
            if (horizontal[row][column])
                continue;
            if (row == 0)
                ground(coin(0, column), QPointF(0, -1));
            else if (row == boxRows)
                ground(coin(boxRows - 1, column), QPointF(0, 1));
            else
                painter.drawLine(coin(row - 1, column), coin(row, column));
        }
    for (int row = 0; row < boxRows; ++row)
        for (int column = 0; column <= boxColumns; ++column) {
            if (vertical[row][column])
                continue;
            if (column == 0)
                ground(coin(row, 0), QPointF(-1, 0));
            else if (column == boxColumns)
                ground(coin(row, boxColumns - 1), QPointF(1, 0));
            else
                painter.drawLine(coin(row, column - 1), coin(row, column));
        }
    painter.setPen(QPen(QColor(150, 110, 20), 1.5));
    painter.setBrush(QColor(245, 200, 70));
    for (int row = 0; row < boxRows; ++row)
        for (int column = 0; column < boxColumns; ++column)
            painter.drawEllipse(coin(row, column), 11, 11);
    return image;
}

// The window itself once it has computed the Nimber tab's outcome of the 5 x 5 Cram board.
// A finished computation shows the same numbers on every run, where a paused one shows
// how far the thread got in the time waited, so the picture is the same at every run.
QImage windowAfterComputation()
{
    VinxWidget window;
    window.resize(1020, 680);
    window.show();
    QComboBox* games = window.gameChooser();
    games->setCurrentIndex(games->findText(QStringLiteral("Cram")));
    for (InterfaceWidget* panel : window.gamePanelList()) {
        const std::vector<Parameter>& parameters = panel->currentDescription().parameters;
        for (std::size_t rank = 0; rank < parameters.size(); ++rank) {
            if (parameters[rank].linkName == "BoardRows")
                static_cast<QSpinBox*>(panel->viewOf(static_cast<int>(rank)))->setValue(5);
            if (parameters[rank].linkName == "BoardColumns")
                static_cast<QSpinBox*>(panel->viewOf(static_cast<int>(rank)))->setValue(5);
        }
    }
    // The end shows the result box, closed as soon as it opens.
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [] {
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (QDialog* box = qobject_cast<QDialog*>(widget); box && box->isVisible())
                box->reject();
    });
    closer.start(20);
    window.startComputation();
    while (window.isComputingNow())
        QTest::qWait(20);
    // One more refresh after the end, so that every number shown is the final one. The
    // status bar's time and rate are the clock's, different at every run: left out.
    QTest::qWait(300);
    window.runStatusLabel()->clear();
    return window.grab().toImage();
}

// Dots-and-Boxes positions drawn by the window's own drawing widget, each with what its
// notes say under it: a start, a board with a box won, the board an opened chain leaves
// beside its pending pair, and chains and coins that are no board.
QImage dotsDrawings()
{
    struct Shown {
        const char* position;
        const char* caption;
    };
    const Shown shown[] = {
        {"ALBLA*LGLGLBLCLBLGLGLALBLAE", "The American start\nof 3 x 3 boxes"},
        {"J1KGGBLA*GGLGLBLCLBLGLGLALBLAE", "A box taken by the\nplayer to move"},
        {"J1KGGGGG*GGGGGBLCLBLGLGLALBLAEBLC*F", "An opened chain: one box\nwon, the last two pending"},
        {"ALBLCLBLBLBLC*F", "A chain the simplifications\nmade of a board"},
    };
    chosenGame = DotsAndBoxesGame;
    QWidget sheet;
    sheet.setAutoFillBackground(true);
    QPalette palette = sheet.palette();
    palette.setColor(QPalette::Window, Qt::white);
    sheet.setPalette(palette);
    auto* grid = new QGridLayout(&sheet);
    grid->setHorizontalSpacing(24);
    for (int column = 0; column < static_cast<int>(std::size(shown)); ++column) {
        auto* caption = new QLabel(QLatin1String(shown[column].caption));
        caption->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        grid->addWidget(caption, 0, column);
        auto* drawing = new DisplayGameWidget();
        drawing->setPosition(shown[column].position);
        drawing->setFixedSize(180, drawing->drawingHeight());
        grid->addWidget(drawing, 1, column, Qt::AlignTop);
    }
    grid->setRowStretch(2, 1);
    sheet.adjustSize();
    sheet.resize(sheet.sizeHint().width(), 150);
    return sheet.grab().toImage();
}

// The four menus of the menu bar, each opened under its title.
QImage windowMenus()
{
    VinxWidget window;
    window.resize(1020, 680);
    const QList<QAction*> titles = window.menuBar()->actions();
    std::vector<QImage> menus;
    int width = 0;
    int height = 0;
    for (QAction* title : titles) {
        QMenu* menu = title->menu();
        menu->ensurePolished();
        menu->adjustSize();
        menus.push_back(menu->grab().toImage());
        width += menus.back().width() + 16;
        height = std::max(height, menus.back().height());
    }
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(13);
    font.setBold(true);
    const int titleHeight = 24;
    QImage image = canvas(width + 16, height + titleHeight + 16, Qt::white);
    QPainter painter(&image);
    painter.setFont(font);
    painter.setPen(ink);
    int x = 16;
    for (std::size_t rank = 0; rank < menus.size(); ++rank) {
        painter.drawText(QRect(x, 4, menus[rank].width(), titleHeight - 4), Qt::AlignLeft | Qt::AlignVCenter,
                         titles[static_cast<qsizetype>(rank)]->text().remove(QLatin1Char('&')));
        painter.drawImage(x, titleHeight, menus[rank]);
        x += menus[rank].width() + 16;
    }
    return image;
}

// The Children tab once the 3 x 3 Dots-and-Boxes score is computed: the start position and
// its moves as a player draws them, with what each secures and the best one.
QImage childrenTabAfterComputation()
{
    // The window the pictures before left behind chose Cram: this one starts afresh.
    VinxSettings().clear();
    VinxWidget window;
    window.resize(1020, 680);
    window.show();
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [] {
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (QDialog* box = qobject_cast<QDialog*>(widget); box && box->isVisible())
                box->reject();
    });
    closer.start(20);
    window.startComputation();
    while (window.isComputingNow())
        QTest::qWait(20);
    QTest::qWait(300);
    window.mainTabWidget()->setCurrentIndex(VinxWidget::ChildrenTab);
    QTest::qWait(100);
    window.runStatusLabel()->clear();
    return window.grab().toImage();
}

// The program's icon at one of the desktop's usual sizes.
QImage icon(int size)
{
    QImage image = canvas(size, size);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal margin = size / 16.0;
    paintMark(painter, QRectF(margin, margin, size - 2 * margin, size - 2 * margin));
    return image;
}

// The offscreen screen is 800 pixels wide unless told otherwise, and the window fits
// itself into its screen: the pictures of a 1020 x 680 window need a larger one.
void useLargeOffscreenScreen(const std::filesystem::path& config)
{
    if (qgetenv("QT_QPA_PLATFORM") != "offscreen")
        return;
    std::ofstream(config) << R"({"screens": [{"name": "pictures", "x": 0, "y": 0, "width": 1920, "height": 1200,)"
                          << R"( "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})";
    qputenv("QT_QPA_PLATFORM", QByteArray("offscreen:configfile=") + config.string().c_str());
}

}

int main(int argc, char** argv)
{
    const std::filesystem::path config = std::filesystem::temp_directory_path() / "vinx_pictures_screen.json";
    useLargeOffscreenScreen(config);
    QApplication application(argc, argv);
    std::error_code ignored;
    std::filesystem::remove(config, ignored);
    // The pictures show a first start: the user's own settings stay out of them.
    QStandardPaths::setTestModeEnabled(true);
    VinxSettings().clear();
    if (argc != 3) {
        std::fprintf(stderr, "usage: picture_generator IMAGE_FOLDER ICON_FOLDER\n");
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    const QDir icons(QString::fromLocal8Bit(argv[2]));
    bool ok = save(smallMark(), folder, "vinx-24x32.png");
    ok = save(logo(), folder, "vinx-100x46.png") && ok;
    ok = save(badge(QStringLiteral("?"), QColor(60, 120, 200)), folder, "help64.png") && ok;
    ok = save(licenceIcon(), folder, "licence64.png") && ok;
    ok = save(badge(QStringLiteral("i"), QColor(70, 150, 90)), folder, "about64.png") && ok;
    ok = save(idealBranch(), folder, "ideal.png") && ok;
    ok = save(sproutsGame(), folder, "a_game.png") && ok;
    ok = save(dotsAndStrings(), folder, "dotsStrings.png") && ok;
    ok = save(windowAfterComputation(), folder, "example.png") && ok;
    ok = save(dotsDrawings(), folder, "dotsDrawings.png") && ok;
    ok = save(windowMenus(), folder, "menus.png") && ok;
    ok = save(childrenTabAfterComputation(), folder, "children_tab.png") && ok;
    for (const int size : iconSizes)
        ok = save(icon(size), icons, (std::to_string(size) + ".png").c_str()) && ok;
    return ok ? 0 : 1;
}
