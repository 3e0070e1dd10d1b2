#pragma once

namespace zup::app {

// Turns SIGTERM, SIGINT and SIGHUP (the desktop logging out, a kill from a terminal) into an
// orderly quit of the event loop, so that the account windows close their tables and the
// session folder is removed as on a normal exit. Needs the application object.
void quitOnTerminationSignals();

}  // namespace zup::app
