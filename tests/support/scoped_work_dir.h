// A fresh temporary working directory for one test: files the game reads and writes in its
// working directory land there, and the previous directory is restored afterwards.
#pragma once

#include <filesystem>
#include <string>

class ScopedWorkDir {
 public:
  ScopedWorkDir();
  ~ScopedWorkDir();
  ScopedWorkDir(const ScopedWorkDir&) = delete;
  ScopedWorkDir& operator=(const ScopedWorkDir&) = delete;

  const std::filesystem::path& Path() const { return dir_; }

 private:
  std::filesystem::path previous_;
  std::filesystem::path dir_;
};

// Whole-file helpers for tests, in binary so the bytes are exactly what the game wrote.
std::string ReadFileBytes(const std::filesystem::path& path);
void WriteFileBytes(const std::filesystem::path& path, const std::string& bytes);
