// SPDX-License-Identifier: MIT
#include "skin/skin_style.h"
#include "skin/skinned_controls.h"
#include "skin/ts_skin_manager.h"
#include "skin_format/skin_options.h"
#include "tests/support/modal_box.h"
#include "tests/support/zip_writer.h"
#include "toolkit/application.h"
#include "ui/Unit2.h"

#include "kestrival_test_paths.h"

#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QStyleOption>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <memory>

using kestrival::toolkit::Application;
using kestrival::toolkit::ErrorBox;
using kestrival::ui::TForm2;

namespace {

// Options.dat whose form colour tells which copy of the skin was read.
std::string optionsWithFormColour(const char* colour)
{
    return std::string("[FORM]\nColor = ") + colour + "\n[EDIT]\nBorderColor = #C2CCD8\n";
}

// QVERIFY returns from this helper only: a file that can't be opened marks the test as failed, but
// the caller runs on. It also needs the function to return void.
void writeFile(const QString& path, const std::string& bytes)
{
    // Makes the missing parent folders too, so a caller can name skins/Elegant/Options.dat without
    // creating anything first.
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes.data(), static_cast<qint64>(bytes.size()));
}

QColor pixel(const QImage& image, int x, int y) { return image.pixelColor(x, y); }

// Options.dat with one key set.
std::string setting(const QString& section, const QString& key, const QString& value)
{
    // The trailing newline lets two settings be joined into one text, as the test of the
    // documented defaults does. For FORM, TextColor and #123456 the result is a FORM section line
    // followed by "TextColor = #123456".
    return QStringLiteral("[%1]\n%2 = %3\n").arg(section, key, value).toStdString();
}

// Gives the complete look that an options text leads to, with defaults filled in, so that two
// texts can be compared by their effect and not by their wording.
kestrival::skin::SkinLook lookOf(const std::string& options)
{
    return kestrival::skin::skinLook(kestrival::skin::parseOptions(options, "Options.dat"));
}

} // namespace

// The tests share two things that belong to the whole application: its style and its error
// presenter. QtTest calls init and cleanup around every test function and every data row, and
// these two set and reset both, so a row can't depend on what the one before it left behind.
class SkinTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void theSkinFolderDecidesTheLookAndTheError_data();
    void theSkinFolderDecidesTheLookAndTheError();
    void skinGovernsTheLook();
    void skinnedButtonShowsTheFocus();
    void errorBoxOfAFailedRunIsSkinned();
    void removingTheSkinGivesTheControlsTheirOwnColours();
    void skinnedPartsShowTheirState_data();
    void skinnedPartsShowTheirState();
    void everyDocumentedKeyTakesItsDocumentedDefault_data();
    void everyDocumentedKeyTakesItsDocumentedDefault();

private:
    // The error boxes caught in place of being shown, in the order they came. A test that puts
    // showMessageBox back as the presenter gets nothing in here.
    std::vector<ErrorBox> m_boxes;
};

void SkinTest::init()
{
    // The negative lookahead matches any warning that doesn't begin with the propagateSizeHints
    // message, so that single one is let through and any other fails the test. QtTest drops the
    // pattern after each test function, which is why it is set here.
    QTest::failOnWarning(QRegularExpression(QStringLiteral("^(?!This plugin does not support propagateSizeHints).*")));
    m_boxes.clear();
    // Recording the box returns at once, so no modal box can hold up a test that has nobody to
    // close it.
    Application::instance()->setErrorPresenter([this](const ErrorBox& box, QWidget*) { m_boxes.push_back(box); });
}

void SkinTest::cleanup()
{
    // The style is set on the application and not on a form, so it can outlast the form that
    // brought it. Left in place, it could fail the next row that expects the standard look.
    kestrival::skin::removeSkinStyle();
    // The presenter from init captures this object, so it must not stay installed once the tests
    // are over.
    Application::instance()->setErrorPresenter(kestrival::toolkit::showMessageBox);
}

