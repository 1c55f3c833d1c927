// Start-up of the web engine: settings it reads once, before it starts.
#pragma once

namespace BrowserEngine {

// The engine runs without its sandbox (the program may run as root, as in
// CI, where the sandbox refuses to start) and without the GPU (headless and
// virtual screens have none). Called before the first page is made;
// settings the user gave in the environment are kept.
void Prepare();

} // namespace BrowserEngine
