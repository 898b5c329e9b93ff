#pragma once
// The content tests' way to break one thing: a copy of the shipped content with one file
// changed, loaded and checked, and a search of the problems it raised.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "scenes/content/Content.h"
#include "tests/support/TempDir.h"

namespace content_tests {

inline std::string Describe(const std::vector<content::ContentError>& errors) {
  std::string s;
  for (auto& e : errors) s += e.ToString() + "\n";
  return s;
}

// Loads and checks a copy of the shipped content in which `file` went through `change`.
inline std::vector<content::ContentError> ProblemsOfChangedCopy(const char* dirName, const std::string& file,
                                                                const std::function<void(nlohmann::json&)>& change) {
  namespace fs = std::filesystem;
  fs::path dir = testing_support::FreshTestDir(dirName, testing_support::Make::NameOnly);
  fs::copy(content::DefaultFolder(), dir, fs::copy_options::recursive);
  fs::path path = dir / file;
  nlohmann::json j = nlohmann::json::parse(std::ifstream(path));
  change(j);
  std::ofstream(path) << j.dump(1);
  std::vector<content::ContentError> errors;
  content::Content c = content::Load(dir.string(), errors);
  content::Validate(c, errors);
  fs::remove_all(dir);
  return errors;
}

// Passes when one problem names this file and field and its message holds `message`.
inline ::testing::AssertionResult RaisedProblem(const std::vector<content::ContentError>& errors, const std::string& file,
                                                const std::string& field, const std::string& message) {
  for (auto& e : errors)
    if (e.file == file && e.field == field && e.message.find(message) != std::string::npos)
      return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "expected " << file << ": " << field << ": ..." << message << "..., got:\n"
                                       << Describe(errors);
}

}  // namespace content_tests
