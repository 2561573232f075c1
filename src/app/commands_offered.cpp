/*
 * Decides from the state whether a menu command is offered: Start asks StartOffered, End Now and
 * separators are always offered, and every other listed command is offered only while the program
 * is not leaving.
 */
#include "app/commands_offered.h"

#include "app/run_loop.h"

namespace kolt {

bool CommandOffered(const AppState& state, MenuCommand command) {
    switch (command) {
        case MenuCommand::Start: return StartOffered(state);
        case MenuCommand::EndNow:
        case MenuCommand::Separator: return true;
        case MenuCommand::Exit:
        case MenuCommand::StatusModal:
        case MenuCommand::Help:
        case MenuCommand::About:
        case MenuCommand::StatusModeless:
        case MenuCommand::Restore:
        case MenuCommand::StartAtLogin:
        case MenuCommand::ResumeWhenBack:
        case MenuCommand::History: break;
    }
    return !state.leaving;
}

}  // namespace kolt
