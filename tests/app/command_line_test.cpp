/*
 * Runs the real game binary as a child process and judges it from outside, by its exit status, its
 * printed text and the files it leaves. Arguments pass through start, which forks with a pipe, and
 * finish, which drains the pipe and collects the status; run joins the two for tests that need
 * just one process at a time. The fixture gives each test its own data folder, which is also how
 * separate runs in one test share saved state. The window tests build on the same fixture and are
 * skipped where there is no display.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <thread>

namespace fs = std::filesystem;

namespace {

struct Run {
    // The exit code, or -1 when the child could not be started or did not exit normally, for
    // instance when a signal ended it.
    int status;
    std::string output;  // stdout and stderr together
};

// The game binary started with arguments (no shell: fork + execv), its
// stdout and stderr together on one pipe.
struct Child {
    // A negative pid marks a child that never started; finish tests for it before touching the
    // pipe.
    pid_t pid = -1;
    int out = -1;
};

// Returns at once while the child is still running. Pass the result to finish, which closes the
// pipe and reaps the process.
Child start(std::vector<std::string> args) {
    int pipefd[2];
    if (pipe(pipefd) != 0) return {};
    pid_t pid = fork();
    if (pid == 0) {
        // Both streams are pointed at the pipe before the original descriptors are closed; the
        // copies at 1 and 2 survive the exec.
        dup2(pipefd[1], 1);
        dup2(pipefd[1], 2);
        close(pipefd[0]);
        close(pipefd[1]);
        // Set after the fork, so it changes the child's environment and leaves the test process
        // alone.
        setenv("VELMORA_QUIET", "1", 1);
        // execv wants mutable pointers ending in a null. They point into bin and args, which both
        // stay alive until the exec replaces the process.
        std::vector<char*> argv;
        static std::string bin = VELMORA_BINARY;
        argv.push_back(bin.data());
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        execv(bin.c_str(), argv.data());
        // Reached only if execv failed. _exit skips the exit handlers and buffered output
        // inherited from the test process, and 127 is the status a shell gives for a command it
        // cannot find.
        _exit(127);
    }
    // The parent has to drop its copy of the write end, or the read loop in finish would never see
    // end of file.
    close(pipefd[1]);
    return {pid, pipefd[0]};
}

Run finish(Child c) {
    if (c.pid < 0) return {-1, "pipe failed"};
    // Output is read to the end before waiting. Waiting first could hang for good, with the child
    // blocked on a full pipe and the parent blocked on the child.
    std::string out;
    std::array<char, 4096> buf;
    ssize_t n;
    while ((n = read(c.out, buf.data(), buf.size())) > 0) out.append(buf.data(), std::size_t(n));
    close(c.out);
    int status = 0;
    waitpid(c.pid, &status, 0);
    // An exit with 2 gives 2, while a crash gives -1, which matches none of the statuses the tests
    // expect.
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
}

Run run(std::vector<std::string> args) { return finish(start(std::move(args))); }

// A file that does not exist reads as an empty string, which lets a caller poll for a log before
// the child has created it.
std::string read_text(const fs::path& file) {
    std::ifstream in(file);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class CommandLine : public ::testing::Test {
protected:
    // The process id and test name make the folder unique. It is only cleared here, not created,
    // so tests that write files of their own first call create_directories.
    void SetUp() override {
        data = fs::temp_directory_path() / ("velmora-cli-" + std::to_string(getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(data);
    }
    void TearDown() override { fs::remove_all(data); }
    fs::path data;
    std::string content = VELMORA_SOURCE_DIR "/content";
};

TEST_F(CommandLine, BadInputGetsOneClearLineAndANonZeroStatus) {
    struct Case {
        std::vector<std::string> args;
        int status;
        const char* says;
    };
    // "../scenes/Menu" would lead to a real scene file if simply joined to the scenes folder, yet
    // it must be refused as an unknown name.
    const Case cases[] = {
        {{"--bogus"}, 2, "unknown option \"--bogus\""},
        {{"--headless", "--frames", "ten"}, 2, "--frames: bad value \"ten\""},
        {{"--headless", "--dt", "-1"}, 2, "--dt: bad value"},
        {{"--headless", "--scene", "NoSuchScene", "--frames", "2"}, 2, "unknown scene \"NoSuchScene\""},
        {{"--headless", "--scene", "../scenes/Menu", "--frames", "2"}, 2, "unknown scene \"../scenes/Menu\""},
        {{"--headless", "--platform", "amiga", "--frames", "2"}, 2, "amiga"},
        {{"--headless", "--input", "/nonexistent/script.txt"}, 2, "cannot read input script"},
    };
    for (const auto& c : cases) {
        auto args = c.args;
        // The shared options go last, so the faulty ones are the first the program meets.
        args.insert(args.end(), {"--data-dir", data.string(), "--content", content});
        auto r = run(args);
        EXPECT_EQ(r.status, c.status) << args[0] << " " << r.output;
        EXPECT_NE(r.output.find(c.says), std::string::npos) << r.output;
    }
}

TEST_F(CommandLine, ScriptErrorsNameTheLine) {
    fs::create_directories(data);
    std::ofstream(data / "s.txt") << "at 1 quit\nat 2 jump\n";
    auto r = run({"--headless", "--input", (data / "s.txt").string(), "--data-dir", data.string(), "--content",
                  content});
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.output.find("s.txt:2: unknown command \"jump\""), std::string::npos) << r.output;
}

TEST_F(CommandLine, HeadlessRunsAndSavedStateRoundTripsAcrossRuns) {
    auto r = run({"--headless", "--scene", "Menu", "--frames", "120", "--data-dir", data.string(), "--content",
                  content});
    EXPECT_EQ(r.status, 0) << r.output;
    // Each call is a new process, so a value can come back only through the data folder. The value
    // -42 also shows that a leading dash is not taken for an option here.
    EXPECT_EQ(run({"prefs", "set", "Foo", "-42", "--data-dir", data.string()}).status, 0);
    EXPECT_EQ(run({"prefs", "set-string", "Name", "two words", "--data-dir", data.string()}).status, 0);
    auto g = run({"prefs", "get", "Foo", "--data-dir", data.string()});
    EXPECT_EQ(g.status, 0);
    // An exact match on the joined streams, so a stray message on stderr would fail it too.
    EXPECT_EQ(g.output, "-42\n");
    auto d = run({"prefs", "dump", "--data-dir", data.string()});
    EXPECT_NE(d.output.find("Name\tstring\ttwo words"), std::string::npos) << d.output;
    // No prefs command here sets OT; it comes from the Menu run at the top of the test.
    EXPECT_NE(d.output.find("OT\tint\t1"), std::string::npos) << "the menu's first-run defaults were saved";
}

TEST_F(CommandLine, ContentCheckPassesOnTheRepoAndNamesTheFileOfABrokenCopy) {
    auto ok = run({"--check-content", content});
    EXPECT_EQ(ok.status, 0) << ok.output;
    fs::create_directories(data);
    // The check takes a whole content folder, so all of it is copied and then a single scene is
    // overwritten. The fault reported can then come only from that scene.
    fs::copy(content, data / "content", fs::copy_options::recursive);
    std::ofstream(data / "content" / "scenes" / "Menu.json") << "{\"objects\": [{\"name\": \"A\", \"components\": "
                                                                 "[{\"type\": \"NoSuchType\"}]}]}";
    auto bad = run({"--check-content", (data / "content").string()});
    // Faults found in content give status 1, whereas a bad command line gives 2.
    EXPECT_EQ(bad.status, 1);
    EXPECT_NE(bad.output.find("scenes/Menu.json: A: NoSuchType: unknown component type"), std::string::npos)
        << bad.output;
}

TEST_F(CommandLine, ARunThatFailsItsPlanOrScriptNeverExitsZero) {
    // Makes the data folder as well; the scripts folder itself is later passed as an input script
    // to show that a directory is refused.
    fs::create_directories(data / "scripts");
    auto file = [&](const std::string& name, const std::string& text) {
        std::ofstream(data / name) << text;
        return (data / name).string();
    };
    // The 0.2 timeout runs out well inside the 5 seconds given, so the plan fails by itself. The
    // next plan waits 50 in a run of 1 second, so there the run ends first.
    const std::string times_out = file("times_out.json", R"({"steps": [{"wait_for": "active", "object": "Nope",
        "timeout": 0.2}]})");
    const std::string too_long = file("too_long.json", R"({"steps": [{"wait": 50}]})");
    const std::string wrong_type = file("wrong_type.json", R"({"steps": [{"click": 7}]})");
    const std::string finishes = file("finishes.json", R"({"steps": [{"wait": 0.1}]})");
    const std::string late_script = file("late.txt", "at 30 quit\n");
    struct Case {
        std::vector<std::string> args;
        int status;
        const char* says;
    };
    // Status 2 means the input was refused, and 1 that the run started but its plan or script was
    // not completed. /dev/zero never ends, so reading it without checking the file type would not
    // finish. The last row is the control: a finished plan exits 0, and its empty text matches any
    // output.
    const Case cases[] = {
        {{"--bot", "plan:" + times_out, "--seconds", "5"}, 1, "plan step 0 timed out"},
        {{"--bot", "plan:" + too_long, "--seconds", "1"}, 1, "the plan stopped at step 0 of 1"},
        {{"--bot", "plan:" + wrong_type, "--seconds", "1"}, 2, "step 0: click: expected string"},
        {{"--bot", "plan:/dev/zero", "--seconds", "1"}, 2, "is not a regular file"},
        {{"--input", late_script, "--seconds", "1"}, 1, "the run ended before its last command"},
        {{"--input", (data / "scripts").string()}, 2, "is a directory"},
        {{"--input", "/dev/zero"}, 2, "is not a regular file"},
        {{"--replay", "/dev/zero"}, 2, "is not a regular file"},
        {{"--bot", "plan:" + finishes, "--seconds", "5"}, 0, ""},
    };
    for (const auto& c : cases) {
        auto args = c.args;
        // Three arguments go in front, so the case's own first two become args[3] and args[4], the
        // ones printed on failure.
        args.insert(args.begin(), {"--headless", "--scene", "Menu"});
        args.insert(args.end(), {"--data-dir", (data / "d").string(), "--content", content});
        auto r = run(args);
        EXPECT_EQ(r.status, c.status) << args[3] << " " << args[4] << "\n" << r.output.substr(0, 2000);
        EXPECT_NE(r.output.find(c.says), std::string::npos) << r.output.substr(0, 2000);
    }
}

TEST_F(CommandLine, ContentCheckReportsEveryDamagedFileWithoutStopping) {
    fs::create_directories(data);
    fs::copy(content, data / "content", fs::copy_options::recursive);
    const fs::path c = data / "content";
    // Each file gets a different kind of damage: a repeated key, a wrong type, a number too large
    // for a double. One run has to report all six files, so stopping at the first would fail the
    // loop below.
    std::ofstream(c / "scenes" / "Level1.json") << R"({"objects": [{"name": "a", "name": 7}]})";
    std::ofstream(c / "scenes" / "Level2.json") << R"({"objects": [{"name": 7}]})";
    std::ofstream(c / "scenes" / "Level3.json") << R"({"objects": [{"name": "A", "position": [1e400, 0, 0]}]})";
    std::ofstream(c / "prefabs" / "helipad.json") << R"({"name": "Pad", "children": {"prefab": 3}})";
    std::ofstream(c / "ads" / "cargo_skies.json") << R"({"title": 5, "link": "https://x.example"})";
    std::ofstream(c / "config.json") << R"({"links": {"more_games": 1e999}})";
    auto bad = run({"--check-content", c.string()});
    EXPECT_EQ(bad.status, 1);
    for (const char* says : {"scenes/Level1.json: bad JSON: key \"name\" appears twice",
                             "scenes/Level2.json: name:", "scenes/Level3.json: bad JSON: number overflow",
                             "prefabs/helipad.json: Pad:", "ads/cargo_skies.json: field \"title\" must be a string",
                             "config.json: bad JSON: number overflow"})
        EXPECT_NE(bad.output.find(says), std::string::npos) << says << "\n" << bad.output;

    // Even the build list damaged: every scene there is still gets judged.
    std::ofstream(c / "build.json") << R"({"scenes": ["Menu", "Menu"], "scenes": 1})";
    bad = run({"--check-content", c.string()});
    EXPECT_EQ(bad.status, 1);
    EXPECT_NE(bad.output.find("build.json: bad JSON: key \"scenes\" appears twice"), std::string::npos) << bad.output;
    // Level3 is still broken from the first half of the test, so its report proves that scenes are
    // checked even when the list naming them cannot be parsed.
    EXPECT_NE(bad.output.find("scenes/Level3.json"), std::string::npos) << bad.output;
}

TEST_F(CommandLine, ComponentCatalogueDescribesFieldsAndMethods) {
    auto r = run({"--list-components", "--json"});
    ASSERT_EQ(r.status, 0);
    EXPECT_NE(r.output.find("\"type\": \"GamePlayUI\""), std::string::npos);
    EXPECT_NE(r.output.find("\"name\": \"levComp\""), std::string::npos);
    auto h = run({"--help"});
    EXPECT_EQ(h.status, 0);
    for (const char* opt : {"--headless", "--scene", "--input", "--seconds", "--frames", "--dt", "--data-dir", "--log",
                            "--check-content", "--list-components", "--platform", "--offline", "--memory-mb",
                            "--store-app", "--screen", "--window", "--fullscreen", "--screenshot-at", "--record",
                            "--replay", "--quit-after"})
        EXPECT_NE(h.output.find(opt), std::string::npos) << opt;
}

}  // namespace

namespace {

// What the window run promises: G saves a screenshot in whatever scene is up,
// into the data folder's screenshots/, and a bot plays in the window too.
class WindowRun : public CommandLine {
protected:
    void SetUp() override {
        // The skip returns from SetUp at once, and the test body is then not run.
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs a display (Xvfb)";
        // The system's GL and D-Bus libraries keep a little memory to the end;
        // under the sanitizers that is theirs to keep, not a fault of the game.
        setenv("ASAN_OPTIONS", "detect_leaks=0:abort_on_error=1", 1);
        // The base SetUp has to be called by hand, since it is what chooses and clears the data
        // folder.
        CommandLine::SetUp();
    }
};

TEST_F(WindowRun, GSavesAScreenshotInEveryScene) {
    for (const char* scene : {"Menu", "Level1", "Newlevel2"}) {
        SCOPED_TRACE(scene);
        // Cleared for each scene, or the shots of the scene before would be counted again.
        fs::remove_all(data);
        fs::create_directories(data);
        const auto script = data / "g.txt";
        // Held over several frames: a slow machine may run few frames in a second.
        std::ofstream(script) << "at 0.3 key down 103\nat 1.2 key up 103\n";
        auto r = run({"--scene", scene, "--input", script.string(), "--quit-after", "2.5", "--data-dir", data.string(),
                      "--content", content});
        ASSERT_EQ(r.status, 0) << r.output;
        // The folder is looked for first, so a run that saved nothing counts 0 and fails with its
        // output shown, where iterating a missing folder would throw.
        int shots = 0;
        if (fs::exists(data / "screenshots"))
            for (auto& e : fs::directory_iterator(data / "screenshots"))
                if (e.path().filename().string().rfind("ScreenShot-", 0) == 0) ++shots;
        // The key is down from 0.3 to 1.2 seconds, across many frames, and must still give one
        // picture.
        EXPECT_EQ(shots, 1) << r.output;
    }
}

TEST_F(WindowRun, ABotPlaysInTheWindow) {
    fs::create_directories(data);
    auto r = run({"--scene", "Level1", "--bot", std::string("plan:") + VELMORA_SOURCE_DIR + "/tests/playthrough/Level1.json",
                  "--quit-after", "1", "--data-dir", data.string(), "--content", content, "--log",
                  (data / "log.txt").string()});
    ASSERT_EQ(r.status, 0) << r.output;
    std::ifstream in(data / "log.txt");
    const std::string log((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(log.find("plan step 0"), std::string::npos) << log;
}

// The gallery plays the plans in windows side by side on one display, where
// each new window takes the focus from the last. A plan is made headless, so
// the windowed run at the same fixed step must see the same game at the same
// moments, whichever window has the focus.
TEST_F(WindowRun, APlanPlaysAsItDoesHeadlessWhileAnotherWindowTakesTheFocus) {
    fs::create_directories(data);
    const std::string plan = std::string("plan:") + VELMORA_SOURCE_DIR + "/tests/playthrough/Newlevel2.json";
    const fs::path probe = data / "probe.txt";
    // Before, during and after the other window's life: the cut-scene, the
    // take-off and the climb.
    std::ofstream(probe) << "at 3 dump \"HelicopterModel\"\nat 7 dump \"HelicopterModel\"\n"
                            "at 11 dump \"HelicopterModel\"\nat 11 dump \"Canvas\" timer IsAlreadyPaused\n";
    // Both runs share the scene, plan, probe and fixed step; only what args adds may differ.
    const std::vector<std::string> common = {"--scene",      "Newlevel2", "--bot",        plan,        "--dt",
                                             "0.0166666667", "--input",   probe.string(), "--content", content};
    // Gives each run its own data folder, dump and log, all named after it: "window" yields
    // window/, window.jsonl and window.log. The folders must be separate so that neither run sees
    // the other's saved state.
    auto args = [&](const std::string& name, std::vector<std::string> more) {
        fs::create_directories(data / name);
        std::vector<std::string> a = common;
        a.insert(a.end(), {"--data-dir", (data / name).string(), "--dump", (data / (name + ".jsonl")).string(), "--log",
                           (data / (name + ".log")).string()});
        a.insert(a.end(), more.begin(), more.end());
        return a;
    };
    run(args("headless", {"--headless", "--seconds", "12"}));

    // Uses start and not run, because this window must stay open while the second one comes and
    // goes. The wait that follows polls its log up to 600 times, 50 ms apart, so it gives up after
    // about 30 seconds.
    Child window = start(args("window", {"--window", "1280x720", "--quit-after", "12"}));
    // Once the bot is under way, a second window opens over the first.
    for (int i = 0; i < 600 && read_text(data / "window.log").find("plan step 0") == std::string::npos; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    fs::create_directories(data / "other");
    auto other = run({"--scene", "Menu", "--window", "1280x720", "--quit-after", "3", "--data-dir",
                      (data / "other").string(), "--content", content});
    auto r = finish(window);
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_EQ(other.status, 0) << other.output;

    const std::string headless = read_text(data / "headless.jsonl"), windowed = read_text(data / "window.jsonl");
    // The probe holds four dump commands, one line each. Without this check, two empty files would
    // compare as equal.
    ASSERT_EQ(std::count(headless.begin(), headless.end(), '\n'), 4) << headless;
    std::istringstream h(headless), w(windowed);
    for (std::string hl, wl; std::getline(h, hl);) {
        std::getline(w, wl);
        // The lines are long: where they part is what tells.
        const auto at = std::mismatch(hl.begin(), hl.end(), wl.begin(), wl.end()).first - hl.begin();
        // The mismatch stops at the end of the shorter line at the latest, so neither substr can
        // start out of range. For "ab1" and "ab2" it gives 2.
        EXPECT_EQ(wl, hl) << "first difference at " << at << ": headless \"" << hl.substr(std::size_t(at), 60)
                          << "\" windowed \"" << wl.substr(std::size_t(at), 60) << "\"";
    }
    // Where the display gives the focus to the newer window (Xvfb without a
    // window manager does), the run above proved it plays on regardless.
    const std::string log = read_text(data / "window.log");
    if (log.find("window in the background") == std::string::npos)
        std::cout << "note: the second window did not take the focus here\n";
}

}  // namespace