// The state column picks what is written to disk, the other two say what must come of it. The
// error texts start after the skins folder, because that lies in a temporary directory whose name
// changes with each run.
void SkinTest::theSkinFolderDecidesTheLookAndTheError_data()
{
    QTest::addColumn<QString>("state");
    QTest::addColumn<QString>("lookColour"); // empty: the standard look
    QTest::addColumn<QString>("error"); // the start of the box text; empty: no box

    // clang-format off
    QTest::newRow("no folder at all")                                   << "none"            << ""        << "";
    QTest::newRow("a folder without Elegant")                           << "empty"           << ""        << "";
    // This folder does hold a file, a Readme.txt: what counts is that Options.dat is absent, and
    // that is no error.
    QTest::newRow("the sub-folder without Options.dat")                 << "subfolder-empty" << ""        << "";
    QTest::newRow("the sub-folder only")                                << "subfolder"       << "#102030" << "";
    QTest::newRow("the packed file only")                               << "packed"          << "#405060" << "";
    QTest::newRow("both: the packed file wins")                         << "both"            << "#405060" << "";
    QTest::newRow("a corrupt archive")                                  << "corrupt"         << ""        << "Elegant.asz: not a readable zip archive";
    // The archive has an Options.dat, but under Elegant/ inside it. Only one at the top of the
    // archive counts.
    QTest::newRow("an archive without Options.dat")                     << "no-options"      << ""        << "Elegant.asz: Options.dat is missing";
    QTest::newRow("an Options.dat with a bad line")                     << "bad-line"        << ""        << "Elegant/Options.dat, line 2: bad value 'blue' for Color";
    QTest::newRow("a directory named Elegant.asz is not a packed skin") << "asz-directory"   << "#102030" << "";
    // clang-format on
}

// Builds the folder that the state names, opens a form on it, then checks the look and the error
// apart from each other: a missing skin gives the standard look with no box, a broken one the
// standard look with one box.
void SkinTest::theSkinFolderDecidesTheLookAndTheError()
{
    QFETCH(QString, state);
    QFETCH(QString, lookColour);
    QFETCH(QString, error);

    QTemporaryDir root;
    QVERIFY(root.isValid());
    const QString skins = root.filePath(QStringLiteral("skins"));
    const QString folder = skins + QStringLiteral("/Elegant");
    const QString packed = skins + QStringLiteral("/Elegant.asz");
    using kestrival::tests::zipOf;
    // For "none" the form gets a path that doesn't exist; for "empty" the folder is made and
    // nothing is put in it.
    if (state != u"none")
        QDir().mkpath(skins);
    if (state == u"subfolder-empty")
        writeFile(folder + QStringLiteral("/Readme.txt"), "not a skin");
    // With "both", this copy's #102030 has to lose to the packed copy's #405060, which is why the
    // two colours differ.
    if (state == u"subfolder" || state == u"both" || state == u"asz-directory")
        writeFile(folder + QStringLiteral("/Options.dat"), optionsWithFormColour("#102030"));
    if (state == u"packed" || state == u"both")
        writeFile(packed, zipOf({{"Options.dat", optionsWithFormColour("#405060")}}));
    // The first four bytes are the signature that opens a zip file, so the archive looks right at
    // its start and fails only on what follows.
    if (state == u"corrupt")
        writeFile(packed, "PK\x03\x04 this is no archive");
    if (state == u"no-options")
        writeFile(packed, zipOf({{"Elegant/Options.dat", optionsWithFormColour("#405060")}}));
    if (state == u"bad-line")
        writeFile(folder + QStringLiteral("/Options.dat"), "[FORM]\nColor = blue\n");
    // A directory takes the packed file's name beside a good sub-folder, which must then still be
    // read.
    if (state == u"asz-directory")
        QDir().mkpath(packed);

    TForm2 form(nullptr, skins);
    // The form is never shown here, and Qt otherwise polishes a widget when it is shown. Polishing
    // it now lets the style do its work before the palette is read.
    form.ensurePolished();
    // The cast gives null for a style of any other class, and null is taken below as the standard
    // look.
    const auto* skinStyle = qobject_cast<const kestrival::skin::SkinStyle*>(QApplication::style());
    if (lookColour.isEmpty()) {
        QVERIFY(!skinStyle);
        QVERIFY(!form.sSkinManager1->hasSkin());
    } else {
        QVERIFY(skinStyle);
        QVERIFY(form.sSkinManager1->hasSkin());
        QCOMPARE(form.palette().color(QPalette::Window), QColor(lookColour));
    }
    if (error.isEmpty()) {
        QCOMPARE(m_boxes.size(), 0u);
        // The name stays even where no skin was found; only a skin that failed to load clears it.
        QCOMPARE(form.sSkinManager1->SkinName(), QStringLiteral("Elegant"));
    } else {
        QCOMPARE(m_boxes.size(), 1u);
        QCOMPARE(m_boxes.front().caption, QStringLiteral("Error"));
        // Only the start is compared, so the box may say more after it. The separators are
        // converted over the whole expected text, since the error part can hold a path as well, as
        // in Elegant/Options.dat.
        QVERIFY2(m_boxes.front().text.startsWith(QDir::toNativeSeparators(skins + QLatin1Char('/') + error)),
                 qPrintable(m_boxes.front().text));
        QCOMPARE(form.sSkinManager1->SkinName(), QString()); // the name is forgotten
    }
}

