#include "platform/frontend/Shaders.h"

#include <stdexcept>
#include <string>

#include "platform/frontend/Gl.h"

namespace frontend {

namespace {

// What both mesh vertex shaders share: a vertex placed by its renderer's model rows and its
// packed look (colour, emission, outline rim).
constexpr std::string_view kMeshPlacement = R"(
layout(location = 0) in vec3 aPosition;
#ifndef FACETED
layout(location = 1) in vec3 aNormal;
out vec3 vNormal;
#endif
uniform mat4 uViewProjection;
out vec3 vWorld;
flat out uvec3 vLook;
void Place(vec4 r0, vec4 r1, vec4 r2, uvec4 look) {
  // The look stays packed on its way to the pixels: one flat input costs the rasteriser's
  // triangle setup less than three.
  vLook = look.xyz;
  vec4 p = vec4(aPosition, 1.0);
  vec3 world = vec3(dot(r0, p), dot(r1, p), dot(r2, p));
#ifndef FACETED
  // Rotation times inverse scale: the normal stays right under non-uniform scaling.
  vec3 scale2 = r0.xyz * r0.xyz + r1.xyz * r1.xyz + r2.xyz * r2.xyz;
  vec3 n = aNormal / max(scale2, vec3(1e-8));
  vNormal = vec3(dot(r0.xyz, n), dot(r1.xyz, n), dot(r2.xyz, n));
#endif
  vWorld = world;
  gl_Position = uViewProjection * vec4(world, 1.0);
}
)";

// Lit meshes. Each renderer's row of the instance table (an integer texture, four texels of
// words: the model matrix's top three rows, then the packed colour, emission and outline rim) is
// found from the draw's instance and the copy of the mesh the vertex belongs to, so one draw
// covers every renderer of a mesh. The look's words go on packed and flat, and the pixels unpack
// them.
constexpr std::string_view kMeshVertex = R"(
layout(location = 2) in float aCopy;
uniform highp usampler2D uInstances;
uniform int uFirst;   // the batch's first row in the table
uniform int uCount;   // renderers in the batch
uniform int uCopies;  // renderers per instance of the draw
uvec4 Row(int texel) { return texelFetch(uInstances, ivec2(texel & 1023, texel >> 10), 0); }
void main() {
  int index = gl_InstanceID * uCopies + int(aCopy + 0.5);
  if (index >= uCount) {
    // A spare copy in the batch's last instance: outside the view, so it is clipped away.
    gl_Position = vec4(2.0, 2.0, 2.0, 1.0);
    vWorld = vec3(0.0);
#ifndef FACETED
    vNormal = vec3(0.0, 1.0, 0.0);
#endif
    vLook = uvec3(0u);
    return;
  }
  int texel = (uFirst + index) * 4;
  Place(uintBitsToFloat(Row(texel)), uintBitsToFloat(Row(texel + 1)), uintBitsToFloat(Row(texel + 2)), Row(texel + 3));
}
)";

// The same rows as per-instance attributes, one renderer an instance: for meshes of many
// vertices, where fetching the table at every vertex would cost more than the instances do.
constexpr std::string_view kMeshVertexInstanced = R"(
layout(location = 3) in vec4 iRow0;
layout(location = 4) in vec4 iRow1;
layout(location = 5) in vec4 iRow2;
layout(location = 6) in uvec4 iLook;  // colour, emission, outline
void main() { Place(iRow0, iRow1, iRow2, iLook); }
)";

