#include "wording/AboutText.h"

#include "wording/Version.h"

namespace tavrin {

AboutTexts aboutTexts() {
    return {.windowTitle = "s0bre Tavr1n...",
            .version = std::string("v") + kProgramVersion,
            .credits = "Código por el equipo de tavrin",
            .product = "tavrin · asistente de logos para servidores de Unreal Tournament",
            .panelCaption = "Panel1",
            .title = "tavrin",
            .typedTitle = "TAVRIN",
            .cursor = "_",
            .note = "Label7",
            .close = "x"};
}

} // namespace tavrin