void SkinTest::skinGovernsTheLook()
{
    const auto grabbed = [](const QString& skins) {
        TForm2 form(nullptr, skins);
        form.show();
        QImage image = form.grab().toImage();
        // The picture is already taken, and the style has to go before the next call, or the
        // standard picture could be drawn with the skin still on.
        kestrival::skin::removeSkinStyle();
        return image;
    };
    const QImage skinned = grabbed(QStringLiteral(KESTRIVAL_SOURCE_DIR "/data/skins"));
    QTemporaryDir empty;
    // The folder is empty, so no skin is found and the form is drawn in the standard look.
    const QImage standard = grabbed(empty.path());

    // The window background, the left border of sEdit1 and the face of the
    // button, in Elegant's colours and not in the standard look's.
    const QPoint background(190, 10);
    const QPoint editBorder(224, 50);
    const QPoint buttonFace(252, 145);
    // The points are pixels of the grabbed image, which match positions in the form only at a
    // scale factor of 1. Moving a control in the form means moving its point here.
    QCOMPARE(pixel(skinned, background.x(), background.y()), QColor(0xED, 0xF1, 0xF6));
    QCOMPARE(pixel(skinned, editBorder.x(), editBorder.y()), QColor(0xB4, 0xC2, 0xD2));
    QCOMPARE(pixel(skinned, buttonFace.x(), buttonFace.y()), QColor(0x3E, 0x7C, 0xB8));
    // Without this the checks above would also pass if the standard look happened to have the same
    // colours.
    for (const QPoint& point : {background, editBorder, buttonFace})
        QVERIFY(pixel(standard, point.x(), point.y()) != pixel(skinned, point.x(), point.y()));
}

void SkinTest::skinnedButtonShowsTheFocus()
{
    TForm2 form(nullptr, QStringLiteral(KESTRIVAL_SOURCE_DIR "/data/skins"));
    form.show();
    form.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    // Under Wine the window may lose and regain the activation on its own
    // after it has shown, and the focus follows it.
    const auto focusOn = [&form](QWidget* widget) {
        // The condition is run again and again, with events handled in between, until it holds or
        // the time is up. Each run takes one step: it activates the window if that is needed, and
        // otherwise sets the focus.
        return QTest::qWaitFor([&] {
            if (!form.isActiveWindow())
                form.activateWindow();
            else if (!widget->hasFocus())
                widget->setFocus(Qt::TabFocusReason);
            return widget->hasFocus();
        });
    };
    // The focus goes to another control first, so that the first picture surely shows the button
    // without it.
    QVERIFY(focusOn(form.sEdit1));
    const QImage without = form.sButton1->grab().toImage();
    QVERIFY(focusOn(form.sButton1));
    const QImage with = form.sButton1->grab().toImage();

    // The focus changes the whole border, as a ring around the button, and
    // leaves the caption where it is.
    const QRect inside = with.rect().adjusted(3, 3, -3, -3);
    // Counts the changed pixels in the outer three rows and columns; a change further in fails at
    // once.
    int ring = 0;
    for (int y = 0; y < with.height(); ++y) {
        for (int x = 0; x < with.width(); ++x) {
            if (with.pixel(x, y) == without.pixel(x, y))
                continue;
            QVERIFY2(!inside.contains(x, y), qPrintable(QStringLiteral("changed inside at %1, %2").arg(x).arg(y)));
            ++ring;
        }
    }
    // An outline one pixel wide has 2 * (width + height) - 4 pixels, so it falls just short and
    // the ring must be wider somewhere. For a button of 80 by 25 the limit is 210: one outline
    // gives 206, two give 404.
    QVERIFY2(ring >= 2 * (with.width() + with.height()), qPrintable(QString::number(ring)));
}

