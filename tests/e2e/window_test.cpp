// The built program in a real X server, driven by XTest and checked on its read-back picture.
#include <X11/Xatom.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

#include "e2e/map_requests.h"
#include "e2e/picture.h"
#include "e2e/program_run.h"
#include "e2e/sky_model.h"
#include "e2e/target.h"
#include "e2e/x_client.h"
#include "e2e/x_server.h"

namespace {

using namespace std::chrono_literals;

constexpr unsigned leftButton = 1, middleButton = 2, rightButton = 3;
// Far more steps than the program takes in the few seconds a test lets it run.
constexpr int maxSteps = 400000;
// How often a test of the program's start starts it: a start that fails one time in a few
// (a race with the window manager) fails one of these.
constexpr int starts = 20;

// This process's own Xvfb: the tests never touch a display they did not start.
std::string displayName() {
    return processServer().display();
}

// A few bodies of distinct colours: two inside the belt, one fast near the centre, two outside.
const std::vector<skyRecord> fixture = {
    {3.0f, 0.8f, 0.3f, 1, 0, 0},  {4.8f, 0.7f, 2.5f, 0, 1, 0},  {1.5f, 0.45f, 5.0f, 1, 0, 1},
    {10.0f, 1.0f, 4.0f, 0, 0, 1}, {12.5f, 1.2f, 1.0f, 1, 1, 0},
};

std::string fileText(const std::vector<skyRecord>& records) {
    std::string text;
    for (const skyRecord& r : records) {
        for (float v : r)
            text += std::to_string(v) + " ";
        text += "\n";
    }
    return text;
}

class ProgramWindow : public ::testing::Test {
  protected:
    void TearDown() override {
        if (HasFailure() && window) {
            const std::filesystem::path dir = FAILURE_DIR;
            std::filesystem::create_directories(dir);
            const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
            writePng(x.grab(window), (dir / (std::string(info->name()) + ".png")).string());
        }
    }

    // Starts the program in a fresh directory and waits for its first drawing; command and
    // title are the tested program's unless given.
    void start(const std::string* planetsTxt, const std::vector<std::string>* command = nullptr,
               const std::string* title = nullptr) {
        if (planetsTxt)
            dir.write("planets.txt", *planetsTxt);
        if (!title)
            title = &program.title;
        run = std::make_unique<programRun>(command ? *command : program.command, dir.path(),
                                           displayName());
        window = x.waitForWindow(*title, 10s);
        ASSERT_NE(window, 0u) << "no window titled " << *title << "; the windows are:\n"
                              << x.describeWindows(DefaultRootWindow(x.display()), 2);
        ASSERT_TRUE(x.waitForDrawing(window, 10s, shown)) << "nothing drawn";
    }
    void start(const std::vector<skyRecord>& records) {
        const std::string text = fileText(records);
        start(&text);
    }

    // A press of the right button over the window, then the picture once it stands still.
    void stop(unsigned button = rightButton) {
        x.click(window, button);
        ASSERT_TRUE(x.waitForStill(window, 300ms, 10s, shown)) << "the picture keeps changing";
    }

    // The states the stopped picture shows; the test fails if there are none.
    std::vector<skyState> states(const std::vector<skyRecord>& records) {
        auto found = statesMatching(shown, viewFor(shown.width, shown.height), records, maxSteps);
        EXPECT_FALSE(found.empty())
            << "no number of steps puts every body where the picture shows it";
        return found;
    }

    void expectOnlyTheSceneLit(const std::vector<skyBody>& sky, std::size_t fileBodies) {
        const auto stray =
            unexplainedPixels(shown, viewFor(shown.width, shown.height), sky, fileBodies);
        EXPECT_TRUE(stray.empty()) << "lit where nothing should be: " << stray.front();
    }

    // Moving, the picture changes again and again; one late redraw alone would change it once.
    void expectMotion() {
        picture last = x.grab(window);
        for (int change = 0; change < 3; ++change)
            ASSERT_TRUE(x.waitForPicture(window, 10s, [&](const picture& p) {
                const bool moved = p != last;
                last = p;
                return moved;
            })) << "the motion did not go on";
        EXPECT_TRUE(run->running());
    }

    // Ends the program and waits for its window to go, so that the next start's window is not
    // taken for it.
    void end() {
        run.reset();
        ASSERT_TRUE(x.waitUntilGone(window, 10s)) << "the window stayed after its program ended";
        window = 0;
    }

