// Listing of placed doors, windows and objects with their GDL parameters.
#ifndef LIBPARTLISTING_HPP
#define LIBPARTLISTING_HPP

#include "Core/StatusCode.hpp"

#include "GSRoot.hpp"

#include <json/json.h>

#include <string>

// The element types that GET-ALL lists, each with its name.
struct GetAllGdlElements {
    struct Type {
        Int32 typeID;
        std::string name;
    };
};

StatusCode GetAllGdlElements(std::string& reply, const Json::Value& attributeFilterList,
                             const Json::Value& typeFilterList);
StatusCode GetSelectedGdlElements(std::string& reply);

// Whether the file lies inside the folder: the folder's path followed by a separator.
bool IsInsideFolder(const std::string& filePath, const std::string& folderPath);

#endif
