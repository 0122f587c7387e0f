// JSON carries millimetres and degrees, the host metres and radians. The
// factors are the exact doubles the web platform's documents round-trip with.
#ifndef UNITS_HPP
#define UNITS_HPP

constexpr double MillimetresPerMetre = 1000.0;
constexpr double MetresPerMillimetre = 0.001;
constexpr double DegreesPerRadian = 57.29577951308232;
constexpr double RadiansPerDegree = 0.017453292519943295;

#endif
