#include "wording/MediaText.h"

namespace tavrin {

std::string pcxProblemText(media::PcxProblem problem) {
    using media::PcxProblem;
    switch (problem) {
    case PcxProblem::NotPcx:
        return "Error: el archivo indicado no es un PCX válido!";
    case PcxProblem::WrongVersion:
        return "Error: versión incorrecta de PCX!";
    case PcxProblem::TwentyFourBit:
        return "Error: imágenes de 24 bits no son válidas!";
    case PcxProblem::SixteenColours:
        return "Error: imágenes de 16 colores no son válidas!";
    case PcxProblem::TwoColours:
        return "Error: imágenes de 2 colores no son válidas!";
    case PcxProblem::NotSquare:
        return "Error: tamaño incorrecto, la imagen debe ser cuadrada.";
    case PcxProblem::WrongSize:
        return "Error: la imagen no tiene un tamaño válido, ha de ser 64, 128 o 256";
    }
    return {};
}

std::vector<std::string> pcxProblemTexts(const media::PcxProblems& problems) {
    std::vector<std::string> texts;
    texts.reserve(problems.size());
    for (const media::PcxProblem problem : problems)
        texts.push_back(pcxProblemText(problem));
    return texts;
}

std::string wavProblemText(media::WavProblem problem) {
    using media::WavProblem;
    switch (problem) {
    case WavProblem::None:
        return {};
    case WavProblem::NotWav:
        return "Error: el archivo indicado no es un wav válido!";
    case WavProblem::Stereo:
        return "Error: no se admiten wavs stereo!";
    case WavProblem::WrongSampleRate:
        return "Error: el sample rate ha de ser de 22kHz!";
    case WavProblem::WrongSampleSize:
        return "Error: el wav ha de tener 8 bits por sample!";
    case WavProblem::NotPcm:
        return "Error: formato de wav no válido, ha de ser pcm!";
    }
    return {};
}

std::string refusalAndFollowUp(const std::vector<std::string>& refusals,
                               const std::string& followUp) {
    std::string text;
    for (const std::string& refusal : refusals) {
        if (refusal.empty())
            continue;
        text += (text.empty() ? "" : "\n") + refusal;
    }
    if (!text.empty() && !followUp.empty())
        text += "\n\n";
    return text + followUp;
}

std::string wavMemoLine(const media::WavVerdict& verdict) {
    using media::WavProblem;
    switch (verdict.problem) {
    case WavProblem::WrongSampleRate:
        return "bitrate:" + std::to_string(verdict.sampleRate);
    case WavProblem::WrongSampleSize:
        return "bps:" + std::to_string(verdict.bitsPerSample);
    case WavProblem::None:
    case WavProblem::NotWav:
    case WavProblem::Stereo:
    case WavProblem::NotPcm:
        break;
    }
    return {};
}

} // namespace tavrin
