#pragma once

#include <functional>

namespace dravik {

// A resource save changes the rates the plan prices its tasks with. The plan window installs what
// it does then (it reloads its rates when next activated); the resource save announces it.
void setResourcesSavedHandler(std::function<void()> handler);
void announceResourcesSaved();

} // namespace dravik
