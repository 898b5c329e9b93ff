#pragma once
// The renderer's shaders. Each is written once, in the subset that GLSL 330 core and GLSL ES 300
// share, so a phone's GLES 3 context compiles the same text: only the version line differs (and
// ES wants default precisions). ForDesktop/ForEs give the complete source.

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace frontend {

struct ShaderSource {
  std::string_view name;  // for error messages, e.g. "mesh"
  std::string_view vertex;
  std::string_view fragment;
};

// Every shader the renderer compiles.
const std::vector<ShaderSource>& AllShaders();
const ShaderSource& MeshShader();
const ShaderSource& FacetedMeshShader();
const ShaderSource& InstancedMeshShader();
const ShaderSource& ColorShader();
const ShaderSource& SkyShader();
const ShaderSource& UiShader();

enum class GlslDialect { Desktop330, Es300 };
// The stage's body with the version line (and precisions) of the dialect in front.
std::string Complete(std::string_view body, GlslDialect dialect);

// Compiles and links `src` as the desktop dialect with the current GL context, binding the
// named vertex attributes to locations 0, 1, ... in order (shaders that give no layout
// locations); throws naming the shader and the driver's log when it does not compile or link.
unsigned LinkProgram(const ShaderSource& src, std::initializer_list<const char*> attributes = {});

}  // namespace frontend
