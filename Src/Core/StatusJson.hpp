// The response texts of a request's outcome.
#ifndef STATUSJSON_HPP
#define STATUSJSON_HPP

#include "Core/StatusCode.hpp"

#include <string>

// "{"status":"OK"}" for 0, else an "ERR" object with the code's message
// ("unknown error" for codes without one).
std::string StatusJson(StatusCode status);
// An "ERR" object with the message.
std::string ErrorJson(const char* message);

#endif
