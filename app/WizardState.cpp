#include "app/WizardState.h"

namespace tavrin {

WizardState estado;

} // namespace tavrin
