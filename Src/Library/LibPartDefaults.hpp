// A loaded library part made the default of the tool that places it.
#ifndef LIBPARTDEFAULTS_HPP
#define LIBPARTDEFAULTS_HPP

#include "Json/JsonGdlParameter.hpp"
#include "Core/StatusCode.hpp"

#include "UniString.hpp"

StatusCode LoadLibPartDefaults(const GS::UniString& name, const GS::UniString& subcategory,
                               const GS::Array<JsonGdlParameter>& parameters);

#endif
