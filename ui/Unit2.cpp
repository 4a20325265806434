// SPDX-License-Identifier: MIT
#include "ui/Unit2.h"

#include "calc/bonus_controls.h"
#include "calc/calculation_run.h"
#include "numbers/decimal_separator.h"
#include "skin/skinned_controls.h"
#include "skin/ts_skin_manager.h"
#include "toolkit/application.h"
#include "toolkit/fonts.h"

#include "kestrival_skin_dir.h"

#include <QApplication>
#include <QDir>
#include <QScreen>

#include <algorithm>
#include <cmath>
#include <string_view>
#include <type_traits>

namespace kestrival::ui {

TForm2* Form2 = nullptr;

QString skinFolder()
{
    QString folder = QStringLiteral(KESTRIVAL_SKIN_DIR);
    if (QDir::isAbsolutePath(folder))
        return folder;
    return QDir::cleanPath(QDir(QCoreApplication::applicationDirPath()).absoluteFilePath(folder));
}

namespace {

// The layout is designed for 96 dpi, where the window font's text is as
// high as its design says (13 pixels); positions and sizes below are pixels
// of that design.
int designTextHeight() { return toolkit::windowFontDesign().textHeight; }
constexpr QSize kDesignClientSize(616, 358);

QFont tahoma(int pixelSize)
{
    QFont font(QStringLiteral("Tahoma"));
    font.setPixelSize(pixelSize);
    return font;
}

// The headings' font, Tahoma 10 points bold: 13 pixels at design, and
// pixelSize logical pixels on a screen of the given device pixel ratio.
// Where the font carries a bitmap strike for its size in device pixels, as
// Tahoma Bold does for 13, its bold shapes come from those bitmaps, with
// stems two pixels wide; Qt draws them only for text it does not smooth. At
// other sizes, or in another font, the outlines are drawn, smoothed, and
// the label widens their stems where they are light.
constexpr int kDesignHeadingPixels = 13;

QFont headingFont(int pixelSize = kDesignHeadingPixels, qreal devicePixelRatio = 1.0)
{
    QFont font = tahoma(pixelSize);
    font.setBold(true);
    return toolkit::withBitmapStrike(font, devicePixelRatio);
}

template<typename Control>
Control* place(QWidget* form, std::string_view name, int left, int top, int width, int height)
{
    auto* control = new Control(form);
    control->setObjectName(QString::fromLatin1(name.data(), qsizetype(name.size())));
    control->setGeometry(left, top, width, height);
    return control;
}

skin::TsLabel* label(QWidget* form, std::string_view name, int left, int top, const QString& caption, const QFont& font)
{
    auto* control = place<skin::TsLabel>(form, name, left, top, 0, 0);
    control->setFont(font);
    QPalette palette = control->palette();
    palette.setColor(QPalette::WindowText, QColor(0x12, 0x12, 0x12));
    control->setPalette(palette);
    control->setText(caption);
    control->autoSize();
    return control;
}

// Edits and lists: white, black text, Tahoma 8 points.
template<typename Control>
Control* field(QWidget* form, std::string_view name, QRect rect, const QString& text, const QString& accessibleName)
{
    auto* control = place<Control>(form, name, rect.x(), rect.y(), rect.width(), rect.height());
    control->setFont(tahoma(11));
    QPalette palette = control->palette();
    palette.setColor(QPalette::Base, Qt::white);
    palette.setColor(QPalette::Text, Qt::black);
    control->setPalette(palette);
    if constexpr (std::is_same_v<Control, skin::TsMemo>) {
        // Windows spaces a list's lines by the font's text height.
        control->setLineSpacing(designTextHeight());
        control->setPlainText(text);
        control->setVisible(false);
    } else {
        control->setWholeText(text);
    }
    control->setAccessibleName(accessibleName);
    return control;
}

QString fromUtf16(std::u16string_view text) { return QString::fromUtf16(text.data(), qsizetype(text.size())); }

skin::TsCheckBox* checkBox(QWidget* form, std::string_view name, QRect rect, const QString& caption)
{
    auto* control = place<skin::TsCheckBox>(form, name, rect.x(), rect.y(), rect.width(), rect.height());
    control->setText(caption);
    control->autoSize();
    return control;
}

// The layout rule works in device pixels: a design length becomes a whole
// number of device pixels, given back to Qt in its logical ones. Qt's fonts
// come in whole logical pixels, so a font gets the nearest of those.
struct Scale
{
    double ratio;
    qreal devicePixelRatio;