void SkinTest::errorBoxOfAFailedRunIsSkinned()
{
    // Replaces the recording presenter from init, because this test needs a real box on the
    // screen.
    Application::instance()->setErrorPresenter(kestrival::toolkit::showMessageBox);
    TForm2 form(nullptr, QStringLiteral(KESTRIVAL_SOURCE_DIR "/data/skins"));
    form.show();
    QImage box;
    // Must be in place before the click below, as a modal box keeps that click from returning
    // until it is closed. The picture is taken before Ok is pressed, while the box is still there.
    kestrival::tests::ModalBoxHandler handler([&box](QMessageBox* messageBox) {
        box = messageBox->grab().toImage();
        messageBox->button(QMessageBox::Ok)->click();
    });
    form.sEdit2->setText(QStringLiteral("x"));
    form.sButton1->click();
    QVERIFY(handler.handled());
    QVERIFY(!box.isNull());
    // The same colour that skinGovernsTheLook expects for the form's background.
    QCOMPARE(pixel(box, 2, 2), QColor(0xED, 0xF1, 0xF6));
}

void SkinTest::removingTheSkinGivesTheControlsTheirOwnColours()
{
    // The order matters: the checks at the end pick the window's colour by index 0 and the label's
    // by index 1.
    const auto colours = [](const TForm2& form) {
        return QList<QColor>{form.palette().color(QPalette::Window),
                             form.sLabel1->palette().color(QPalette::WindowText),
                             form.sEdit1->palette().color(QPalette::Text),
                             form.sMemo1->verticalScrollBar()->palette().color(QPalette::Window),
                             form.sCheckBox1->palette().color(form.sCheckBox1->backgroundRole())};
    };
    TForm2 form(nullptr, QStringLiteral(KESTRIVAL_SOURCE_DIR "/data/skins"));
    form.show();
    const QList<QColor> skinned = colours(form);
    kestrival::skin::removeSkinStyle();
    QVERIFY(!qobject_cast<const kestrival::skin::SkinStyle*>(QApplication::style()));
    // The label and the field keep the colours the window gave them; the
    // rest take the standard look's again.
    const QTemporaryDir noSkins;
    // A form that never had a skin serves as the measure, so no colour of the system's look has to
    // be written down here.
    TForm2 plain(nullptr, noSkins.path());
    plain.show();
    const QList<QColor> standard = colours(plain);
    QCOMPARE(colours(form), standard);
    // Shows that the skin did change these two, without which the equality above would prove
    // nothing.
    QVERIFY(skinned[0] != standard[0]);
    QVERIFY(skinned[1] != standard[1]);
}

