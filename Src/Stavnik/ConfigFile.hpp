#ifndef CONFIGFILE_HPP
#define CONFIGFILE_HPP

// Reads config.ini beside the module into the add-on state; a missing or
// unreadable file leaves the defaults.
void ReadConfigFile();

#endif