    int operator()(int design) const
    {
        return static_cast<int>(std::lround(double(std::lround(design * ratio)) / devicePixelRatio));
    }
};

// A font that a control sets for itself, at its scaled size.
QFont scaledFont(QFont font, const Scale& scale)
{
    const int pixelSize = std::max(scale(font.pixelSize()), 1);
    if (font.bold())
        return headingFont(pixelSize, scale.devicePixelRatio);
    font.setPixelSize(pixelSize);
    return font;
}

// Scales a rectangle by its right and bottom edges, as the layout rule says.
QRect scaled(const QRect& rect, const Scale& scale)
{
    const int left = scale(rect.left());
    const int top = scale(rect.top());
    return QRect(left, top, scale(rect.left() + rect.width()) - left, scale(rect.top() + rect.height()) - top);
}

} // namespace

TForm2::TForm2(QWidget* parent, const QString& skinDirectory)
    : toolkit::TForm(parent)
{
    setObjectName(QStringLiteral("Form2"));
    setWindowTitle(QStringLiteral("Kestrival v 2.1"));
    setFont(tahoma(11));
    resize(kDesignClientSize);

    const QString now = QStringLiteral("Очей ранга (сейчас)");
    const QString promotion = QStringLiteral("Очей ранга, до повышения");
    const QString percent = QStringLiteral("%");

    // The controls in creation order, which is also their stacking order and
    // their tab order. The labels come first and so lie beneath the rest.
    sLabel1 = label(this, "sLabel1", 224, 26, now, headingFont());
    sLabel2 = label(this, "sLabel2", 224, 82, promotion, headingFont());
    sLabel3 = label(this, "sLabel3", 351, 260, percent, tahoma(11));
    sLabel4 = label(this, "sLabel4", 351, 156, percent, tahoma(11));
    sLabel5 = label(this, "sLabel5", 354, 242, percent, tahoma(11));
    sLabel6 = label(this, "sLabel6", 245, 265, percent, tahoma(11)); // beneath sCheckBox5
    sLabel7 = label(this, "sLabel7", 351, 178, percent, tahoma(11));
    sMemo2 = field<skin::TsMemo>(this, "sMemo2", {432, 0, 185, 361}, QStringLiteral("Тут будет кол-во мобов..."),
                                 QStringLiteral("Кол-во мобов"));
    sEdit1 = field<skin::TsEdit>(this, "sEdit1", {224, 40, 121, 21}, QString(), now);
    sMemo1 = field<skin::TsMemo>(this, "sMemo1", {0, 5, 168, 345}, QStringLiteral("Тут будет кол-во кораблей..."),
                                 QStringLiteral("Кол-во кораблей"));
    sEdit2 = field<skin::TsEdit>(this, "sEdit2", {224, 96, 121, 21}, QString(), promotion);
    sButton1 = place<skin::TsButton>(this, "sButton1", 248, 123, 75, 25);
    sButton1->setText(QStringLiteral("Рассчитать"));
    sStatusBar1 = place<skin::TsStatusBar>(this, "sStatusBar1", 0, 339, 616, 19);
    sStatusBar1->setFont(QApplication::font(sStatusBar1));
    sStatusBar1->setAccessibleName(QStringLiteral("Строка состояния"));
    sStatusBar1->addPanel(50, QStringLiteral("Автор: команда Kestrival · Сообщество пилотов: kestrival.example.org"));
    sMemo3 = field<skin::TsMemo>(this, "sMemo3", {174, 279, 252, 60}, QStringLiteral("Тут будет кол-во портов..."),
                                 QStringLiteral("Кол-во порталов"));
    sCheckBox1 = tick(calc::Tick::BoosterExperience, {223, 156, 90, 20});
    sEdit3 = percentage(calc::Percentage::DossierExperience, {323, 258, 25, 21});
    sCheckBox2 = tick(calc::Tick::BoosterHonour, {223, 177, 93, 20});
    sEdit4 = percentage(calc::Percentage::BoosterExperience, {323, 154, 25, 21});
    sCheckBox3 = tick(calc::Tick::DesignHonour, {223, 197, 139, 20});
    sCheckBox4 = tick(calc::Tick::DesignExperience, {223, 216, 136, 20});
    sCheckBox5 = tick(calc::Tick::DossierExperience, {223, 259, 98, 20});
    sEdit5 = percentage(calc::Percentage::BoosterHonour, {323, 176, 25, 21});
    sEdit6 = percentage(calc::Percentage::DossierHonour, {323, 236, 25, 21});
    sCheckBox6 = tick(calc::Tick::DossierHonour, {223, 237, 100, 20});
    sLabel1->setBuddy(sEdit1);
    sLabel2->setBuddy(sEdit2);

    // The skin manager comes last; it takes the folder before the name, and
    // the name makes it look for the skin.
    sSkinManager1 = new skin::TsSkinManager(this);
    sSkinManager1->setObjectName(QStringLiteral("sSkinManager1"));
    // The window's designer sets these too, and they change nothing here:
    // the skin's version "7.2" is for information only; the menus' icon line
    // "ICOLINE" and extra line font (Tahoma, 11 pixels) have no menu to
    // show in; and "TButton", the one class of another library to skin as a
    // button, has no control on this window.
    sSkinManager1->setSkinDirectory(skinDirectory);
    sSkinManager1->setSkinName(QStringLiteral("Elegant"));

    // The window font's text height on this screen, in its device pixels:
    // Qt's own scaling by the device pixel ratio stands for the screen's
    // pixels per inch against 96, and the window font keeps its logical
    // size. The rest scales by that height.
    const qreal devicePixelRatio = screen()->devicePixelRatio();
    QFont screenFont = font();
    screenFont.setPixelSize(static_cast<int>(std::lround(screenFont.pixelSize() * devicePixelRatio)));
    const int height = toolkit::textHeight(screenFont);
    if (height != designTextHeight())
        scaleForTextHeight(height, devicePixelRatio);

    sSkinManager1->loaded();

    connect(sButton1, &QPushButton::clicked, this,
            [this] { toolkit::runHandler([this] { sButton1Click(sButton1); }); });
}

skin::TsCheckBox* TForm2::tick(calc::Tick which, QRect rect)
{
    const calc::BonusControl& row = calc::bonusControl(which);
    skin::TsCheckBox* box = checkBox(this, row.control, rect, fromUtf16(row.caption));
    m_ticks[std::size_t(which)] = box;
    return box;
}

skin::TsEdit* TForm2::percentage(calc::Percentage which, QRect rect)
{
    const calc::BonusControl& row = calc::bonusControl(which);
    auto* edit = field<skin::TsEdit>(this, row.control, rect, QStringLiteral("0"), fromUtf16(row.caption));
    m_percentages[std::size_t(which)] = edit;
    return edit;
}

void TForm2::scaleForTextHeight(int textHeight, qreal devicePixelRatio)
{
    const Scale scale{double(textHeight) / designTextHeight(), devicePixelRatio};
    for (QWidget* control : findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        control->setGeometry(scaled(control->geometry(), scale));
        if (control != sStatusBar1 && control->testAttribute(Qt::WA_SetFont) && control->font().pixelSize() > 0)
            control->setFont(scaledFont(control->font(), scale));
        // Labels size themselves to their text, in its new font.
        if (auto* label = qobject_cast<skin::TsLabel*>(control))
            label->autoSize();
        if (auto* memo = qobject_cast<skin::TsMemo*>(control))
            memo->setLineSpacing(scale(memo->lineSpacing()));
    }
    resize(scaled(QRect(QPoint(0, 0), kDesignClientSize), scale).size());
}

void TForm2::sButton1Click(QObject* /*Sender*/)
{
    calc::CalculationInput input;
    input.now = sEdit1->wholeText().toStdU16String();
    input.promotion = sEdit2->wholeText().toStdU16String();

    sMemo1->setVisible(true);
    sMemo2->setVisible(true);
    sMemo3->setVisible(true);
    sMemo3->clear();
    sMemo2->clear();
    sMemo1->clear();

    for (std::size_t i = 0; i < m_ticks.size(); ++i)
        input.bonus.ticks[i] = m_ticks[i]->isChecked();
    for (std::size_t i = 0; i < m_percentages.size(); ++i)
        input.bonus.percentages[i] = m_percentages[i]->wholeText().toStdU16String();
    input.decimalSeparator = numbers::currentDecimalSeparator();

    const calc::CalculationResult result = calc::calculate(input);
    const auto lines = [&result](calc::ResultList list) { return fromUtf16(result.text(list)); };
    sMemo1->appendLines(lines(calc::ResultList::Ships));
    sMemo2->appendLines(lines(calc::ResultList::Mobs));
    sMemo3->appendLines(lines(calc::ResultList::Portals));
}

} // namespace kestrival::ui
