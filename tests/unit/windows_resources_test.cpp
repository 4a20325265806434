// SPDX-License-Identifier: MIT
// The Windows build files, checked on every platform.
#include "kestrival_test_paths.h"

#include <QFile>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

QByteArray readFile(const QString& path)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    return file.readAll();
}

QByteArray readSource(const char* path)
{
    return readFile(QStringLiteral(KESTRIVAL_SOURCE_DIR "/") + QLatin1String(path));
}

// Every element of the manifest by local name, with its attributes.
std::multimap<std::string, std::map<std::string, std::string>> elementsOf(const QByteArray& xml)
{
    std::multimap<std::string, std::map<std::string, std::string>> elements;
    QXmlStreamReader reader(xml);
    while (!reader.atEnd()) {
        if (reader.readNext() != QXmlStreamReader::StartElement)
            continue;
        std::map<std::string, std::string> attributes;
        for (const QXmlStreamAttribute& attribute : reader.attributes())
            attributes[attribute.name().toString().toStdString()] = attribute.value().toString().toStdString();
        elements.emplace(reader.name().toString().toStdString(), attributes);
    }
    EXPECT_FALSE(reader.hasError()) << reader.errorString().toStdString();
    return elements;
}

} // namespace

TEST(WindowsManifest, AsksForCommonControlsSixAndTheUsersOwnRights)
{
    const auto elements = elementsOf(readFile(QStringLiteral(KESTRIVAL_MANIFEST)));
    bool commonControls = false;
    const auto identities = elements.equal_range("assemblyIdentity");
    for (auto it = identities.first; it != identities.second; ++it) {
        if (it->second.at("name") == "Microsoft.Windows.Common-Controls") {
            commonControls = true;
            EXPECT_EQ(it->second.at("version"), "6.0.0.0");
            EXPECT_EQ(it->second.at("processorArchitecture"), "*");
            EXPECT_EQ(it->second.at("type"), "win32");
        }
    }
    EXPECT_TRUE(commonControls);
    const auto own = elements.find("assemblyIdentity")->second;
    EXPECT_EQ(own.at("version"), KESTRIVAL_VERSION ".0");
    ASSERT_EQ(elements.count("requestedExecutionLevel"), 1u);
    const auto& level = elements.find("requestedExecutionLevel")->second;
    EXPECT_EQ(level.at("level"), "asInvoker");
    EXPECT_EQ(level.at("uiAccess"), "false");
    // Qt declares the DPI awareness itself and warns when a manifest did.
    EXPECT_EQ(elements.count("dpiAware"), 0u);
    EXPECT_EQ(elements.count("dpiAwareness"), 0u);
}

TEST(WindowsResources, CarryTheIconAsMainiconAndTheManifest)
{
    const QByteArray rc = readSource("app/Project1.rc");
    EXPECT_TRUE(rc.contains("MAINICON ICON \"../data/icons/kestrival.ico\"")) << rc.toStdString();
    EXPECT_TRUE(rc.contains("1 24 \"Project1.manifest\""));

    // One 16x16 image of 8 bits per pixel: the directory entry and the bitmap
    // header agree, and the palette has all 256 entries.
    const QByteArray ico = readSource("data/icons/kestrival.ico");
    ASSERT_GE(ico.size(), 22 + 40 + 1024 + 256 + 64);
    const auto byte = [&ico](int i) { return static_cast<unsigned char>(ico[i]); };
    EXPECT_EQ(byte(2) | byte(3) << 8, 1); // an icon
    EXPECT_EQ(byte(4) | byte(5) << 8, 1); // one image
    EXPECT_EQ(byte(6), 16); // width
    EXPECT_EQ(byte(7), 16); // height
    EXPECT_EQ(byte(12) | byte(13) << 8, 8); // bits per pixel
    EXPECT_EQ(byte(22 + 14) | byte(22 + 15) << 8, 8);
    EXPECT_EQ(byte(22 + 32) | byte(22 + 33) << 8, 256); // colours used
}
