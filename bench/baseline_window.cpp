// SPDX-License-Identifier: MIT
// The floor for Kestrival's start-up: a bare Qt Widgets window with the same
// kinds and number of widgets and the same fonts, and nothing else, ending at
// its first paint. It uses Qt alone.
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
#include <QWidget>

int main(int argc, char* argv[])
{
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
    for (int i = 0; i < 7; ++i) {
        auto* label = new QLabel(QStringLiteral("Очей ранга (сейчас)"), &window);
        label->move(224, 26 + 30 * i);
        if (i < 2)
            label->setFont(heading);
        label->adjustSize();
    }
    for (int i = 0; i < 3; ++i) {
        auto* memo = new QPlainTextEdit(QStringLiteral("Тут будет кол-во мобов..."), &window);
        memo->setGeometry(432, 0, 185, 361);
        memo->setFont(font);
        memo->hide();
    }
    for (int i = 0; i < 6; ++i) {
        auto* edit = new QLineEdit(QStringLiteral("0"), &window);
        edit->setGeometry(323, 154 + 22 * i, 25, 21);
        edit->setFont(font);
    }
    auto* button = new QPushButton(QStringLiteral("Рассчитать"), &window);
    button->setGeometry(248, 123, 75, 25);
    auto* bar = new QStatusBar(&window);
    bar->setGeometry(0, 339, 616, 19);
    bar->addWidget(new QLabel(QStringLiteral("Автор: команда Kestrival"), bar), 1);
    for (int i = 0; i < 6; ++i) {
        auto* box = new QCheckBox(QStringLiteral("Стим (опыт)"), &window);
        box->setGeometry(223, 156 + 20 * i, 90, 20);
        box->adjustSize();
    }

    FirstPaintExit exitAfterPaint;
    window.installEventFilter(&exitAfterPaint);
    window.show();
    return application.exec();
}
