#include "package/TextureSize.h"

#include "media/LogoTexture.h"
#include "media/PcxWriter.h"
#include "platform/File.h"
#include "platform/FileSystem.h"
#include "platform/IoFailure.h"
#include "platform/NewFile.h"

#include <optional>
#include <span>

namespace tavrin::package {

void fitLogoToSize(const game::PackagePaths& package, int size, platform::Cursor& cursor,
                   WrittenFiles& written, PackageJournal* journal) {
    const auto ours = written.find(logoPlace());
    if (ours == written.end() || !cursor.enter(package.textures()))
        return;
    const std::string path = platform::resolvePath(cursor.path(game::kLogo));
    if (platform::isLinkOrSpecial(path) || !platform::fileExists(path))
        return;
    const std::string copied = platform::readWholeFile(path);
    if (common::fingerprintOf(copied) != ours->second)
        return;
    const std::optional<media::IndexedPicture> logo =
        media::decodeGameLogo(std::span<const unsigned char>(
            reinterpret_cast<const unsigned char*>(copied.data()), copied.size()));
    const int edge = media::drawnEdge(size);
    if (!logo || (logo->width == edge && logo->height == edge))
        return;
    const std::string texture = media::encodePcx(media::logoTextureAt(*logo, edge));
    // The copy is ours: it gives way to the texture, written whole under a
    // temporary name first, so that a run killed on the way leaves the copy,
    // nothing, or the texture, each of which the journal speaks for. A
    // texture that cannot be written leaves nothing: the failure is told.
    const common::Fingerprint print = common::fingerprintOf(texture);
    try {
        if (journal)
            journal->announce(logoPlace(), print);
        platform::deleteFile(path);
        platform::writeNewFile(path, texture);
    } catch (const platform::IoFailure&) {
        if (!platform::isLinkOrSpecial(path))
            platform::deleteFile(path);
        written.erase(logoPlace());
        throw;
    }
    written[logoPlace()] = print;
}

} // namespace tavrin::package
