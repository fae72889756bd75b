// The renderer with many objects: 10,000 boxes built from 10 box meshes (1,000 of each), all in
// view, drawn by the scene renderer at 1280x720, against the same 120k triangles drawn as one
// instanced draw by a bare shader in the same window. The scene frame is the whole window frame
// (gather, cull, sort, draw, UI pass, swap); the bare frame is one draw and the swap. Counters:
// draws and triangles per frame. Needs a display (xvfb-run -a -s "-screen 0 1280x720x24").
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/window.h"
#include "engine/render/gl_math.h"
#include "engine/render/gl_resources.h"
#include "engine/render/mesh_builder.h"
#include "engine/render/render_types.h"
#include "engine/scene/builtins.h"
#include "engine/scene/components/camera.h"
#include "engine/scene/components/renderer.h"
#include "engine/scene/runtime.h"

namespace {

using namespace vorn;

// Measures what the scene renderer costs per frame with many objects, next to a hand-written
// OpenGL draw of the same boxes, and also times a level-like scene with and without shadows.
// Fixture opens the window and camera for both box runs, and boxPosition, meshSize and the camera
// helpers give both the same layout and view. Each run draws a few untimed frames first, then
// times whole frames including the buffer swap. Draw and triangle counts are reported beside the
// times, so that a gap in speed can be set against the work done.
constexpr int kMeshes = 10, kBoxes = 10000, kRow = 100;

// Found from the path this source was compiled under, two levels up from the file, so the source
// tree must still be there at run time.
std::filesystem::path scaleAssetDir() {
  return std::filesystem::path(__FILE__).parent_path().parent_path() / "assets";
}

// Where box i sits and how big it is: a 100 x 100 field seen from above and behind.
Vec3 boxPosition(int i) {
  // The remainder picks the column and the quotient the row. Box 0 is at (-60, 0, 8), box 250
  // (column 50, row 2) at (0, 0, 10.4) and box 9999 at (58.8, 0, 126.8).
  return {static_cast<float>(i % kRow - kRow / 2) * 1.2f, 0,
          static_cast<float>(i / kRow) * 1.2f + 8.0f};
}
// Cubes from 0.4 (m = 0) to 0.85 (m = 9), smaller than the 1.2 spacing, so neighbours never
// overlap. The bare draw passes a single scale per box and depends on the three sides being equal.
Vec3 meshSize(int m) {
  float s = 0.4f + 0.05f * static_cast<float>(m);
  return {s, s, s};
}
// The farthest box is about 178 units from here, well inside the far plane of 500 that both runs
// use.
const Vec3 kCameraAt{0, 60, -30};
Quat cameraRotation() {
  return Quat::euler({45, 0, 0});
}

// The member order matters: the window is destroyed before the runtime it was opened on, and the
// runtime before its registry.
struct Fixture {
  TypeRegistry registry;
  std::unique_ptr<Runtime> rt;
  std::unique_ptr<GameWindow> window;
  std::string error;

