// The renderer's shaders compile as GLSL 330 core (the desktop) and, with only the version line
// changed, as GLSL ES 300 (a phone), checked by the reference compiler glslangValidator
// (glslang-tools). A shader that slips outside the common subset fails here, not on a phone.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/frontend/Shaders.h"
#include "tests/support/RunProcess.h"
#include "tests/support/TempDir.h"

namespace frontend_tests {
namespace {

namespace fs = std::filesystem;

struct Stage {
  frontend::GlslDialect dialect;
  const char* name;
};

class ShaderDialect : public ::testing::TestWithParam<Stage> {};

TEST_P(ShaderDialect, EveryShaderCompiles) {
  ASSERT_EQ(testing_support::RunProcess("command -v glslangValidator >/dev/null").status, 0)
      << "glslangValidator is missing: apt-get install glslang-tools";
  fs::path dir = testing_support::FreshTestDir("archery-shaders");
  for (const frontend::ShaderSource& s : frontend::AllShaders()) {
    for (auto [body, ext] : {std::pair{s.vertex, ".vert"}, std::pair{s.fragment, ".frag"}}) {
      fs::path file = dir / (std::string(s.name) + ext);
      std::ofstream(file) << frontend::Complete(body, GetParam().dialect);
      auto r = testing_support::RunProcess("glslangValidator '" + file.string() + "' 2>&1");
      EXPECT_EQ(r.status, 0) << s.name << ext << " as " << GetParam().name << ":\n" << r.out;
    }
  }
  fs::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(Window, ShaderDialect,
                         ::testing::Values(Stage{frontend::GlslDialect::Desktop330, "Glsl330"},
                                           Stage{frontend::GlslDialect::Es300, "GlslEs300"}),
                         [](const auto& i) { return std::string(i.param.name); });

// The dialect swap itself: the ES form starts with its version line and default precisions.
TEST(ShaderDialectText, TheEsFormHasItsVersionAndPrecisionLines) {
  std::string es = frontend::Complete("void main() {}\n", frontend::GlslDialect::Es300);
  EXPECT_EQ(es.rfind("#version 300 es\nprecision highp float;\n", 0), 0u) << es;
  std::string desktop = frontend::Complete("void main() {}\n", frontend::GlslDialect::Desktop330);
  EXPECT_EQ(desktop.rfind("#version 330 core\n", 0), 0u) << desktop;
}

}  // namespace
}  // namespace frontend_tests
