#include "tools/ucc/PackageFile.h"

#include "platform/File.h"
#include "platform/FileSystem.h"
#include "platform/IoFailure.h"
#include "tools/ucc/Text.h"

namespace tavrin::ucc {

namespace {

void addLine(std::string& text, const std::string& line) {
    text += line;
    text += "\r\n";
}

} // namespace

std::string packageText(const CompiledPackage& package) {
    std::string text;
    addLine(text, "Package " + package.name +
                      ", written by the stand-in for ucc.exe; the game cannot load it.");
    for (const CompiledClass& compiled : package.classes)
        addLine(text, "Class: " + compiled.name + " expands " + compiled.parent + " (" +
                          compiled.fileName + ")");
    for (const ImportedTexture& texture : package.textures)
        addLine(text, "Texture: " + texture.name + " from " + texture.file + ", " +
                          std::to_string(texture.width) + "x" + std::to_string(texture.height));
    for (const ImportedSound& sound : package.sounds)
        addLine(text, "Sound: " + sound.name + " from " + sound.file + ", " +
                          (sound.seconds ? formatSeconds(*sound.seconds) : "length unknown"));
    return text;
}

bool savePackage(const CompiledPackage& package, const std::string& folder) {
    const std::string finalName =
        folder.empty() ? package.name + ".u" : platform::joinPath(folder, package.name + ".u");
    const std::string partialName = finalName + ".part";
    try {
        platform::OutputFile file(partialName);
        file.write(packageText(package));
        file.close();
    } catch (const platform::IoFailure&) {
        platform::deleteFile(partialName);
        throw;
    }
    if (platform::renameFile(partialName, finalName))
        return true;
    platform::deleteFile(partialName);
    return false;
}

} // namespace tavrin::ucc
