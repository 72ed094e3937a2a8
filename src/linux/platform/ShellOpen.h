#pragma once

#include <QString>

namespace lexenta {

// Opens `url` in the user's default web browser without waiting for it, with the environment the
// user started this program with; false when none could start.
bool OpenInDefaultBrowser(const QString& url);

}  // namespace lexenta