    // For the program to hear of a change and finish the picture it was drawing, which under a
    // sanitizer and a busy machine takes a while: until it has used no CPU for a tenth of a second,
    // or 3 s have gone. A program that goes on working is caught by what is measured after.
    void settle() {
        const auto from = std::chrono::steady_clock::now();
        double last = cpuSeconds(run->pid());
        do {
            std::this_thread::sleep_for(100ms);
            const double now = cpuSeconds(run->pid());
            if (now == last)
                return;
            last = now;
        } while (std::chrono::steady_clock::now() - from < 3s);
    }

    // The share of one core that the program uses over `span`.
    double cpuShareOver(std::chrono::milliseconds span) {
        const double before = cpuSeconds(run->pid());
        const auto from = std::chrono::steady_clock::now();
        std::this_thread::sleep_for(span);
        const double used = cpuSeconds(run->pid()) - before;
        return used /
               std::chrono::duration<double>(std::chrono::steady_clock::now() - from).count();
    }

    const programTarget& program = testedProgram();
    xClient x{displayName()};
    scratchDir dir;
    std::unique_ptr<programRun> run;
    Window window = 0;
    picture shown;
};

TEST_F(ProgramWindow, OpensOneDoubleBufferedRgbWindowOf250At100TitledWithItsPathAndClassed) {
    ASSERT_NO_FATAL_FAILURE(start(fixture));
    const windowGeometry g = x.geometry(window);
    EXPECT_EQ(g.x, program.clientX);
    EXPECT_EQ(g.y, program.clientY);
    EXPECT_EQ(g.width, 250);
    EXPECT_EQ(g.height, 250);
    EXPECT_EQ(x.title(window), program.title);
    EXPECT_EQ(x.windowClass(window), program.windowClass);
    EXPECT_TRUE(x.isDoubleBufferedRgb(program.drawsInChildWindow ? x.firstChild(window) : window));
}

// A window manager reads WM_CLASS, the title and the icon when a window asks to be mapped, and
// matches the window with its desktop entry and rules by the class then: the one map request
// of every start must carry them all.
TEST_F(ProgramWindow, EveryStartAsksOnceToBeMappedWithItsClassTitleAndIcon) {
    if (!program.namesItsWindow)
        GTEST_SKIP() << program.whoNamesTheWindow;
    mapRequestLog manager(displayName());
    dir.write("planets.txt", fileText(fixture));
    for (int startNumber = 0; startNumber < starts; ++startNumber) {
        SCOPED_TRACE(testing::Message() << "start " << startNumber + 1);
        // X gives the ids of a client that has gone to the next one: only this start's count.
        const std::size_t earlier = manager.requests().size();
        run = std::make_unique<programRun>(program.command, dir.path(), displayName());
        // The program waits in glutCreateWindow until its map is granted, so it is served
        // meanwhile.
        window = 0;
        for (int tries = 0; tries < 200 && !window; ++tries) {
            manager.serve(20ms);
            window = x.waitForWindow(program.title, 0ms);
        }
        ASSERT_NE(window, 0u) << "no window titled " << program.title;
        ASSERT_TRUE(x.waitForDrawing(window, 10s, shown)) << "nothing drawn";
        manager.serve(100ms); // and whatever it asks for once shown

        std::vector<mapRequest> asked;
        for (std::size_t i = earlier; i < manager.requests().size(); ++i)
            if (manager.requests()[i].window == window)
                asked.push_back(manager.requests()[i]);
        ASSERT_EQ(asked.size(), 1u) << "map requests of the window";
        EXPECT_EQ(asked.front().windowClass, program.windowClass);
        EXPECT_EQ(asked.front().netWmName, program.title);
        EXPECT_EQ(asked.front().iconItems, x.property(window, "_NET_WM_ICON").size());
        EXPECT_GT(asked.front().iconItems, 0u) << "no icon";
        ASSERT_NO_FATAL_FAILURE(end());
    }
}

// GLUT takes its own options out of the command line, and they do what freeglut makes them do:
// naming the window at its map changes none of them.
TEST_F(ProgramWindow, GlutsOwnOptionsStillDoWhatTheySay) {
    if (!program.namesItsWindow)
        GTEST_SKIP() << program.whoNamesTheWindow;
    struct glutOption {
        std::vector<std::string> words;
        std::string displayVariable; // DISPLAY in the program's environment
        windowGeometry expected;
    };
    const windowGeometry usual{100, 100, 250, 250, true};
    const glutOption options[] = {
        // As if glutInitWindowSize and Position were called, GLUT says: the program's own calls,
        // which come after glutInit, take their place.
        {{"-geometry", "320x200+40+50"}, displayName(), usual},
        {{"-display", displayName()}, ":64999", usual}, // no such display: the option wins
        {{"-sync"}, displayName(), usual},
    };
    dir.write("planets.txt", fileText(fixture));
    for (const glutOption& option : options) {
        SCOPED_TRACE(option.words.front());
        std::vector<std::string> command = program.command;
        command.insert(command.end(), option.words.begin(), option.words.end());
        run = std::make_unique<programRun>(command, dir.path(), option.displayVariable);
        window = x.waitForWindow(program.title, 10s);
        ASSERT_NE(window, 0u) << "no window; standard error: " << run->standardError();
        ASSERT_TRUE(x.waitForDrawing(window, 10s, shown)) << "nothing drawn";
        const windowGeometry g = x.geometry(window);
        EXPECT_EQ(std::vector<int>({g.x, g.y, g.width, g.height}),
                  std::vector<int>({option.expected.x, option.expected.y, option.expected.width,
                                    option.expected.height}));
        EXPECT_EQ(x.windowClass(window), program.windowClass);
        ASSERT_NO_FATAL_FAILURE(end());
    }
}

// Task bars show _NET_WM_ICON: for each picture its width and height, then its pixels as
// 0xAARRGGBB. The installed icon's picture has the sun's yellow at its centre, opaque black
// between the orbits above it, and rounded transparent corners. On Windows the program's icon
// resource gets there through Wine.
TEST_F(ProgramWindow, ItsIconIsThePackagesAtTheSizesTaskBarsShow) {
    ASSERT_NO_FATAL_FAILURE(start(fixture));
    const std::vector<unsigned long> icon = x.property(window, "_NET_WM_ICON");
    std::vector<unsigned long> sizes;
    for (std::size_t at = 0; at + 2 <= icon.size();) {
        const unsigned long width = icon[at], height = icon[at + 1];
        SCOPED_TRACE(testing::Message() << width << " x " << height);
        ASSERT_EQ(width, height);
        ASSERT_LE(at + 2 + width * height, icon.size()) << "cut short";
        const auto pixel = [&](unsigned long column, unsigned long row) {
            return icon[at + 2 + row * width + column] & 0xffffffffUL;
        };
        EXPECT_EQ(pixel(width / 2, height / 2), 0xffffd933UL) << "the sun, opaque";
        EXPECT_EQ(pixel(width / 2, height / 4), 0xff000000UL) << "the sky between the orbits";
        EXPECT_EQ(pixel(0, 0) >> 24, 0u) << "the corner is not transparent";
        EXPECT_EQ(pixel(width - 1, height - 1) >> 24, 0u) << "the corner is not transparent";
        sizes.push_back(width);
        at += 2 + width * height;
    }
    EXPECT_EQ(sizes, program.iconSizes);
}

// argv[0] is the title, and a path holds whatever letters its folders have: window managers show
// _NET_WM_NAME (UTF-8) where they know it, WM_NAME otherwise, which is Latin-1 unless it says it
// is compound text.
TEST_F(ProgramWindow, StartedUnderANameInAnyLanguageItIsTitledWithThatName) {
    if (!program.namesItsWindow)
        GTEST_SKIP() << program.whoNamesTheWindow;
    const std::string name = "plan\xc3\xa8tes \xe2\x98\x83"; // planètes ☃, in UTF-8
    std::filesystem::create_symlink(program.command.front(), dir.path() / name);
    const std::vector<std::string> command{"./" + name};
    const std::string title = command.front();
    const std::string text = fileText(fixture);
    ASSERT_NO_FATAL_FAILURE(start(&text, &command, &title));
    using typedText = std::pair<std::string, std::string>;
    EXPECT_EQ(x.textProperty(window, "_NET_WM_NAME"), typedText("UTF8_STRING", title));
    EXPECT_EQ(x.textProperty(window, "WM_NAME"), typedText("COMPOUND_TEXT", title));
    EXPECT_EQ(x.textProperty(window, "_NET_WM_ICON_NAME").second, title);
    EXPECT_EQ(x.textProperty(window, "WM_ICON_NAME").second, title);
    EXPECT_EQ(x.windowClass(window), program.windowClass);
}

TEST_F(ProgramWindow, FirstPictureShowsEveryBodyOnItsOrbitAndNothingElse) {
    ASSERT_NO_FATAL_FAILURE(start(fixture));
    ASSERT_NO_FATAL_FAILURE(stop());
    const auto found = states(fixture);
    ASSERT_FALSE(found.empty());
    expectOnlyTheSceneLit(found[found.size() / 2].sky, fixture.size());
    EXPECT_TRUE(centrePointIsGrey(shown)) << "the centre point takes the last body's colour";
    for (const rgb& c : shown.pixels)
        ASSERT_TRUE(c.isBlack() || !near(c, {255, 255, 255})) << "white is only in the first frame";
}

// Each step turns a body by its own Kepler speed: after many steps the fast inner bodies and the
// slow outer ones must all stand where one common step count puts them.
TEST_F(ProgramWindow, AfterManyStepsEveryBodyHasMovedByItsOwnSpeed) {
    ASSERT_NO_FATAL_FAILURE(start(fixture));
    constexpr int enough = 600; // the fastest body is then 2.9 radians along, the slowest 0.12
    std::vector<skyState> found;
    for (int attempt = 0; attempt < 20; ++attempt) {
        std::this_thread::sleep_for(1s);
        ASSERT_NO_FATAL_FAILURE(stop());
        found = states(fixture);
        ASSERT_FALSE(found.empty());
        if (found.front().steps >= enough)
            break;
        x.click(window, leftButton);
    }
    ASSERT_GE(found.front().steps, enough) << "the program ran too few steps to tell";
    expectOnlyTheSceneLit(found[found.size() / 2].sky, fixture.size());
}

TEST_F(ProgramWindow, RightPressStopsTheMotionAndAReleaseAloneChangesNothing) {
    ASSERT_NO_FATAL_FAILURE(start(fixture));
    ASSERT_NO_FATAL_FAILURE(stop(rightButton));
    EXPECT_TRUE(x.staysAs(window, shown, 600ms));

    // Press on the bare root window, where no client listens, and release over the program's
    // window: the program gets the release and nothing else.
    x.movePointer(20, 20);
    x.pressButton(leftButton);
    const windowGeometry g = x.geometry(window);
    x.movePointer(g.x + g.width / 2, g.y + g.height / 2);
    x.releaseButton(leftButton);
    EXPECT_TRUE(x.staysAs(window, shown, 600ms)) << "a left release set the motion going";
}

TEST_F(ProgramWindow, LeftPressRunsTheMotionAgainAndMiddlePressStopsIt) {
    ASSERT_NO_FATAL_FAILURE(start(fixture));
    ASSERT_NO_FATAL_FAILURE(stop(rightButton));
    const picture stopped = shown;

    x.click(window, leftButton);
    EXPECT_TRUE(x.waitForPicture(window, 5s, [&](const picture& p) { return p != stopped; }))
        << "a left press did not set the motion going";

    ASSERT_NO_FATAL_FAILURE(stop(middleButton));
    EXPECT_TRUE(x.staysAs(window, shown, 600ms));
    EXPECT_FALSE(states(fixture).empty()) << "after running again, the bodies left their orbits";
}

TEST_F(ProgramWindow, ResizedStoppedWindowKeepsTheAnglesWithTheShorterSideSpanning30) {
    ASSERT_NO_FATAL_FAILURE(start(fixture));
    ASSERT_NO_FATAL_FAILURE(stop());
    const auto found = states(fixture);
    ASSERT_FALSE(found.empty());

    for (const auto& size : {std::pair{500, 250}, std::pair{250, 500}}) {
        SCOPED_TRACE(testing::Message() << size.first << " x " << size.second);
        const skyView view = viewFor(size.first, size.second);
        x.resize(window, size.first, size.second);
        const skyState* match = nullptr;
        const bool redrawn = x.waitForPicture(window, 5s, [&](const picture& p) {
            if (p.width != size.first || p.height != size.second)
                return false;
            for (const auto& sky : found)
                if (skyMatches(p, view, sky.sky, fixture.size())) {
                    shown = p;
                    match = &sky;
                    return true;
                }
            return false;
        });
        ASSERT_TRUE(redrawn) << "the bodies are not where the stopped angles put them";
        expectOnlyTheSceneLit(match->sky, fixture.size());
    }
}

TEST_F(ProgramWindow, TwoRunsDrawTheSameScene) {
    for (int runNumber = 0; runNumber < 2; ++runNumber) {
        SCOPED_TRACE(runNumber);
        ASSERT_NO_FATAL_FAILURE(start(fixture));
        ASSERT_NO_FATAL_FAILURE(stop());
        EXPECT_FALSE(states(fixture).empty());
        ASSERT_NO_FATAL_FAILURE(end());
    }
}

TEST_F(ProgramWindow, MissingFileOrADirectoryInItsPlaceGivesTheMessageAndStatus1) {
    for (const bool directory : {false, true}) {
        SCOPED_TRACE(directory ? "a directory" : "no file");
        std::filesystem::remove_all(dir.path() / "planets.txt");
        if (directory)
            std::filesystem::create_directory(dir.path() / "planets.txt");
        programRun failing(program.command, dir.path(), displayName());
        EXPECT_EQ(failing.waitForExit(10s), 1);
        EXPECT_EQ(failing.standardOutput(),
                  "Unable to open the planet definitions file." + program.lineEnd);
    }
}

TEST_F(ProgramWindow, TextInsideARecordWarnsOnceAndDrawsTheBodiesBeforeIt) {
    const std::string text = "3 0.8 0.3 1 0 0\n4.8 0.7 oops 0 1 0\n12.5 1.2 1 1 1 0\n";
    ASSERT_NO_FATAL_FAILURE(start(&text));
    ASSERT_NO_FATAL_FAILURE(stop());
    EXPECT_EQ(run->standardOutput(), "");
    EXPECT_EQ(run->standardError(),
              "planets.txt:2: expected a number, found \"oops\"; reading stopped after 1 body" +
                  program.lineEnd);
    const std::vector<skyRecord> first{fixture[0]};
    const auto found = states(first);
    ASSERT_FALSE(found.empty());
    expectOnlyTheSceneLit(found[found.size() / 2].sky, first.size()); // no green, no yellow
}

// A paint program's colours and a negative disc radius: drawn as GL draws them, the colour
// clamped to 1 and the disc at its size, and told on standard error, a line for each.
TEST_F(ProgramWindow, ValuesDrawnOtherwiseThanWrittenAreToldAndDrawnAsBefore) {
    const std::string text = "3 0.8 0.3 255 128 0\n4.8 -0.7 2.5 0 1 0\n";
    ASSERT_NO_FATAL_FAILURE(start(&text));
    ASSERT_NO_FATAL_FAILURE(stop());
    EXPECT_EQ(run->standardOutput(), "");
    EXPECT_EQ(run->standardError(),
              "planets.txt:1: a colour of 255 is above 1: colours run from 0 to 1, so it is drawn "
              "as 1" +
                  program.lineEnd +
                  "planets.txt:2: a disc radius of -0.7 is below 0: the disc is drawn as its "
                  "size, 0.7" +
                  program.lineEnd);
    const std::vector<skyRecord> drawn{{3.0f, 0.8f, 0.3f, 1, 1, 0}, {4.8f, 0.7f, 2.5f, 0, 1, 0}};
    const auto found = states(drawn);
    ASSERT_FALSE(found.empty());
    expectOnlyTheSceneLit(found[found.size() / 2].sky, drawn.size());
}

// A manager may tell the minimise in either property alone: ICCCM's WM_STATE (matchbox does)
// or EWMH's _NET_WM_STATE (a manager that keeps WM_STATE Normal for a window it hides, as EWMH
// allows). With no manager running, the test writes each as a manager would, and takes it back.
TEST_F(ProgramWindow, EitherPropertyOfTheManagersAloneKeepsItStillUntilTakenBack) {
    if (!program.namesItsWindow)
        GTEST_SKIP() << program.whoNamesTheWindow;
    Display* dpy = x.display();
    const Atom wmState = XInternAtom(dpy, "WM_STATE", False);
    const Atom netWmState = XInternAtom(dpy, "_NET_WM_STATE", False);
    const unsigned long iconic[] = {3, 0}, normal[] = {1, 0}; // the state, and no icon window
    const unsigned long hidden[] = {XInternAtom(dpy, "_NET_WM_STATE_HIDDEN", False)};
    const struct {
        const char* name;
        Atom property, type;
        const unsigned long *minimised, *shown;
        int minimisedCount, shownCount;
    } cases[] = {
        {"WM_STATE Iconic", wmState, wmState, iconic, normal, 2, 2},
        {"_NET_WM_STATE_HIDDEN", netWmState, XA_ATOM, hidden, nullptr, 1, 0},
    };
    ASSERT_NO_FATAL_FAILURE(start(fixture));
    for (const auto& told : cases) {
        SCOPED_TRACE(told.name);
        const auto write = [&](const unsigned long* items, int count) {
            XChangeProperty(dpy, window, told.property, told.type, 32, PropModeReplace,
                            reinterpret_cast<const unsigned char*>(items), count);
            XSync(dpy, False);
        };
        write(told.minimised, told.minimisedCount);
        settle();
        EXPECT_LE(cpuShareOver(2s), 0.02);
        write(told.shown, told.shownCount);
        ASSERT_NO_FATAL_FAILURE(expectMotion());
    }
}

// Real window managers from Debian, each started on the test process's own Xvfb for the test's
// length. Each frames the program's window in a way of its own, reads its names at its own
// moment, and minimises it in its own way: a start that works under one may show nothing under
// another, and a minimise that one tells freeglut of another may not.
struct windowManager {
    const char* name;
    std::vector<std::string> command; // its first word looked for on PATH
    bool ewmh;                        // knows EWMH (twm does not)
    bool sessionBus; // reads its settings over D-Bus, from a session bus of the test's own
    std::vector<std::string> environment = {}; // more of it, as VARIABLE=value
};
const windowManager managers[] = {
    {"fluxbox", {"fluxbox"}, true, false},
    {"icewm", {"icewm"}, true, false},
    {"openbox", {"openbox"}, true, false},
    {"xfwm4", {"xfwm4"}, true, true},
    {"metacity", {"metacity"}, true, false},
    {"twm", {"twm"}, false, false},
    // GNOME's, on X11: it composites, and keeps a minimised window mapped and viewable.
    {"mutter", {"mutter", "--x11"}, true, true},
    // Its standard profile, so that it starts on a desktop and not on its first-run wizard.
    // Started as enlightenment_start starts it (E_START), but as the test's own child, which
    // ends with the test: a child of enlightenment_start's outlives a test that ends it.
    {"enlightenment",
     {"enlightenment", "-profile", "standard"},
     true,
     true,
     {"E_START=enlightenment_start"}},
    {"matchbox", {"matchbox-window-manager"}, true, false},
};

const windowManager& managerNamed(const std::string& name) {
    for (const windowManager& wm : managers)
        if (name == wm.name)
            return wm;
    throw std::invalid_argument("no window manager " + name);
}

void PrintTo(const windowManager& wm, std::ostream* out) {
    *out << wm.name;
}

class UnderAnyWindowManager : public ProgramWindow {
  protected:
    void startManager(const windowManager& wm) {
        const std::string path = onPath(wm.command.front());
        ASSERT_FALSE(path.empty())
            << wm.command.front() << " is not on PATH (make test installs it)";
        std::vector<std::string> command = wm.command;
        command.front() = path;
        std::vector<std::string> environment = wm.environment;
        if (wm.sessionBus) {
            // A bus of the test's own, whose children end with it. No accessibility bus is
            // wanted.
            const std::string bus = "unix:path=" + (managerDir.path() / "bus").string();
            sessionBus = std::make_unique<programRun>(
                std::vector<std::string>{"dbus-daemon", "--session", "--nofork",
                                         "--address=" + bus},
                managerDir.path(), displayName());
            environment.insert(environment.end(),
                               {"DBUS_SESSION_BUS_ADDRESS=" + bus, "NO_AT_BRIDGE=1"});
            for (int i = 0; i < 200 && !std::filesystem::exists(managerDir.path() / "bus"); ++i)
                std::this_thread::sleep_for(10ms);
        }
        // env runs the manager in its own place: the manager is still the test's child.
        if (!environment.empty()) {
            environment.insert(environment.begin(), "env");
            command.insert(command.begin(), environment.begin(), environment.end());
        }
        manager = std::make_unique<programRun>(command, managerDir.path(), displayName());
        ASSERT_TRUE(x.waitForWindowManager(30s, wm.ewmh))
            << wm.name << " did not start; its standard error:\n"
            << manager->standardError();
        managerShown = &wm;
    }

