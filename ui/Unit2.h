// SPDX-License-Identifier: MIT
#pragma once

#include "calc/bonus_step.h"
#include "toolkit/form.h"

#include <array>
#include <tuple>

namespace kestrival::skin {
class TsButton;
class TsCheckBox;
class TsEdit;
class TsLabel;
class TsMemo;
class TsSkinManager;
class TsStatusBar;
} // namespace kestrival::skin

namespace kestrival::ui {

// The program's fixed skin folder, an absolute path: the folder it was built
// with, or, where that is relative (as on Windows, "skins"), that folder
// beside the executable.
QString skinFolder();

// The main window: two rank fields, the calculate button, six bonus boxes
// with four percentage fields, three result lists (hidden until the first
// calculation) and a status bar with the credit line.
class TForm2 : public toolkit::TForm
{
    Q_OBJECT

public:
    // skinDirectory is where the skin manager looks for its skin; the
    // program's is fixed when it is built (skinFolder()).
    explicit TForm2(QWidget* parent = nullptr, const QString& skinDirectory = skinFolder());

    skin::TsMemo* sMemo2;
    skin::TsEdit* sEdit1;
    skin::TsMemo* sMemo1;
    skin::TsLabel* sLabel1;
    skin::TsEdit* sEdit2;
    skin::TsLabel* sLabel2;
    skin::TsButton* sButton1;
    skin::TsStatusBar* sStatusBar1;
    skin::TsMemo* sMemo3;
    skin::TsSkinManager* sSkinManager1;
    skin::TsCheckBox* sCheckBox1;
    skin::TsEdit* sEdit3;
    skin::TsLabel* sLabel3;
    skin::TsCheckBox* sCheckBox2;
    skin::TsEdit* sEdit4;
    skin::TsLabel* sLabel4;
    skin::TsCheckBox* sCheckBox3;
    skin::TsCheckBox* sCheckBox4;
    skin::TsCheckBox* sCheckBox5;
    skin::TsEdit* sEdit5;
    skin::TsLabel* sLabel5;
    skin::TsEdit* sEdit6;
    skin::TsLabel* sLabel6;
    skin::TsCheckBox* sCheckBox6;
    skin::TsLabel* sLabel7;

    // The calculation: fills the three lists with one count per target, or
    // throws the conversion error of the first text that is not a number,
    // leaving the lists visible and empty.
    void sButton1Click(QObject* Sender);

    // The layout rule for a window font whose text is not 13 pixels high on
    // its screen: every control's position and size (by its right and bottom
    // edges), the client area and the fonts the controls set themselves scale
    // by textHeight / 13, and so does the lists' line spacing (13 pixels at
    // design). textHeight is in device pixels; each scaled length
    // is rounded to whole device pixels and set in Qt's logical ones. The
    // window's own font, which the check boxes and the button use, keeps its
    // size. The window applies the rule itself when it is created.
    void scaleForTextHeight(int textHeight, qreal devicePixelRatio = 1.0);

private:
    // A bonus box and a percentage field, named and captioned by their row
    // of the bonus table.
    skin::TsCheckBox* tick(calc::Tick which, QRect rect);
    skin::TsEdit* percentage(calc::Percentage which, QRect rect);

    // The bonus controls by the input they hold.
    std::array<skin::TsCheckBox*, std::tuple_size_v<decltype(calc::BonusInputs::ticks)>> m_ticks{};
    std::array<skin::TsEdit*, std::tuple_size_v<decltype(calc::BonusInputs::percentages)>> m_percentages{};
};

// The program's one window, created by the application object.
extern TForm2* Form2;

} // namespace kestrival::ui