constexpr std::string_view kMeshFragment = R"(
in vec3 vWorld;
#ifndef FACETED
in vec3 vNormal;
#endif
flat in uvec3 vLook;  // colour, emission, outline rim
uniform vec3 uCameraPosition;
uniform vec3 uLightDirection;
uniform vec3 uFillDirection;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec3 uFogColor;
uniform vec2 uFogRange;  // where fog starts, and one over the distance it takes to thicken fully
layout(location = 0) out vec4 fragColor;
vec4 Unpack8(uint w) { return vec4(uvec4(w, w >> 8u, w >> 16u, w >> 24u) & uvec4(255u)) * (1.0 / 255.0); }
void main() {
  vec4 albedo = Unpack8(vLook.x);
  vec3 emission = vec3(uvec3(vLook.y, vLook.y >> 10u, vLook.y >> 20u) & uvec3(1023u)) * (4.0 / 1023.0);
  vec4 outline = Unpack8(vLook.z);
  vec3 toEye = uCameraPosition - vWorld;
#ifdef FACETED
  // A flat face's normal is the slope of its surface across the screen, turned to the eye.
  vec3 n = normalize(cross(dFdx(vWorld), dFdy(vWorld)));
  if (dot(n, toEye) < 0.0) n = -n;
#else
  vec3 n = normalize(vNormal);
  if (!gl_FrontFacing) n = -n;
#endif
  float inverse = inversesqrt(max(dot(toEye, toEye), 1e-8));
  float distance = dot(toEye, toEye) * inverse;
  vec3 v = toEye * inverse;
  // Wrapped a little past the terminator, so faces turned from the sun keep some shape.
  float diffuse = max((dot(n, -uLightDirection) + 0.25) / 1.25, 0.0);
  // Sky above, ground bounce below: the unlit side keeps its shape.
  vec3 ambient = uAmbient * mix(0.65, 1.15, 0.5 + 0.5 * n.y);
  // A weak fill from the side opposite the sun, so walls turned away from it are not black.
  ambient += uLightColor * (0.22 * max(dot(n, uFillDirection), 0.0));
  vec3 h = normalize(v - uLightDirection);
  // The highlight's power of 32 as five squarings.
  float s = max(dot(n, h), 0.0);
  s *= s;
  s *= s;
  s *= s;
  s *= s;
  s *= s;
  float specular = s * 0.18 * diffuse;
  vec3 base = albedo.rgb;
  // Large floors get a faint two-metre checker, so distance and motion read on a plain ground.
  if (n.y > 0.9) {
    vec2 cell = floor(vWorld.xz * 0.5);
    base *= 1.0 + 0.035 * (mod(cell.x + cell.y, 2.0) * 2.0 - 1.0);
  }
  vec3 color = base * (ambient + uLightColor * diffuse) + uLightColor * specular + emission;
  // A soft shoulder instead of a hard clip: bright materials in full sun keep their shading.
  color = vec3(1.0) - exp(-1.6 * color);
  // The outline: a band along the silhouette in the outline colour (most renderers have none).
  if (outline.a > 0.0) {
    float rim = smoothstep(0.45, 0.75, 1.0 - max(dot(n, v), 0.0)) * outline.a;
    color = mix(color, outline.rgb, clamp(rim, 0.0, 1.0));
  }
  float fog = clamp((distance - uFogRange.x) * uFogRange.y, 0.0, 1.0);
  fragColor = vec4(mix(color, uFogColor, fog), albedo.a);
}
)";

// Unlit coloured triangles in world space: lines, trails, blob shadows and the particles, which
// are squares facing the eye cut to their shape here (a round dot, a star, a bubble).
constexpr std::string_view kColorVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec4 aColor;
layout(location = 2) in vec3 aShape;  // where in the particle (-1..1), and its shape
uniform mat4 uViewProjection;
out vec4 vColor;
out vec3 vWorld;
out vec2 vCorner;
flat out float vShape;
void main() {
  vColor = aColor;
  vWorld = aPosition;
  vCorner = aShape.xy;
  vShape = aShape.z;
  gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

constexpr std::string_view kColorFragment = R"(
in vec4 vColor;
in vec3 vWorld;
in vec2 vCorner;
flat in float vShape;  // 0 solid, 1 round, 2 star, 3 bubble
uniform vec3 uCameraPosition;
uniform vec3 uFogColor;
uniform vec2 uFogRange;  // where fog starts, and one over the distance it takes to thicken fully
uniform float uFogAmount;
layout(location = 0) out vec4 fragColor;
void main() {
  float coverage = 1.0;
  vec3 color = vColor.rgb;
  // Solid triangles and square particles (shape 0) are drawn as they are.
  if (vShape > 0.5) {
    float r = length(vCorner);
    if (vShape < 1.5) {
      coverage = 1.0 - smoothstep(0.55, 1.0, r);
    } else if (vShape < 2.5) {
      // Five points, one straight up: the edge runs out to the tips and back in between.
      float a = atan(vCorner.y, vCorner.x) - 1.5707963;
      float k = 0.5 + 0.5 * cos(5.0 * a);
      float edge = 0.48 + 0.52 * k * k;
      coverage = 1.0 - smoothstep(edge - 0.1, edge, r);
    } else {
      // A clear ball: a bright rim, a faint inside and a glint up on one side.
      float ring = smoothstep(0.68, 0.86, r) * (1.0 - smoothstep(0.9, 1.0, r));
      float inside = 0.2 * (1.0 - step(1.0, r));
      float glint = 1.0 - smoothstep(0.05, 0.24, length(vCorner - vec2(-0.38, 0.38)));
      coverage = max(max(ring, inside), glint);
      color = mix(color, vec3(1.0), glint);
    }
    if (coverage < 0.004) discard;
  }
  float distance = length(uCameraPosition - vWorld);
  float fog = uFogAmount * clamp((distance - uFogRange.x) * uFogRange.y, 0.0, 1.0);
  fragColor = vec4(mix(color, uFogColor, fog), vColor.a * coverage);
}
)";

// The sky: one triangle over the screen, coloured by how far above the horizon each pixel looks.
// The far plane's points are an affine function of the screen position, so the ray from the eye
// is found at the corners and interpolated, leaving only its normalising to each pixel.
constexpr std::string_view kSkyVertex = R"(
uniform mat4 uInverseViewProjection;
uniform vec3 uCameraPosition;
out vec3 vRay;
void main() {
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
  vec4 far = uInverseViewProjection * vec4(p, 1.0, 1.0);
  vRay = far.xyz / far.w - uCameraPosition;
  gl_Position = vec4(p, 1.0, 1.0);  // on the far plane: drawn where the world left the cleared depth
}
)";

