#pragma once

#include <ctime>

namespace standin {

struct ServerConfig;

// Creates the sample project (DemoPlan) once: when a project with its id exists already, nothing
// is touched. Its members get accounts with random passwords that nobody is told: the administrator
// sets a member's password before that member logs in. The plan is laid out around now.
void createDemoProject(const ServerConfig& config, std::time_t now);

} // namespace standin
