// SPDX-License-Identifier: MIT
#pragma once

#include "skin/skin_options.h"

#include <QFont>
#include <QObject>
#include <QString>
#include <QStringList>

#include <optional>

namespace kestrival::skin {

// The skin manager: gives the program's windows and dialog boxes the look of
// a named skin found in a fixed folder. The program has one, on its window.
class TsSkinManager : public QObject
{
    Q_OBJECT

public:
    explicit TsSkinManager(QObject* parent);

    struct MenuSettings
    {
        QString IcoLineSkin;
        QFont ExtraLineFont;
    };
    // Lists of control classes of other libraries to skin as well. The window
    // has none of them.
    struct ThirdPartyLists
    {
        QStringList ThirdButtons;
        QStringList ThirdEdits, ThirdBitBtns, ThirdCheckBoxes, ThirdGroupBoxes, ThirdListViews, ThirdPanels, ThirdGrids,
            ThirdTreeViews, ThirdComboBoxes, ThirdWWEdits, ThirdVirtualTrees, ThirdGridEh, ThirdPageControl,
            ThirdTabControl, ThirdToolBar, ThirdStatusBar, ThirdSpeedButton;
    };

    QString SkinDirectory() const { return m_skinDirectory; }
    void setSkinDirectory(const QString& folder) { m_skinDirectory = folder; }

    // Receiving a name makes the manager look for the skin in SkinDirectory:
    // first the packed file "<name>.asz", then the folder "<name>" holding
    // "Options.dat". With neither, the manager switches itself off. A skin
    // that cannot be read is shown in an "Error" box; the manager then
    // forgets the name and stays without a skin.
    QString SkinName() const { return m_skinName; }
    void setSkinName(const QString& name);

    bool Active() const { return m_active; }
    void setActive(bool active) { m_active = active; }

    // The window's settings of these are kept as it gives them; they have no
    // effect in this toolkit: the skin's version is for information only,
    // the program carries no skin inside itself, and it has no menus and no
    // controls of other libraries.
    QString SkinInfo;
    QStringList InternalSkins;
    MenuSettings MenuSupport;
    ThirdPartyLists ThirdParty;

    // Called once every component of the window exists: an active manager
    // with a skin applies it to the whole application, so that windows and
    // dialog boxes made later take it too.
    void loaded();

    // Whether a skin was read and waits for, or has had, loaded().
    bool hasSkin() const { return m_active && !m_skinName.isEmpty() && m_look.has_value(); }

private:
    std::optional<SkinLook> m_look;
    QString m_skinDirectory;
    QString m_skinName;
    bool m_active = true;
};

} // namespace kestrival::skin
