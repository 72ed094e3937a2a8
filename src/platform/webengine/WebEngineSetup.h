#pragma once

namespace lexenta {

// Settings the web engine reads once, before the application object exists.
void PrepareWebEngine();

}  // namespace lexenta