  // On false the benchmark has already been marked as skipped, and the caller must return without
  // entering its timing loop. On true the window's GL context is ready for use.
  bool open(benchmark::State& state, bool withBoxes) {
    registerBuiltins(registry);
    registerRenderTypes(registry);
    rt = std::make_unique<Runtime>(scaleAssetDir(), registry);
    rt->setSceneTable({{"Bench", "scenes/fixtures/render_empty.json"}});
    if (!rt->loadSceneNow("Bench")) {
      state.SkipWithError("cannot load the empty scene");
      return false;
    }
    Scene& scene = *rt->activeScene();
    auto cam = std::make_unique<SceneObject>("Camera");
    cam->setLocalPosition(kCameraAt);
    cam->setRotation(cameraRotation());
    Camera* c = cam->add<Camera>();
    // The bare shader has no fog, so the scene goes without it too.
    c->fogDensity = 0;
    c->farPlane = 500;
    scene.addRoot(std::move(cam));
    auto sun = std::make_unique<SceneObject>("Sun");
    sun->setRotation(Quat::euler({50, 30, 0}));
    sun->add<Light>();
    scene.addRoot(std::move(sun));
    if (withBoxes) {
      std::vector<Mesh*> meshes;
      std::vector<Material*> materials;
      for (int m = 0; m < kMeshes; ++m) {
        meshes.push_back(
            scene.assets().addMesh(Mesh{"Box" + std::to_string(m), "box", meshSize(m), {}}));
        Material mat;
        mat.name = "Paint" + std::to_string(m % 3);
        mat.color = {0.3f + 0.2f * static_cast<float>(m % 3), 0.6f, 0.4f, 1};
        // Only the first three materials are kept, one for each value of m % 3.
        if (m < 3) materials.push_back(scene.assets().addMaterial(mat));
      }
      for (int i = 0; i < kBoxes; ++i) {
        auto o = std::make_unique<SceneObject>("Box" + std::to_string(i));
        o->setLocalPosition(boxPosition(i));
        Renderer* r = o->add<Renderer>();
        // Mesh and material cycle with lengths 10 and 3, which share no factor, so the boxes
        // spread over 30 pairs of about 333 each. Box 13, for example, gets mesh 3 and material 1.
        r->mesh = meshes[static_cast<size_t>(i % kMeshes)];
        r->materials = {materials[static_cast<size_t>(i % 3)]};
        scene.addRoot(std::move(o));
      }
    }
    WindowOptions o;
    o.vsync = false;
    window = GameWindow::open(*rt, o, &error);
    if (!window) {
      state.SkipWithError(("no window: " + error).c_str());
      return false;
    }
    // The same triangles as the bare draw: no shadow pass (the level frames measure that).
    window->renderSettings().shadows = false;
    return true;
  }
};

void BM_Render10kBoxesOf10Meshes(benchmark::State& state) {
  Fixture f;
  if (!f.open(state, true)) return;
  for (int i = 0; i < 5; ++i) {
    f.window->pumpEvents();
    f.rt->frame(1.0 / 60);
  }
  for (auto _ : state) {
    f.window->pumpEvents();
    f.rt->frame(1.0 / 60);
  }
  // Figures of the last frame alone; nothing in this scene is moved between frames, so it stands
  // for the others.
  render::FrameStats s = f.window->lastFrameStats();
  state.counters["draws"] = s.drawCalls;
  state.counters["triangles"] = static_cast<double>(s.triangles);
}

// Locations 0, 1 and 3 must match the attribute calls below. The normal goes through unchanged,
// which is correct only because the boxes are unrotated and scaled evenly.
const char* kBareVs = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 3) in vec4 aOffsetScale;
uniform mat4 uViewProj;
out vec3 vNormal;
void main() {
  vNormal = aNormal;
  gl_Position = uViewProj * vec4(aPos * aOffsetScale.w + aOffsetScale.xyz, 1.0);
}
)";
const char* kBareFs = R"(#version 330 core
in vec3 vNormal;
uniform vec3 uLightDir;
out vec4 fragColor;
void main() {
  float d = max(dot(normalize(vNormal), -uLightDir), 0.0);
  fragColor = vec4(vec3(0.5, 0.6, 0.4) * (0.4 + d), 1.0);
}
)";

