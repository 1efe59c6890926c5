#pragma once

namespace standin {

struct ServerConfig;

// Creates the sample project (DemoPlan) once: when a project with its id exists already, nothing
// is touched. Its members get accounts with random passwords that nobody is told: the administrator
// sets a member's password before that member logs in.
void createDemoProject(const ServerConfig& config);

} // namespace standin
