// What the GL driver takes for the calls of one disc, in a real window (Mesa under Xvfb here):
// the figure that the program's own per-vertex work is to be compared with.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>

#include "e2e/x_server.h"
#include "platform/glut.h"
#include "render/disc.h"
#include "scene/planet.h"

namespace {

void driverDisc(benchmark::State& state) {
    const planet body(7, 0.1f, 1, 0.8f, 0.8f, 0.8f);
    const auto outline = discOutline(body);
    const int discs = 1000;
    for (auto _ : state) {
        for (int i = 0; i < discs; ++i) {
            glColor3f(body.red, body.green, body.blue);
            glBegin(GL_POLYGON);
            for (const discVertex& v : outline)
                glVertex3d(v.x, v.y, v.z);
            glEnd();
        }
        glFinish(); // the driver's whole work, rasterising included
    }
    state.counters["s/vertex"] = benchmark::Counter(
        static_cast<double>(discs) * discSegments * static_cast<double>(state.iterations()),
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(driverDisc);

} // namespace

int main(int argc, char** argv) {
    // GLUT opens $DISPLAY: this process's own Xvfb.
    setenv("DISPLAY", processServer().display().c_str(), 1);
    glutInit(&argc, argv);
    glutInitDisplayMode(GLUT_DOUBLE | GLUT_RGB);
    glutInitWindowSize(250, 250);
    glutCreateWindow("driver benchmark");
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(-15, 15, -15, 15, -1, 1);
    std::printf("GL renderer: %s\n", reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
