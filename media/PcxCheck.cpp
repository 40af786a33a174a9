#include "media/PcxCheck.h"

#include "media/ByteFields.h"
#include "platform/File.h"

#include <array>

namespace tavrin::media {

namespace {

using Header = std::span<const unsigned char, kPcxHeaderSize>;

// The ZSoft header fields the logo depends on. The rest (encoding, the
// origin, resolution, the 16-colour palette...) does not decide anything:
// the image is assumed to start at 0, 0.
struct PcxFields {
    unsigned manufacturer;
    unsigned version;
    unsigned bitsPerPixel;
    unsigned planes;
    unsigned xmax;
    unsigned ymax;
};

PcxFields readFields(Header header) {
    return {.manufacturer = detail::byteAt<0>(header),
            .version = detail::byteAt<1>(header),
            .bitsPerPixel = detail::byteAt<3>(header),
            .planes = detail::byteAt<65>(header),
            .xmax = detail::uint16At<8>(header),
            .ymax = detail::uint16At<10>(header)};
}

// The first failing rule names the problem. Only the forms known to be wrong
// for the logo are refused; anything else, 4-bit packed pixels included, is
// let through.
const char* formatProblem(const PcxFields& pcx) {
    if (pcx.manufacturer != 10)
        return "Error: el archivo indicado no es un PCX válido!";
    if (pcx.version != 5)
        return "Error: versión incorrecta de PCX!";
    if (pcx.bitsPerPixel == 8 && pcx.planes == 3)
        return "Error: imágenes de 24 bits no son válidas!";
    if (pcx.bitsPerPixel == 1 && pcx.planes == 4)
        return "Error: imágenes de 16 colores no son válidas!";
    if (pcx.bitsPerPixel == 1 && pcx.planes == 1)
        return "Error: imágenes de 2 colores no son válidas!";
    return nullptr;
}

const char* sizeProblem(const PcxFields& pcx) {
    if (pcx.xmax != pcx.ymax)
        return "Error: tamaño incorrecto, la imagen debe ser cuadrada.";
    // Computed in unsigned int, so Xmax = 65535 gives 65536 and is refused
    // rather than wrapping round.
    const unsigned edge = pcx.xmax + 1;
    if (edge != 64 && edge != 128 && edge != 256)
        return "Error: la imagen no tiene un tamaño válido, ha de ser 64, 128 o 256";
    return nullptr;
}

} // namespace

std::vector<std::string> checkPcxHeader(Header header) {
    const PcxFields pcx = readFields(header);
    std::vector<std::string> messages;
    // The size is judged even when the format already failed, so the user
    // learns everything that is wrong with the picture in one go.
    if (const char* problem = formatProblem(pcx))
        messages.emplace_back(problem);
    if (const char* problem = sizeProblem(pcx))
        messages.emplace_back(problem);
    return messages;
}

std::vector<std::string> checkPcxFile(const std::string& path) {
    platform::InputFile file(path);
    std::array<unsigned char, kPcxHeaderSize> header{};
    file.readExact(header.data(), header.size());
    return checkPcxHeader(header);
}

} // namespace tavrin::media
