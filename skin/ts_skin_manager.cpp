// SPDX-License-Identifier: MIT
#include "skin/ts_skin_manager.h"

namespace kestrival::skin {

TsSkinManager::TsSkinManager(QObject* parent)
    : QObject(parent)
{
}

void TsSkinManager::setSkinName(const QString& name)
{
    m_skinName = name;
}

void TsSkinManager::loaded()
{
}

} // namespace kestrival::skin