    // Minimised for `span`: the share of one core that the program used meanwhile. Every
    // manager tells the minimise in WM_STATE; some keep the window viewable all the same.
    double cpuShareWhileMinimised(std::chrono::seconds span) {
        constexpr long iconicState = 3;
        x.minimise(window);
        EXPECT_TRUE(x.waitUntil(5s, [&] { return x.wmState(window) == iconicState; }))
            << "the window manager did not minimise it";
        settle();
        return cpuShareOver(span);
    }

    // Shown again, as a task bar does it: EWMH's activation, or for twm the map that ICCCM
    // gives a client. Managers animate the restore over the screen, and the window is exposed
    // piece by piece meanwhile, so the first pictures can be part old and part new: the ones
    // that count come after a pause.
    void restore() {
        constexpr long normalState = 1;
        if (managerShown != nullptr && managerShown->ewmh)
            x.activate(window);
        else
            x.restore(window);
        ASSERT_TRUE(x.waitUntil(5s, [&] {
            return x.wmState(window) == normalState && x.geometry(window).viewable;
        })) << "the window did not come back";
        ASSERT_TRUE(x.waitForDrawing(window, 10s, shown)) << "nothing drawn once restored";
        std::this_thread::sleep_for(500ms);
    }

    scratchDir managerDir;
    std::unique_ptr<programRun> sessionBus, manager;
    const windowManager* managerShown = nullptr;
};

class UnderEachWindowManager : public UnderAnyWindowManager,
                               public testing::WithParamInterface<windowManager> {};

// Every start shows the window, drawn, in the one frame that its one map gets; and soon: a
// start that waits for a deadline, or for a manager that never answers, is late every time.
TEST_P(UnderEachWindowManager, EveryStartShowsTheWindowDrawnInOneFrameWithinASecond) {
    if (!program.namesItsWindow)
        GTEST_SKIP() << program.whoNamesTheWindow;
    ASSERT_NO_FATAL_FAILURE(startManager(GetParam()));
    dir.write("planets.txt", fileText(fixture));
    std::vector<double> firstPictureMs;
    for (int startNumber = 0; startNumber < starts; ++startNumber) {
        SCOPED_TRACE(testing::Message() << "start " << startNumber + 1);
        framingLog frames(displayName());
        const auto started = std::chrono::steady_clock::now();
        run = std::make_unique<programRun>(program.command, dir.path(), displayName());
        window = x.waitForWindow(program.title, 10s);
        ASSERT_NE(window, 0u) << "no window shown; the windows are:\n"
                              << x.describeWindows(DefaultRootWindow(x.display()), 2);
        ASSERT_TRUE(x.waitForDrawing(window, 10s, shown)) << "nothing drawn";
        firstPictureMs.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started)
                .count());
        EXPECT_EQ(x.windowClass(window), program.windowClass);
        std::this_thread::sleep_for(100ms); // time for a second map to come, if any does
        EXPECT_EQ(frames.framings(window), 1) << "frames the window was put in";
        EXPECT_TRUE(x.geometry(window).viewable) << "gone after it was shown";
        ASSERT_NO_FATAL_FAILURE(end());
    }
    std::sort(firstPictureMs.begin(), firstPictureMs.end());
    EXPECT_LT(firstPictureMs[firstPictureMs.size() / 2], 1000)
        << "the median start took this long to its first picture, in ms";
}

