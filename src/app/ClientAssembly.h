#pragma once

namespace orvane {

class WindowRegistry;
class Workspace;

// Puts the client together: registers every subsystem's working windows and
// gives the workspace its data-centre link. The program and the tests that
// open every window build the client through this one function.
void assembleClient(Workspace& workspace, WindowRegistry& windows);

}  // namespace orvane
