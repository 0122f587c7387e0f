// A test fixture of a project with library folders, part files and placed
// library-part elements.
#ifndef LIBPARTPROJECT_HPP
#define LIBPARTPROJECT_HPP

#include "HostFixture.hpp"
#include "PartFiles.hpp"

namespace TestSupport {

class LibPartProject : public HostFixture {};

} // namespace TestSupport

#endif
