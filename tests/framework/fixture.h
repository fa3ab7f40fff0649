// A fresh simulated PC for each test, with a temporary host folder as drive C:.
#pragma once

#include "platform/sim/machine.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace framework_test {

class MachineTest : public ::testing::Test {
  protected:
    MachineTest() {
        std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        for (char& c : name)
            if (c == '/') c = '_';
        drive_ = std::filesystem::temp_directory_path() / ("zant_framework_" + name);
        std::filesystem::remove_all(drive_);
        std::filesystem::create_directories(drive_);
        config_.drives['C'] = drive_;
    }
    ~MachineTest() override { std::filesystem::remove_all(drive_); }

    platform::sim::Machine& machine() {
        if (!machine_) machine_ = std::make_unique<platform::sim::Machine>(config_);
        return *machine_;
    }
    void write_file(const std::string& name, const std::string& bytes) {
        std::ofstream(drive_ / name, std::ios::binary) << bytes;
    }

    platform::sim::MachineConfig config_;
    std::filesystem::path drive_;

  private:
    std::unique_ptr<platform::sim::Machine> machine_;
};

} // namespace framework_test
