// Finding a library part of the project's libraries by name.
#ifndef LIBPARTSEARCH_HPP
#define LIBPARTSEARCH_HPP

#include "ACAPinc.h"

// False when no part has the name (or the name can't be a part's name).
bool SearchLibPartByName(const GS::UniString& name, API_LibPart& libPart);

#endif
