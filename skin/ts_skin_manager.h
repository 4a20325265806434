// SPDX-License-Identifier: MIT
#pragma once

#include "skin_format/skin_options.h"

#include <QObject>
#include <QString>

#include <optional>

namespace kestrival::skin {

// The skin manager: gives the program's windows and dialog boxes the look of
// a named skin found in a fixed folder. The program has one, on its window.
class TsSkinManager : public QObject
{
    Q_OBJECT

public:
    explicit TsSkinManager(QObject* parent);

    // The folder the skins are in.
    void setSkinDirectory(const QString& folder) { m_skinDirectory = folder; }

    // Receiving a name makes the manager look for the skin in that folder:
    // first the packed file "<name>.asz", then the folder "<name>" holding
    // "Options.dat". With neither, the manager switches itself off. A skin
    // that cannot be read is shown in an "Error" box; the manager then
    // forgets the name and stays without a skin.
    QString SkinName() const { return m_skinName; }
    void setSkinName(const QString& name);

    // Called once every component of the window exists: an active manager
    // with a skin applies it to the whole application, so that windows and
    // dialog boxes made later take it too.
    void loaded();

    // Whether a skin was read and waits for, or has had, loaded().
    bool hasSkin() const { return m_look.has_value(); }

private:
    std::optional<SkinLook> m_look;
    QString m_skinDirectory;
    QString m_skinName;
};

} // namespace kestrival::skin
