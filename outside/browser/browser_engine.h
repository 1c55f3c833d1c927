// Start-up of the web engine: settings it reads once, before it starts.
#pragma once

namespace BrowserEngine {

// The engine runs without the GPU (headless and virtual screens have none),
// and without its sandbox only where the sandbox refuses to start: for the
// superuser (as in CI). Called before the first page is made; settings the
// user gave in the environment are kept.
void Prepare();

// Whether the engine's sandbox can run for a process of this effective user.
bool SandboxCanRun(unsigned effectiveUser);

} // namespace BrowserEngine
