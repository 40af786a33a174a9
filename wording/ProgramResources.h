#pragma once

// What Windows tells of the two programs, from their version resources:
// Explorer's properties and tooltips, the Task Manager's list (which names a
// process by its description). Read by the resource compiler too, so plain
// macros and nothing of C++ (resources/windows/program.rc.in).

#define TAVRIN_RC_PRODUCT "tavrin"
#define TAVRIN_RC_COMPANY "el equipo de tavrin"
#define TAVRIN_RC_COPYRIGHT                                                                        \
    "Copyright © 2026-2027 el equipo de tavrin. Licencia: GNU GPL versión 3 o posterior."
#define TAVRIN_RC_WIZARD_DESCRIPTION                                                               \
    "tavrin, asistente de logos para servidores de Unreal Tournament"
#define TAVRIN_RC_CLI_DESCRIPTION                                                                  \
    "tavrin-cli, logos para servidores de Unreal Tournament desde la línea de órdenes"