// Minimised, the program takes no steps, whichever way the manager minimises: some tell freeglut
// that the window is hidden, others only say so in WM_STATE and _NET_WM_STATE (mutter keeps the
// window viewable, Enlightenment and matchbox unmap its frame alone). Restored, it moves on.
// Under Wine, Wine follows the window's X11 state for the program: the openbox case below runs
// there.
TEST_P(UnderEachWindowManager, MinimisedItTakesNoCpuAndRestoredItMovesOn) {
    if (!program.namesItsWindow)
        GTEST_SKIP() << program.whoNamesTheWindow;
    ASSERT_NO_FATAL_FAILURE(startManager(GetParam()));
    ASSERT_NO_FATAL_FAILURE(start(fixture));
    EXPECT_LE(cpuShareWhileMinimised(5s), 0.02);
    ASSERT_NO_FATAL_FAILURE(restore());
    ASSERT_NO_FATAL_FAILURE(expectMotion());
}

INSTANTIATE_TEST_SUITE_P(Debian, UnderEachWindowManager, testing::ValuesIn(managers),
                         [](const testing::TestParamInfo<windowManager>& info) {
                             return std::string(info.param.name);
                         });

// Minimising takes a window manager: openbox.
class UnderWindowManager : public UnderAnyWindowManager {
  protected:
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(startManager(managerNamed("openbox"))); }
};

