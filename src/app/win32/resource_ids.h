// Ids of the resources compiled into the program (koltpinger.rc).
#pragma once

#define KOLT_IDI_APP 1
#define KOLT_IDB_LOGO 2
