#include "session/commandtable.h"

#include <algorithm>
#include <stdexcept>

namespace valdrix::session {

namespace {

// Each command once, each action at most once: a second row would never be
// read.
constexpr bool eachOnce() {
    for (std::size_t i = 0; i < kCommands.size(); ++i)
        for (std::size_t j = 0; j < i; ++j)
            if (kCommands[i].command == kCommands[j].command ||
                (kCommands[i].action != Action::None && kCommands[i].action == kCommands[j].action))
                return false;
    return true;
}
static_assert(eachOnce());
// And none without its row.
static_assert(kCommands.size() == std::size_t(Command::About) + 1);

} // namespace

std::vector<const CommandFacts*> commandLineActions() {
    std::vector<const CommandFacts*> actions;
    for (const CommandFacts& row : kCommands)
        if (row.action != Action::None)
            actions.push_back(&row);
    std::sort(actions.begin(), actions.end(),
              [](const CommandFacts* a, const CommandFacts* b) { return a->action < b->action; });
    return actions;
}

bool talksToProgrammer(Action action) {
    const CommandFacts* facts = factsOf(action);
    return facts && facts->talksToProgrammer;
}

const CommandFacts& factsOf(Command command) {
    const auto* facts =
        std::find_if(kCommands.begin(), kCommands.end(),
                     [&](const CommandFacts& row) { return row.command == command; });
    if (facts == kCommands.end())
        throw std::logic_error("a command without its row in kCommands");
    return *facts;
}

const CommandFacts* factsOf(Action action) {
    if (action == Action::None)
        return nullptr;
    const auto* facts = std::find_if(kCommands.begin(), kCommands.end(),
                                     [&](const CommandFacts& row) { return row.action == action; });
    return facts == kCommands.end() ? nullptr : facts;
}

} // namespace valdrix::session