// Each channel stands for a section and each level for one key of the options in the test: red
// 0x20 is EDIT HotBorderColor, #200000, and blue 0x50 is BUTTON FocusBorderColor, #000050. A wrong
// pixel thus names the key that was used by mistake.
void SkinTest::skinnedPartsShowTheirState_data()
{
    QTest::addColumn<QString>("part");
    QTest::addColumn<int>("state");
    // The middle of the top edge's outer row of pixels, of the row within
    // it (the border too where it is two pixels wide), and the centre.
    QTest::addColumn<QColor>("edge");
    QTest::addColumn<QColor>("within");
    QTest::addColumn<QColor>("centre");

    // The options set no inner colour for the field and the list, so white is what they must show
    // without one.
    const QColor white(0xFF, 0xFF, 0xFF);
    const auto red = [](int level) { return QColor(level, 0, 0); };
    const auto blue = [](int level) { return QColor(0, 0, level); };
    const auto green = [](int level) { return QColor(0, level, 0); };
    using S = QStyle;
    const int hot = S::State_MouseOver;
    const int focus = S::State_HasFocus;
    // clang-format off
    for (const char* part : {"field", "list"}) {
        QTest::addRow("%s", part)                     << part << 0           << red(0x10) << white << white;
        QTest::addRow("%s under the mouse", part)     << part << hot         << red(0x20) << white << white;
        QTest::addRow("%s with the focus", part)      << part << focus       << red(0x30) << white << white;
        // The focus border wins over the one for the mouse: 0x30 and not 0x20.
        QTest::addRow("%s with both: the focus", part) << part << (hot | focus) << red(0x30) << white << white;
    }
    QTest::newRow("button")                           << "button" << 0                          << blue(0x20) << blue(0x10) << blue(0x10);
    QTest::newRow("button under the mouse")           << "button" << hot                        << blue(0x40) << blue(0x30) << blue(0x30);
    // The focus border is two pixels wide, so the second row has its colour as well, while the
    // centre keeps the normal 0x10.
    QTest::newRow("button with the focus: wider")     << "button" << focus                      << blue(0x50) << blue(0x50) << blue(0x10);
    QTest::newRow("button pressed")                   << "button" << int(S::State_Sunken)       << blue(0x20) << blue(0x60) << blue(0x60);
    // The two states act on different parts: the press decides the face, 0x60, and the mouse still
    // decides the border, 0x40.
    QTest::newRow("button pressed under the mouse")   << "button" << (int(S::State_Sunken) | hot) << blue(0x40) << blue(0x60) << blue(0x60);
    QTest::newRow("box")                              << "box"    << int(S::State_Off)          << green(0x20) << green(0x10) << green(0x10);
    // The mouse changes only the border of the box; its inside stays 0x10.
    QTest::newRow("box under the mouse")              << "box"    << (int(S::State_Off) | hot)    << green(0x30) << green(0x10) << green(0x10);
    QTest::newRow("box ticked")                       << "box"    << int(S::State_On)           << green(0x20) << green(0x40) << green(0x40);
    // clang-format on
}

// Draws one part straight into an image through a style of its own, so neither a window nor the
// application's style takes part. The controls are never shown and serve only as the widget that
// the style is asked to draw for.
void SkinTest::skinnedPartsShowTheirState()
{
    QFETCH(QString, part);
    QFETCH(int, state);
    QFETCH(QColor, edge);
    QFETCH(QColor, within);
    QFETCH(QColor, centre);

    using namespace kestrival::skin;
    // No two colours are alike, so a pixel points to a single key. The radii round only the
    // corners, and the pixels read lie in the middle column, away from them.
    SkinStyle style(skinLook(parseOptions("[EDIT]\nBorderColor = #100000\nHotBorderColor = #200000\n"
                                          "FocusBorderColor = #300000\nBorderRadius = 3\n"
                                          "[BUTTON]\nColor = #000010\nBorderColor = #000020\nHotColor = #000030\n"
                                          "HotBorderColor = #000040\nFocusBorderColor = #000050\n"
                                          "PressedColor = #000060\nBorderRadius = 4\n"
                                          "[CHECKBOX]\nBoxColor = #001000\nBoxBorderColor = #002000\n"
                                          "HotBoxBorderColor = #003000\nCheckColor = #004000\n",
                                          "x")));
    TsEdit field(nullptr);
    TsMemo list(nullptr);
    TsButton button(nullptr);
    TsCheckBox box(nullptr);
    QImage image(part == u"box" ? QSize(14, 14) : QSize(40, 20), QImage::Format_RGB32);
    // No row expects magenta, so a pixel that the style leaves unpainted can't pass.
    image.fill(Qt::magenta);
    QPainter painter(&image);
    // Works for both option types, as it takes the option by value and returns it filled in.
    // initFrom has to come first: it writes the rectangle and state of the hidden widget, which
    // the row's own then replace.
    const auto prepared = [&](auto option, const QWidget* widget) {
        option.initFrom(widget);
        option.rect = image.rect();
        option.state = QStyle::State_Enabled | QStyle::State(state);
        return option;
    };
    if (part == u"field") {
        const QStyleOptionFrame option = prepared(QStyleOptionFrame(), &field);
        style.drawPrimitive(QStyle::PE_PanelLineEdit, &option, &painter, &field);
    } else if (part == u"list") {
        const QStyleOptionFrame option = prepared(QStyleOptionFrame(), &list);
        style.drawControl(QStyle::CE_ShapedFrame, &option, &painter, &list);
    } else if (part == u"button") {
        const QStyleOptionButton option = prepared(QStyleOptionButton(), &button);
        style.drawControl(QStyle::CE_PushButtonBevel, &option, &painter, &button);
    } else {
        const QStyleOptionButton option = prepared(QStyleOptionButton(), &box);
        style.drawPrimitive(QStyle::PE_IndicatorCheckBox, &option, &painter, &box);
    }
    painter.end();

    // For the 40 by 20 image the pixels read are (20, 0), (20, 1) and (20, 10); for the 14 by 14
    // box they are (7, 0), (7, 1) and (7, 7).
    const int middle = image.width() / 2;
    QCOMPARE(image.pixelColor(middle, 0), edge);
    QCOMPARE(image.pixelColor(middle, 1), within);
    QCOMPARE(image.pixelColor(middle, image.height() / 2), centre);
}