constexpr std::string_view kSkyFragment = R"(
in vec3 vRay;
uniform vec3 uSkyTop;
uniform vec3 uSkyBottom;
uniform vec3 uFogColor;
uniform vec3 uSunDirection;
uniform vec3 uSunColor;
layout(location = 0) out vec4 fragColor;
void main() {
  vec3 dir = normalize(vRay);
  float up = dir.y;
  vec3 color = mix(uSkyBottom, uSkyTop, smoothstep(0.0, 0.55, up));
  color = mix(uFogColor, color, smoothstep(-0.08, 0.06, up));
  float sun = max(dot(dir, -uSunDirection), 0.0);
  // The sun's disc (a power of 400) and its glow (12) by repeated squaring, cheaper per pixel
  // than two pow calls.
  float s2 = sun * sun, s4 = s2 * s2, s8 = s4 * s4, s16 = s8 * s8, s32 = s16 * s16;
  float s64 = s32 * s32, s128 = s64 * s64, s256 = s128 * s128;
  color += uSunColor * (s256 * s128 * s16 * 0.9 + s8 * s4 * 0.12);
  fragColor = vec4(color, 1.0);
}
)";

// The interface: screen-space quads, coloured, drawn through the glyph atlas's coverage.
constexpr std::string_view kUiVertex = R"(
in vec2 aPos;
in vec2 aUv;
in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
void main() {
  vUv = aUv;
  vColor = aColor;
  gl_Position = vec4(aPos / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

constexpr std::string_view kUiFragment = R"(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uAtlas;
out vec4 fragColor;
void main() {
  float coverage = texture(uAtlas, vUv).r;
  fragColor = vec4(vColor.rgb, vColor.a * coverage);
}
)";

unsigned CompileStage(GLenum type, std::string_view body, std::string_view name) {
  std::string source = Complete(body, GlslDialect::Desktop330);
  const char* text = source.c_str();
  GLuint s = glCreateShader(type);
  glShaderSource(s, 1, &text, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[2048] = {};
    glGetShaderInfoLog(s, sizeof log - 1, nullptr, log);
    glDeleteShader(s);
    throw std::runtime_error("the " + std::string(name) + (type == GL_VERTEX_SHADER ? " vertex" : " fragment") +
                             " shader does not compile: " + log);
  }
  return s;
}

}  // namespace

const ShaderSource& MeshShader() {
  static const std::string vertex = std::string(kMeshPlacement) + std::string(kMeshVertex);
  static const ShaderSource s{"mesh", vertex, kMeshFragment};
  return s;
}
// Meshes whose faces are flat (boxes, wedges, planes) are stored by their corners alone,
// without normals: a third of a box's vertices.
const ShaderSource& FacetedMeshShader() {
  static const std::string vertex = "#define FACETED\n" + std::string(kMeshPlacement) + std::string(kMeshVertex);
  static const std::string fragment = "#define FACETED\n" + std::string(kMeshFragment);
  static const ShaderSource s{"faceted mesh", vertex, fragment};
  return s;
}
const ShaderSource& InstancedMeshShader() {
  static const std::string vertex = std::string(kMeshPlacement) + std::string(kMeshVertexInstanced);
  static const ShaderSource s{"instanced mesh", vertex, kMeshFragment};
  return s;
}
const ShaderSource& ColorShader() {
  static const ShaderSource s{"color", kColorVertex, kColorFragment};
  return s;
}
const ShaderSource& SkyShader() {
  static const ShaderSource s{"sky", kSkyVertex, kSkyFragment};
  return s;
}
const ShaderSource& UiShader() {
  static const ShaderSource s{"user-interface", kUiVertex, kUiFragment};
  return s;
}

const std::vector<ShaderSource>& AllShaders() {
  static const std::vector<ShaderSource> all{MeshShader(), FacetedMeshShader(), InstancedMeshShader(), ColorShader(), SkyShader(), UiShader()};
  return all;
}

std::string Complete(std::string_view body, GlslDialect dialect) {
  std::string out = dialect == GlslDialect::Desktop330 ? "#version 330 core\n"
                                                       : "#version 300 es\nprecision highp float;\nprecision highp int;\n";
  out += body;
  return out;
}

unsigned LinkProgram(const ShaderSource& src, std::initializer_list<const char*> attributes) {
  GLuint vs = CompileStage(GL_VERTEX_SHADER, src.vertex, src.name);
  GLuint fs = CompileStage(GL_FRAGMENT_SHADER, src.fragment, src.name);
  GLuint p = glCreateProgram();
  glAttachShader(p, vs);
  glAttachShader(p, fs);
  GLuint location = 0;
  for (const char* name : attributes) glBindAttribLocation(p, location++, name);
  glLinkProgram(p);
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(p, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[2048] = {};
    glGetProgramInfoLog(p, sizeof log - 1, nullptr, log);
    glDeleteProgram(p);
    throw std::runtime_error("the " + std::string(src.name) + " shader does not link: " + log);
  }
  return p;
}

}  // namespace frontend