// GLUT's -iconic: the window starts minimised, and one click on its task bar entry shows it for
// good.
TEST_F(UnderWindowManager, StartedIconicItIsShownByOneActivationAndStays) {
    if (!program.namesItsWindow)
        GTEST_SKIP() << program.whoNamesTheWindow;
    constexpr long normalState = 1, iconicState = 3;
    dir.write("planets.txt", fileText(fixture));
    std::vector<std::string> command = program.command;
    command.push_back("-iconic");
    run = std::make_unique<programRun>(command, dir.path(), displayName());
    window = x.waitForWindow(program.title, 10s, false);
    ASSERT_NE(window, 0u) << "no window titled " << program.title;
    EXPECT_TRUE(x.waitUntil(10s, [&] { return x.wmState(window) == iconicState; }))
        << "WM_STATE is " << x.wmState(window) << ", not Iconic";
    std::this_thread::sleep_for(500ms);
    EXPECT_EQ(x.wmState(window), iconicState) << "it left the Iconic state by itself";
    EXPECT_FALSE(x.geometry(window).viewable);

    x.activate(window);
    ASSERT_TRUE(x.waitUntilShown(window, 5s)) << "one activation did not show it";
    ASSERT_TRUE(x.waitForDrawing(window, 10s, shown)) << "nothing drawn once shown";
    for (int look = 0; look < 10; ++look) {
        std::this_thread::sleep_for(100ms);
        ASSERT_EQ(x.wmState(window), normalState) << "after " << look * 100 << " ms";
        ASSERT_TRUE(x.geometry(window).viewable) << "after " << look * 100 << " ms";
    }
}

