#include "wording/StepTexts.h"

#include "wording/Captions.h"

#include <cstddef>
#include <iterator>

namespace tavrin {

namespace {

constexpr const char* kStep1Line1 = "Asegurate de haber extraido correctamente los archivos.";
constexpr const char* kStep1Line2 =
    "En el directorio donde esté el ejecutable tavrin.exe (este programa) debes";
constexpr const char* kPressNext = "Pulsa Siguiente para continuar.";
constexpr const char* kNext = buttonCaption(WizardButton::Next);
constexpr const char* kCancel = buttonCaption(WizardButton::Cancel);
constexpr const char* kBlank = " ";
constexpr const char* kEmpty = "";

// In the order of Screen. Label4 of the first screen says whether the game
// tool was found, which only start-up knows; it fills it in.
// clang-format off
constexpr StepTexts kTexts[] = {
    {Screen::Step1AtCreation, " Paso 1 ",
     {kStep1Line1, kStep1Line2, "tener también la carpeta \\system\\ , entre otras.",
      nullptr, kEmpty, kEmpty},
     kNext, kCancel},
    {Screen::Step1AfterCancelInStep2, " Paso 1 ",
     {kStep1Line1, kStep1Line2,
      "tener también las carpetas \\Cache\\ y \\system\\ , entre otras.",
      kPressNext, kBlank, kBlank},
     kNext, nullptr},
    {Screen::Step1AfterCancelInStep4, " Paso 1 ",
     {kStep1Line1, kStep1Line2,
      "tener también las carpetas \\kestal\\ y \\system\\ , entre otras.",
      kPressNext, kBlank, kBlank},
     kNext, kCancel},
    {Screen::Step2, " Paso 2 ",
     {kBlank, "Indica el nombre que desees para tu logo. No son válidos los",
      "nombres con signos de puntuación o paréntesis.", "de 64, 128 o 256 pixels de tamaño",
      "Indica la ruta a la imagen. Debe ser pcx de 256 colores, y",
      "Ruta para el audio (wav 22khz,8bits mono)."},
     kNext, nullptr},
    {Screen::Step3, " Paso 3 ",
     {"Todo listo,", "pulsa el botón para crear %1.u", kBlank, kBlank, kBlank, kBlank},
     nullptr, nullptr},
    {Screen::Step4, " Paso 4 ",
     {"%1.u ha sido compilado sin errores.",
      "Para instalar el logo en tu servidor añade las siguientes líneas",
      "a tu ini (unrealtournament.ini para ut, tacticalops.ini para TO...)", nullptr,
      "En la sección [Engine.GameEngine] debe aparecer:", nullptr},
     buttonCaption(WizardButton::Finish), buttonCaption(WizardButton::New)},
};
// clang-format on

constexpr bool inOrderOfScreen() {
    for (int i = 0; i < static_cast<int>(std::size(kTexts)); ++i)
        if (static_cast<int>(kTexts[i].screen) != i)
            return false;
    return true;
}
static_assert(inOrderOfScreen());
static_assert(std::size(kTexts) == static_cast<std::size_t>(Screen::Step4) + 1,
              "a screen without its texts");

} // namespace

const StepTexts& stepTexts(Screen screen) {
    return kTexts[static_cast<int>(screen)];
}

} // namespace tavrin
