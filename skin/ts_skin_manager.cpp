// SPDX-License-Identifier: MIT
#include "skin/ts_skin_manager.h"

#include "skin/skin_style.h"
#include "skin_format/skin_options.h"
#include "skin_format/zip_functions.h"
#include "toolkit/application.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLibrary>

namespace kestrival::skin {

namespace {

// Reads a whole file of at most maxBytes.
std::string readFile(const QString& path, std::size_t maxBytes)
{
    const std::string name = QDir::toNativeSeparators(path).toStdString();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw SkinError(name + ": cannot be opened (" + file.errorString().toStdString() + ")");
    const QByteArray bytes = file.read(static_cast<qint64>(maxBytes) + 1);
    if (file.error() != QFileDevice::NoError)
        throw SkinError(name + ": cannot be read (" + file.errorString().toStdString() + ")");
    if (static_cast<std::size_t>(bytes.size()) > maxBytes)
        throw tooLarge(name + ":", maxBytes);
    return bytes.toStdString();
}

// libzip, loaded the first time a packed skin is read and kept loaded.
const ZipFunctions& loadedZipFunctions()
{
#if defined(_WIN32) && defined(__MINGW32__)
    static QLibrary library(QStringLiteral("libzip")); // beside the executable
#elif defined(_WIN32)
    static QLibrary library(QStringLiteral("zip"));
#else
    static QLibrary library(QStringLiteral("zip"), KESTRIVAL_LIBZIP_SOVERSION);
#endif
    static const ZipFunctions functions = [] {
        ZipFunctions resolved;
        if (!library.load())
            return resolved;
#define KESTRIVAL_ZIP_RESOLVE(name) resolved.name = reinterpret_cast<decltype(resolved.name)>(library.resolve(#name));
        KESTRIVAL_ZIP_FUNCTIONS(KESTRIVAL_ZIP_RESOLVE)
#undef KESTRIVAL_ZIP_RESOLVE
        return resolved;
    }();
    bool complete = true;
#define KESTRIVAL_ZIP_PRESENT(name) complete = complete && functions.name != nullptr;
    KESTRIVAL_ZIP_FUNCTIONS(KESTRIVAL_ZIP_PRESENT)
#undef KESTRIVAL_ZIP_PRESENT
    if (!complete)
        throw SkinError("packed skins need libzip, which cannot be loaded (" + library.errorString().toStdString()
                        + ")");
    return functions;
}

void showSkinError(const SkinError& error)
{
    toolkit::ErrorBox box;
    box.caption = QStringLiteral("Error");
    box.text = QString::fromUtf8(error.what());
    if (auto* application = qobject_cast<toolkit::Application*>(QCoreApplication::instance()))
        application->errorPresenter()(box, nullptr);
    else
        toolkit::showMessageBox(box, nullptr);
}

} // namespace

TsSkinManager::TsSkinManager(QObject* parent)
    : QObject(parent)
{ }

void TsSkinManager::setSkinName(const QString& name)
{
    m_skinName = name;
    m_look.reset();
    if (name.isEmpty())
        return;
    // A name is a file name in the skin folder, never a path.
    const bool plainName
        = !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\')) && name != u"." && name != u"..";
    const QDir folder(m_skinDirectory);
    const QString packed = folder.filePath(name + QStringLiteral(".asz"));
    const QString options = folder.filePath(name + QStringLiteral("/Options.dat"));
    try {
        if (plainName && QFileInfo(packed).isFile()) {
            const std::string fileName = QDir::toNativeSeparators(packed).toStdString();
            m_look = skinLook(
                parseOptions(optionsFromArchive(readFile(packed, kMaxArchiveBytes), fileName, loadedZipFunctions()),
                             fileName + ": Options.dat"));
        } else if (plainName && QFileInfo(options).isFile()) {
            m_look = skinLook(
                parseOptions(readFile(options, kMaxOptionsBytes), QDir::toNativeSeparators(options).toStdString()));
        } else {
            // No skin to be found: the program carries none of its own, so
            // the window goes without one, without a word.
        }
    } catch (const SkinError& error) {
        showSkinError(error);
        m_skinName.clear();
        m_look.reset();
    }
}

// The application takes the style and deletes it with the next one, which
// the analyser cannot see.
// NOLINTBEGIN(clang-analyzer-cplusplus.NewDeleteLeaks)
void TsSkinManager::loaded()
{
    if (m_look)
        QApplication::setStyle(new SkinStyle(*m_look));
}
// NOLINTEND(clang-analyzer-cplusplus.NewDeleteLeaks)

} // namespace kestrival::skin
