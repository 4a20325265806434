// SPDX-License-Identifier: MIT
// The floor for Kestrival's start-up: a bare Qt Widgets window with the same
// number of widgets, the same texts and the same fonts, and nothing else,
// ending at its first paint. It uses Qt alone. Its lists are plain-text
// edits, the plainest way to show lines; with --rich-lists they are
// rich-text edits, as Kestrival's are for their line spacing, which shows
// what that kind of list costs on its own.
// Usage: kestrival_baseline_window [--rich-lists]
#include "bench/first_paint_exit.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFontDatabase>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTextEdit>
#include <QWidget>

#include <cstring>
#include <type_traits>

namespace {

template<typename List>
void addList(QWidget* window, const QString& placeholder, const QFont& font)
{
    auto* list = new List(window);
    if constexpr (std::is_same_v<List, QTextEdit>)
        list->setAcceptRichText(false);
    list->setPlainText(placeholder);
    list->setGeometry(432, 0, 185, 361);
    list->setFont(font);
    list->hide();
}

} // namespace

int main(int argc, char* argv[])
{
    const bool richLists = argc > 1 && std::strcmp(argv[1], "--rich-lists") == 0;
    QApplication application(argc, argv);
    if (!QFontDatabase::hasFamily(QStringLiteral("Tahoma"))) {
        const QDir wine(QStringLiteral("/usr/share/wine/fonts"));
        for (const QString& file : wine.entryList({QStringLiteral("tahoma*.ttf")}, QDir::Files))
            QFontDatabase::addApplicationFont(wine.filePath(file));
    }
    QFont font(QStringLiteral("Tahoma"));
    font.setPixelSize(11);
    QFont heading = font;
    heading.setPixelSize(13);
    heading.setBold(true);

    QWidget window;
    window.setWindowTitle(QStringLiteral("Baseline"));
    window.setFont(font);
    window.resize(616, 358);
    // The same texts as Kestrival's window, so that both lay out and paint
    // the same glyphs.
    const QString labels[] = {QStringLiteral("Очей ранга (сейчас)"),
                              QStringLiteral("Очей ранга, до повышения"),
                              QStringLiteral("%"),
                              QStringLiteral("%"),
                              QStringLiteral("%"),
                              QStringLiteral("%"),
                              QStringLiteral("%")};
    for (int i = 0; i < 7; ++i) {
        auto* label = new QLabel(labels[i], &window);
        label->move(i < 2 ? 224 : 351, i < 2 ? 26 + 56 * i : 156 + 22 * (i - 2));
        if (i < 2)
            label->setFont(heading);
        label->adjustSize();
    }
    const QString placeholders[]
        = {QStringLiteral("Тут будет кол-во мобов..."), QStringLiteral("Тут будет кол-во кораблей..."),
           QStringLiteral("Тут будет кол-во портов...")};
    for (const QString& placeholder : placeholders) {
        if (richLists)
            addList<QTextEdit>(&window, placeholder, font);
        else
            addList<QPlainTextEdit>(&window, placeholder, font);
    }
    for (int i = 0; i < 6; ++i) {
        auto* edit = new QLineEdit(i < 2 ? QString() : QStringLiteral("0"), &window);
        edit->setGeometry(i < 2 ? 224 : 323, i < 2 ? 40 + 56 * i : 154 + 22 * (i - 2), i < 2 ? 121 : 25, 21);
        edit->setFont(font);
    }
    auto* button = new QPushButton(QStringLiteral("Рассчитать"), &window);
    button->setGeometry(248, 123, 75, 25);
    auto* bar = new QStatusBar(&window);
    bar->setGeometry(0, 339, 616, 19);
    bar->setFont(QApplication::font(bar)); // the system's own status-bar font
    bar->addWidget(
        new QLabel(QStringLiteral("Автор: команда Kestrival · Сообщество пилотов: kestrival.example.org"), bar), 1);
    const QString captions[]
        = {QStringLiteral("Стим (опыт)"),        QStringLiteral("Стим (честь)"), QStringLiteral("Дизайн (честь +10%)"),
           QStringLiteral("Дизайн (опыт +10%)"), QStringLiteral("Досье (Опыт)"), QStringLiteral("Досье (Честь)")};
    for (int i = 0; i < 6; ++i) {
        auto* box = new QCheckBox(captions[i], &window);
        box->setGeometry(223, 156 + 20 * i, 90, 20);
        box->adjustSize();
    }

    FirstPaintExit exitAfterPaint;
    window.installEventFilter(&exitAfterPaint);
    window.show();
    return application.exec();
}
