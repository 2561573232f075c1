// Ids of the resources compiled into the program (koltpinger.rc).
#pragma once

#define KOLT_IDI_APP 1
#define KOLT_IDB_LOGO 2
// The tray icon while a run is checking, and after a ping answered or not.
#define KOLT_IDI_TRAY_CHECKING 3
#define KOLT_IDI_TRAY_ANSWERED 4
#define KOLT_IDI_TRAY_UNANSWERED 5