// The skin format's documentation lists every key with its type and its
// default: a value, another key's value ("FORM TextColor"), or what no skin
// can give ("(the system's)"). Each row of that table is checked against
// what a skin gives.
void SkinTest::everyDocumentedKeyTakesItsDocumentedDefault_data()
{
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("fallback");
    QFile file(QStringLiteral(KESTRIVAL_SOURCE_DIR "/docs/skins.md"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    // The heading must stand in the document exactly like this; renaming a column there fails the
    // test here.
    const qsizetype table = text.indexOf(QStringLiteral("| Section | Key | Type | Default | Meaning |"));
    QVERIFY(table >= 0);
    const QStringList lines = text.mid(table).split(QLatin1Char('\n'));
    // Starts at 2 to pass over the heading and the rule below it, and stops at the first line that
    // is not part of the table.
    for (qsizetype i = 2; i < lines.size() && lines[i].startsWith(QLatin1Char('|')); ++i) {
        // A line starts with the bar, so cell 0 is empty and the section is cell 1. A bar inside
        // the last column only adds cells after the four that are used.
        const QStringList cells = lines[i].split(QLatin1Char('|'));
        QVERIFY(cells.size() >= 6);
        const QString section = cells[1].trimmed(), key = cells[2].trimmed();
        QTest::addRow("%s %s", qPrintable(section), qPrintable(key))
            << section << key << cells[3].trimmed() << cells[4].trimmed();
    }
}

void SkinTest::everyDocumentedKeyTakesItsDocumentedDefault()
{
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, type);
    QFETCH(QString, fallback);
    // A value of each type that is no key's default.
    const QHash<QString, QString> otherValue{{QStringLiteral("colour"), QStringLiteral("#123456")},
                                             {QStringLiteral("pixels"), QStringLiteral("7")},
                                             {QStringLiteral("size"), QStringLiteral("31")},
                                             {QStringLiteral("boolean"), QStringLiteral("true")},
                                             {QStringLiteral("family"), QStringLiteral("Kestrival Test")}};
    // A type that is new in the document needs a value in the table above before its keys can be
    // checked.
    QVERIFY2(otherValue.contains(type), qPrintable(type));
    const QString other = otherValue[type];
    const kestrival::skin::SkinLook standard = kestrival::skin::skinLook({});

    // The key is read, and sets a part of the look that no later key
    // overwrites.
    QVERIFY(lookOf(setting(section, key, other)) != standard);

    // Such a default can't be written in an options file, so only the check that the key is read
    // applies to it.
    if (fallback.startsWith(QLatin1Char('(')))
        return;
    // One word is a value and two are a section and key, so a default value with a space in it
    // would be taken for a reference.
    const QStringList otherKey = fallback.split(QLatin1Char(' '));
    if (otherKey.size() == 1) {
        // Writing out the documented default must change nothing against a skin that sets no key.
        QVERIFY(lookOf(setting(section, key, fallback)) == standard);
    } else {
        // The other key set alone gives this one its value too.
        QCOMPARE(otherKey.size(), 2);
        // For the default "FORM TextColor" this sets only that key, to #123456. The look must
        // change, and giving the tested key #123456 as well must then change nothing more, which
        // shows that it had followed the other key already.
        const std::string alone = setting(otherKey[0], otherKey[1], other);
        QVERIFY(lookOf(alone) != standard);
        QVERIFY(lookOf(alone) == lookOf(alone + setting(section, key, other)));
    }
}

// A main of its own, since the tests need the toolkit's Application, initialized, before the first
// widget is made. The test object is declared after it and so is destroyed before it.
int main(int argc, char* argv[])
{
    Application application(argc, argv);
    application.initialize();
    SkinTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_skin.moc"
