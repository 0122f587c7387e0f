// A story of the project as the building model carries it ("Levels").
#ifndef BIMSTORY_HPP
#define BIMSTORY_HPP

#include "Core/StatusCode.hpp"

#include "UniString.hpp"

#include <json/json.h>

namespace Bim {

class BimStory {
public:
    BimStory() = default;

    StatusCode FromJson(const Json::Value& object);
    Json::Value ToJson() const;

    // A name made by the add-on, not the host story's own.
    void SetDefaultName(const char* text);
    void SetName(const GS::UniString& text);
    void SetIndex(short value) { index = value; }
    void SetLevel(double value) { level = value; }

    const GS::UniString& GetName() const { return name; }
    bool HasOwnName() const { return hasOwnName; }
    short GetIndex() const { return index; }
    // Metres.
    double GetLevel() const { return level; }

private:
    GS::UniString name;
    bool hasOwnName = false;
    short index = 0;
    double level = 0.0;
};

} // namespace Bim

#endif
