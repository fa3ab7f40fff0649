// A fresh simulated PC for each test, with a temporary host folder as drive C:.
#pragma once

#include "platform/sim/machine.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace framework_test {

class MachineTest : public ::testing::Test {
  protected:
    MachineTest() { config_.drives['C'] = drive_; }

    platform::sim::Machine& machine() {
        if (!machine_) machine_ = std::make_unique<platform::sim::Machine>(config_);
        return *machine_;
    }
    void write_file(const std::string& name, const std::string& bytes) {
        std::ofstream(drive_ / name, std::ios::binary) << bytes;
    }

    support::TempFolder folder_;
    std::filesystem::path drive_ = folder_.path();
    platform::sim::MachineConfig config_;

  private:
    std::unique_ptr<platform::sim::Machine> machine_;
};

} // namespace framework_test
