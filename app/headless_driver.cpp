/*
 * Runs the game without a window from start to exit status. Script and replay files are read
 * first, so a bad one ends the run before an engine is built. A replay then drives the whole run
 * by itself; otherwise a loop feeds script and bot input into fixed-length frames until a limit, a
 * quit or the bot ends it.
 */
#include "app/headless_driver.h"

#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>

#include "app/engine_setup.h"
#include "app/input_script.h"
#include "app/bots.h"
#include "app/replay.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/scene_manager.h"
#include "engine/ui/gui_recorder.h"

namespace app {

int run_headless(const AppOptions& o) {
    std::optional<ScriptPlayer> script;
    if (!o.input.empty()) {
        std::string err;
        script = load_input_script(o.input, err);
        if (!script) {
            std::cerr << "velmora: " << err << "\n";
            return 2;
        }
        script->set_dump_file(o.dump_file);
    }
    // A recorded desktop session plays back frame by frame with its own deltas.
    std::optional<ReplayPlayer> replay;
    if (!o.replay.empty()) {
        std::string err;
        auto r = load_replay(o.replay, err);
        if (!r) {
            std::cerr << "velmora: " << err << "\n";
            return 2;
        }
        replay.emplace(std::move(*r));
    }
    std::string error;
    auto engine = make_engine(o, true, error);
    if (!engine) {
        std::cerr << "velmora: " << error << "\n";
        return 2;
    }
    std::string scene;
    if (int rc = start_scene(*engine, o.scene, replay ? replay->replay().scene : std::string(), scene)) return rc;
    std::unique_ptr<Bot> bot;
    if (!o.bot.empty()) {
        std::string why;
        bot = make_bot(o.bot, &why);
        if (!bot) {
            if (!why.empty())
                std::cerr << "velmora: " << why << "\n";
            else
                std::cerr << "velmora: unknown bot \"" << o.bot << "\"\n";
            return 2;
        }
    }
    if (replay) {
        // A replay returns from this block, so the script, the bot and the frame and time limits
        // below play no part in it.
        while (replay->run_frame(*engine) && !engine->quit_requested()) {
        }
        engine.reset();
        return 0;
    }
    engine::ui::GuiRecorder gui;
    if (script) script->set_gui(&gui);

    long frames_left = o.frames ? *o.frames : -1;
    // With no limit, script or bot the run lasts 10 seconds. Any one of them lifts that to 1e18,
    // in effect no time limit.
    double seconds_left = o.seconds ? *o.seconds : (o.frames || script || bot ? 1e18 : 10.0);
    if (script && !o.seconds && !o.frames) seconds_left = 3600;  // a script without quit still ends
    double now = 0;
    // A frames_left of -1 never reaches 0, so it means no frame limit. The 1e-9 absorbs rounding:
    // ten steps of 0.1 can add up to just under 1, which would otherwise allow an eleventh frame.
    while (frames_left != 0 && now < seconds_left - 1e-9 && !engine->quit_requested()) {
        // Input is applied before the frame so that this frame sees it. A script quit leaves at
        // once, without another frame.
        if (script && !script->apply_due(*engine, now)) break;
        if (bot && !bot->step(*engine, now)) break;
        engine->frame(o.dt);
        gui.run(*engine);
        now += o.dt;
        if (frames_left > 0) --frames_left;
    }
    engine.reset();  // shutdown commits the saved state
    // A run that did not do what it was asked must not look like one that did.
    int status = 0;
    // The engine is already gone here, so failure() must answer from what the bot itself has kept.
    if (bot)
        if (auto why = bot->failure(); !why.empty()) {
            std::cerr << "velmora: bot: " << why << "\n";
            status = 1;
        }
    // A command due exactly at the end never runs: with a limit of 1 second, "at 1 ..." is still
    // waiting when the loop stops, and the status becomes 1. After a quit, leftover commands are
    // no error.
    if (script && !script->quit() && !script->finished()) {
        std::cerr << "velmora: input script: the run ended before its last command\n";
        status = 1;
    }
    return status;
}

}  // namespace app