// Started iconic, the window is not mapped until the user restores it, which may be never: the
// program reads planets.txt and hears a close all the same, as freeglut's wait for the map no
// longer holds up its start.
class IconicStartUnderWindowManager : public UnderAnyWindowManager,
                                      public testing::WithParamInterface<windowManager> {
  protected:
    void SetUp() override {
        if (!program.namesItsWindow)
            GTEST_SKIP() << program.whoNamesTheWindow;
        ASSERT_NO_FATAL_FAILURE(startManager(GetParam()));
        command = program.command;
        command.push_back("-iconic");
    }

    std::vector<std::string> command;
};

TEST_P(IconicStartUnderWindowManager, ClosedWithNoRestoreItEndsWithStatus0WithinASecond) {
    constexpr long iconicState = 3;
    dir.write("planets.txt", fileText(fixture));
    for (const bool throughManager : {true, false}) {
        SCOPED_TRACE(throughManager ? "_NET_CLOSE_WINDOW to the manager"
                                    : "WM_DELETE_WINDOW to the program");
        run = std::make_unique<programRun>(command, dir.path(), displayName());
        window = x.waitForWindow(program.title, 10s, false);
        ASSERT_NE(window, 0u) << "no window titled " << program.title;
        ASSERT_TRUE(x.waitUntil(10s, [&] { return x.wmState(window) == iconicState; }))
            << "WM_STATE is " << x.wmState(window) << ", not Iconic";
        std::this_thread::sleep_for(500ms); // at rest, as a user would find it
        if (throughManager)
            x.closeThroughManager(window);
        else
            x.askToClose(window);
        EXPECT_EQ(run->waitForExit(1s), 0) << "not ended within a second of the close";
        EXPECT_EQ(run->standardError(), "");
        run.reset();
        window = 0;
    }
}

