// A fresh host with the add-on started in-process and verbose reports on,
// for the building model's tests; gives the command log and reports as texts.
#ifndef MODELFIXTURE_HPP
#define MODELFIXTURE_HPP

#include "Support/HostFixture.hpp"

#include <string>
#include <vector>

namespace TestSupport {

class ModelFixture : public HostFixture {
protected:
    void SetUp() override;
    // A fresh project for the next case of a table, with the add-on started again.
    void Restart();

    std::vector<std::string> LogLines() const;
    std::vector<std::string> ReportTexts() const;
    // True when some log line equals the text.
    bool Logged(const std::string& line) const;
};

} // namespace TestSupport

#endif
