#pragma once
// What the GDAL code of this library shares: GDAL kept quiet while it works, and its last message
// for the French text of a failure.

#include <cpl_error.h>

#include <string>

// GDAL's last error message in brackets, or nothing.
inline std::string Detail_Gdal() {
    const std::string m = CPLGetLastErrorMsg();
    return m.empty() ? std::string() : " (" + m + ")";
}

// GDAL's messages are kept from the terminal while the object lives: our own texts say what
// failed.
struct Silence_Gdal {
    Silence_Gdal() { CPLPushErrorHandler(CPLQuietErrorHandler); CPLErrorReset(); }
    ~Silence_Gdal() { CPLPopErrorHandler(); }
    Silence_Gdal(const Silence_Gdal&) = delete;
    Silence_Gdal& operator=(const Silence_Gdal&) = delete;
};
