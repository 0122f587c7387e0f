// Transfers of a fuzz run never leave the machine: every URL, whatever its
// host, port or proxy, connects to a loopback port. Nothing listens there,
// so a transfer is refused at once, unless a target serves a response.
#ifndef LOOPBACKDOWNLOADS_HPP
#define LOOPBACKDOWNLOADS_HPP

#include <string>

namespace FuzzSupport {

// From now on every transfer is answered with this HTTP response (status
// line, headers and body as given), by a server on another loopback port.
void ServeDownloads(const std::string& response);
// Transfers are refused again.
void StopServingDownloads();

} // namespace FuzzSupport

#endif