// The same boxes as one instanced draw of one unit box, each instance an offset and a size.
void BM_Render10kBoxesOneInstancedDraw(benchmark::State& state) {
  Fixture f;
  if (!f.open(state, false)) return;
  std::string error;
  // Needs a current GL context, so it comes after open(); 0 means the build failed and error holds
  // the reason.
  GLuint program = render::buildProgram(kBareVs, kBareFs, &error);
  if (!program) {
    state.SkipWithError(error.c_str());
    return;
  }
  render::MeshData box = render::buildMesh(Mesh{"Unit", "box", {1, 1, 1}, {}});
  std::vector<float> inst;
  for (int i = 0; i < kBoxes; ++i) {
    Vec3 p = boxPosition(i);
    // Four floats per box, the 16-byte stride used for attribute 3. The size follows the same i %
    // kMeshes rule as the scene's boxes.
    inst.insert(inst.end(), {p.x, p.y, p.z, meshSize(i % kMeshes).x});
  }
  GLuint vao = 0, vbo = 0, ibo = 0, ivbo = 0;
  glGenVertexArrays(1, &vao);
  glBindVertexArray(vao);
  glGenBuffers(1, &vbo);
  glBindBuffer(GL_ARRAY_BUFFER, vbo);
  glBufferData(GL_ARRAY_BUFFER,
               static_cast<GLsizeiptr>(box.vertices.size() * sizeof(render::Vertex)),
               box.vertices.data(), GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  // The call records the buffer bound to GL_ARRAY_BUFFER at that moment, so both vertex attributes
  // are set up before ivbo is bound.
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(render::Vertex),
                        reinterpret_cast<void*>(offsetof(render::Vertex, px)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(render::Vertex),
                        reinterpret_cast<void*>(offsetof(render::Vertex, nx)));
  glGenBuffers(1, &ivbo);
  glBindBuffer(GL_ARRAY_BUFFER, ivbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(inst.size() * sizeof(float)), inst.data(),
               GL_STATIC_DRAW);
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, 16, nullptr);
  // Advances attribute 3 once per instance instead of once per vertex.
  glVertexAttribDivisor(3, 1);
  glGenBuffers(1, &ibo);
  // The vertex array stores this binding, so the index buffer is bound while vao is, and vao is
  // released first.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER,
               static_cast<GLsizeiptr>(box.indices.size() * sizeof(uint32_t)), box.indices.data(),
               GL_STATIC_DRAW);
  glBindVertexArray(0);
  SDL_Window* win = SDL_GL_GetCurrentWindow();
  // The aspect ratio must fit the viewport in frame(). The scene's camera sets only its far plane,
  // so the 60 degrees and 0.3 here have to agree with that component's defaults for the views to
  // match.
  gl::Mat4 viewProj = gl::perspective(60, 1280.0f / 720.0f, 0.3f, 500) *
                      gl::viewMatrix(kCameraAt, cameraRotation());
  auto frame = [&] {
    glViewport(0, 0, 1280, 720);
    glClearColor(0.5f, 0.6f, 0.8f, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glUseProgram(program);
    glUniformMatrix4fv(glGetUniformLocation(program, "uViewProj"), 1, GL_FALSE, viewProj.data());
    glUniform3f(glGetUniformLocation(program, "uLightDir"), 0.35f, -0.8f, 0.45f);
    glBindVertexArray(vao);
    // The null pointer is an offset of 0 into the bound index buffer.
    glDrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(box.indices.size()), GL_UNSIGNED_INT,
                            nullptr, kBoxes);
    glBindVertexArray(0);
    SDL_GL_SwapWindow(win);
  };
  for (int i = 0; i < 5; ++i) frame();
  for (auto _ : state) frame();
  state.counters["draws"] = 1;
  // A box of 36 indices gives 36 / 3 * 10000 = 120000 triangles.
  state.counters["triangles"] = static_cast<double>(box.indices.size() / 3 * kBoxes);
  // Deleted while f still holds the window and its context.
  glDeleteBuffers(1, &vbo);
  glDeleteBuffers(1, &ivbo);
  glDeleteBuffers(1, &ibo);
  glDeleteVertexArrays(1, &vao);
  glDeleteProgram(program);
}

// The level-like fixture with the sun's shadows on and off, same run.
void levelFrame(benchmark::State& state, bool shadows) {
  TypeRegistry registry;
  registerBuiltins(registry);
  registerRenderTypes(registry);
  Runtime rt(scaleAssetDir(), registry);
  rt.setSceneTable({{"Bench", "scenes/fixtures/render_level.json"}});
  if (!rt.loadSceneNow("Bench")) {
    state.SkipWithError("cannot load the level fixture");
    return;
  }
  WindowOptions o;
  o.vsync = false;
  std::string error;
  auto window = GameWindow::open(rt, o, &error);
  if (!window) {
    state.SkipWithError(("no window: " + error).c_str());
    return;
  }
  // Set before the warm-up, so the ten untimed frames already run with the setting being measured.
  window->renderSettings().shadows = shadows;
  for (int i = 0; i < 10; ++i) {
    window->pumpEvents();
    rt.frame(1.0 / 60);
  }
  for (auto _ : state) {
    window->pumpEvents();
    rt.frame(1.0 / 60);
  }
  render::FrameStats s = window->lastFrameStats();
  state.counters["draws"] = s.drawCalls;
  state.counters["triangles"] = static_cast<double>(s.triangles);
}
void BM_LevelFrame_ShadowsOn(benchmark::State& state) {
  levelFrame(state, true);
}
void BM_LevelFrame_ShadowsOff(benchmark::State& state) {
  levelFrame(state, false);
}
// Both variants run the same fixed number of frames, so their averages cover equal stretches of
// the scene.
BENCHMARK(BM_LevelFrame_ShadowsOn)->Unit(benchmark::kMillisecond)->Iterations(200);
BENCHMARK(BM_LevelFrame_ShadowsOff)->Unit(benchmark::kMillisecond)->Iterations(200);

BENCHMARK(BM_Render10kBoxesOf10Meshes)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_Render10kBoxesOneInstancedDraw)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace
