// An environment variable set (or unset) for a test's scope and given back as it was after it.
#pragma once

#include <cstdlib>
#include <string>

namespace support {

class EnvironmentVariable {
  public:
    // `value` null: the variable is unset for the scope.
    EnvironmentVariable(const char* name, const char* value) : name_(name) {
        const char* was = std::getenv(name);
        had_ = was != nullptr;
        old_ = was ? was : "";
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~EnvironmentVariable() {
        if (had_)
            setenv(name_.c_str(), old_.c_str(), 1);
        else
            unsetenv(name_.c_str());
    }
    EnvironmentVariable(const EnvironmentVariable&) = delete;
    EnvironmentVariable& operator=(const EnvironmentVariable&) = delete;

  private:
    std::string name_, old_;
    bool had_;
};

} // namespace support