TEST_P(IconicStartUnderWindowManager, WithNoPlanetsTxtItTellsAtOnceAndEndsWithStatus1) {
    programRun failing(command, dir.path(), displayName());
    EXPECT_EQ(failing.waitForExit(5s), 1) << "not ended, or not with status 1";
    EXPECT_EQ(failing.standardOutput(),
              "Unable to open the planet definitions file." + program.lineEnd);
}

INSTANTIATE_TEST_SUITE_P(Debian, IconicStartUnderWindowManager,
                         testing::Values(managerNamed("openbox"), managerNamed("xfwm4")),
                         [](const testing::TestParamInfo<windowManager>& info) {
                             return std::string(info.param.name);
                         });

// openbox matches its rules with a window when it takes the window on, by WM_CLASS.
class UnderRuleForItsClass : public UnderWindowManager {
  protected:
    void SetUp() override {
        // A rule for the program's class, as a user would write one: its window shown full
        // screen. openbox keeps its defaults for all that the file leaves out.
        std::filesystem::create_directories(managerDir.path() / ".config/openbox");
        managerDir.write(".config/openbox/rc.xml",
                         "<openbox_config xmlns=\"http://openbox.org/3.4/rc\"><applications>"
                         "<application class=\"" +
                             program.windowClass.second + "\" name=\"" + program.windowClass.first +
                             "\"><fullscreen>yes</fullscreen></application>"
                             "</applications></openbox_config>\n");
        UnderWindowManager::SetUp();
    }
};

TEST_F(UnderRuleForItsClass, TheRuleIsApplied) {
    ASSERT_NO_FATAL_FAILURE(start(fixture));
    const Screen* screen = DefaultScreenOfDisplay(x.display());
    EXPECT_TRUE(x.waitForPicture(window, 5s, [&](const picture& p) {
        return p.width == screen->width && p.height == screen->height;
    })) << "the window is not full screen";
}

TEST_F(UnderWindowManager, MinimisedWhileRunningItTakesNoCpuAndRestoredItMovesOn) {
    ASSERT_NO_FATAL_FAILURE(start(fixture));
    EXPECT_LE(cpuShareWhileMinimised(5s), 0.02);
    ASSERT_NO_FATAL_FAILURE(restore());
    ASSERT_NO_FATAL_FAILURE(expectMotion());
}

TEST_F(UnderWindowManager, StoppedBeforeMinimisingItIsStillStoppedWhenRestored) {
    ASSERT_NO_FATAL_FAILURE(start(fixture));
    ASSERT_NO_FATAL_FAILURE(stop());
    const picture stopped = shown;
    EXPECT_LE(cpuShareWhileMinimised(1s), 0.02);
    ASSERT_NO_FATAL_FAILURE(restore());
    EXPECT_TRUE(x.waitForPicture(window, 5s, [&](const picture& p) { return p == stopped; }))
        << "restored, it shows another picture";
    EXPECT_TRUE(x.staysAs(window, stopped, 1s)) << "restoring set it moving";
}

} // namespace
