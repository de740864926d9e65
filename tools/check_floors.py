#!/usr/bin/env python3
"""Fails when a file includes a floor above its own, outside the engine or inside it,
when a library's headers turn up where they do not belong, or when an example includes
more than the engine (platform/ and foundation/). With --self-test, checks the checker
on a small tree of its own instead.

Outside the engine (src/ and tests/): a file of one floor may include its own floor
and the ones below it (FLOORS); only platform/ includes SDL, OpenGL or mbedtls. The
game's floors in src/ never include a backend or the simulated world: main, the
tools' floor (tools/, above the scenes), the tests and the benchmarks choose those.
The tests of every floor may use the tools (the bot, the pilot, the recorder), as
they may choose a backend.

Inside the engine (src/platform/): the same rule between its inner floors
(PLATFORM_FLOORS), each a CMake target of its own (src/CMakeLists.txt); every folder
of platform/ must be on one. The backends stand side by side on the top floor and
never include one another (the page's glue and the desktop backend, which the
browser build compiles as one, excepted); SDL, OpenGL and the browser's headers
belong to the desktop and web backends, mbedtls to crypto/, SQLite to storage/ and
the simulated world. The engine's tests (tests/platform/) may reach every inner
floor and the backends: a test of a low floor runs it on an engine and a backend.

Every folder of src/platform/ and src/foundation/ opens with a README.md, and the
engine's floors below the backends are built as src/CMakeLists.txt's rolvex_layer
calls say, floor by floor (rolvex_layer(platform_<floor> <folders>)).
"""
import argparse
import pathlib
import re
import sys
import tempfile

# Bottom up; a file may include its own floor and the ones below it.
FLOORS = ["platform", "foundation", "definitions", "progress", "gameplay",
          "services", "economy", "screens", "scenes", "tools"]
# What only tools reach: it chooses the simulated world as main does, and the tests use it.
TOOLS = FLOORS.index("tools")

# The engine's floors, bottom up, each a list of folders of src/platform/. The core
# stands on events and tasks, not under them: a behaviour holds its event connections
# and its frame tasks (core/Component.h), and the core's log and application facts
# come from app/.
PLATFORM_FLOORS = [
    # events, maths, key and pointer state: nothing of the engine
    ("base", ["events", "math", "input"]),
    # the application's facts and log, the cipher, the preferences store and files
    ("app", ["app", "crypto", "storage"]),
    # frame tasks: coroutines, their waits and scheduler
    ("tasks", ["tasks"]),
    # objects, components, the lifecycle, time, scenes, the run's state, the backend's interface
    ("core", ["core"]),
    # what objects and loaders use: JSON reading, physics, particles, the rendering model,
    # audio, the UI toolkit
    ("modules", ["json", "physics", "particles", "render", "audio", "ui"]),
    # the interfaces of the outside services, as the game sees them
    ("services", ["services"]),
    # the backends and the simulated outside world, chosen only by main, tests and benchmarks
    ("backends", ["backend/headless", "backend/desktop", "backend/web", "backend/simulated"]),
]
# Backends that may include each other: the browser build compiles them as one.
BACKEND_PARTNERS = {frozenset({"backend/desktop", "backend/web"})}

SYSTEM_ONLY_IN_PLATFORM = re.compile(r'#\s*include\s*<(SDL|GL/|GLES|epoxy|openssl/|mbedtls/)')
# Inside the engine: a library's headers and the folders that may include them.
SYSTEM_INSIDE_PLATFORM = [
    (re.compile(r'#\s*include\s*<(SDL|GL/|GLES|epoxy|emscripten|librsvg/|cairo)'),
     {"backend/desktop", "backend/web"}),
    (re.compile(r'#\s*include\s*<(mbedtls/|openssl/)'), {"crypto"}),
    (re.compile(r'#\s*include\s*<sqlite3\.h>'), {"storage", "backend/simulated"}),
]
LOCAL_INCLUDE = re.compile(r'#\s*include\s*"([a-z]+)/')
PLATFORM_INCLUDE = re.compile(r'#\s*include\s*"platform/([^"]+)"')
BACKEND_INCLUDE = re.compile(r'#\s*include\s*"platform/(backend/[a-z]+)/')

INNER_FLOOR = {folder: index for index, (_, folders) in enumerate(PLATFORM_FLOORS) for folder in folders}


def floor_of(relative: pathlib.Path):
    """The floor a file lives on, or None for files above every floor (main.cpp)."""
    head = relative.parts[0]
    return FLOORS.index(head) if head in FLOORS else None


def inner_folder(parts):
    """The folder of platform/ that a path inside it (without "platform/") belongs to."""
    if len(parts) < 2:
        return parts[0] if parts else ""
    return "/".join(parts[:2]) if parts[0] == "backend" else parts[0]


def inner_floor_name(folder):
    return PLATFORM_FLOORS[INNER_FLOOR[folder]][0]


def check_platform_line(where, folder, line, problems):
    """The inner rules for one line of a file of src/platform/<folder>."""
    match = PLATFORM_INCLUDE.match(line)
    if match:
        target = inner_folder(pathlib.PurePosixPath(match.group(1)).parts[:-1] or ("",))
        if target not in INNER_FLOOR:
            problems.append(f"{where}: includes platform/{match.group(1)}, in a folder on no floor")
        elif INNER_FLOOR[target] > INNER_FLOOR[folder]:
            problems.append(f"{where}: platform/{folder}/ ({inner_floor_name(folder)}) includes platform/{target}/ "
                            f"({inner_floor_name(target)}), a floor above it")
        elif (target != folder and folder.startswith("backend/") and target.startswith("backend/")
              and frozenset({folder, target}) not in BACKEND_PARTNERS):
            problems.append(f"{where}: platform/{folder}/ includes platform/{target}/: backends never include one another")
    for pattern, allowed in SYSTEM_INSIDE_PLATFORM:
        if pattern.match(line) and folder not in allowed:
            places = ", ".join(f"platform/{name}/" for name in sorted(allowed))
            problems.append(f"{where}: only {places} may include {line}")


CMAKE_PLATFORM_LAYER = re.compile(r'rolvex_layer\(platform_(\w+)\s+([^)]*)\)')


def check_cmake_floors(root: pathlib.Path, problems):
    """src/CMakeLists.txt builds the inner floors below the backends as PLATFORM_FLOORS lists them."""
    cmake = root / "src" / "CMakeLists.txt"
    if not cmake.is_file():
        return
    built = [(name, [folder.removeprefix("platform/") for folder in folders.split()])
             for name, folders in CMAKE_PLATFORM_LAYER.findall(cmake.read_text(encoding="utf-8"))]
    wanted = [(name, folders) for name, folders in PLATFORM_FLOORS if name != "backends"]
    if built != wanted:
        def show(floors):
            return "; ".join(f"{name}: {' '.join(folders)}" for name, folders in floors)
        problems.append(f"src/CMakeLists.txt: the engine's floors are built as [{show(built)}], "
                        f"but checked as [{show(wanted)}]")


def check(root: pathlib.Path):
    problems = []
    check_cmake_floors(root, problems)
    for kit in ("platform", "foundation"):
        top = root / "src" / kit
        folders = [top] + sorted(path for path in top.rglob("*") if path.is_dir()) if top.is_dir() else []
        for folder in folders:
            if not (folder / "README.md").is_file():
                problems.append(f"{folder.relative_to(root)}/: no README.md (what it is, the header to start from, "
                                "what it must not include)")
    for top in ("src", "tests"):
        base = root / top
        for path in sorted(base.rglob("*")):
            if path.suffix not in (".h", ".cpp"):
                continue
            relative = path.relative_to(base)
            own = floor_of(relative)
            inner = None
            if top == "src" and own == 0:
                inner = inner_folder(relative.parts[1:-1] or ("",))
                if inner not in INNER_FLOOR:
                    problems.append(f"{path.relative_to(root)}: platform/{inner or '(top)'} is on no floor "
                                    "(add it to PLATFORM_FLOORS in tools/check_floors.py and to src/CMakeLists.txt)")
                    inner = None
            text = path.read_text(encoding="utf-8")
            for number, line in enumerate(text.splitlines(), 1):
                line = line.strip()
                where = f"{path.relative_to(root)}:{number}"
                match = LOCAL_INCLUDE.match(line)
                if match and match.group(1) in FLOORS and own is not None:
                    target = FLOORS.index(match.group(1))
                    if target > own and not (top == "tests" and target == TOOLS):
                        problems.append(f"{where}: {FLOORS[own]}/ includes {match.group(1)}/, a floor above it")
                if SYSTEM_ONLY_IN_PLATFORM.match(line) and top == "src" and own != 0:
                    problems.append(f"{where}: only platform/ may include {line}")
                chosen = BACKEND_INCLUDE.match(line)
                if chosen and top == "src" and own not in (None, 0, TOOLS):
                    problems.append(f"{where}: {FLOORS[own]}/ includes platform/{chosen.group(1)}/: "
                                    "only main, the tools, tests and benchmarks choose a backend")
                if inner is not None:
                    check_platform_line(where, inner, line, problems)
    return problems


def check_examples(root: pathlib.Path):
    """The examples are templates on the engine: they include platform/ and foundation/ only."""
    problems = []
    for path in sorted((root / "examples").glob("*.cpp")):
        for number, line in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
            match = LOCAL_INCLUDE.match(line.strip())
            if match and match.group(1) not in FLOORS[:2]:
                problems.append(f"{path.relative_to(root)}:{number}: an example includes {match.group(1)}/, "
                                "past the engine's public headers")
    return problems


# The self-test's tree: file -> its lines, and the problems each bad line must raise.
SELF_TEST_FILES = {
    # Allowed: down the inner floors, within a floor, a test reaching a backend, partners.
    "src/platform/core/Engine.cpp": ['#include "platform/tasks/TaskScheduler.h"', '#include "platform/app/Log.h"'],
    "src/platform/ui/Button.h": ['#include "platform/physics/Physics.h"', '#include "platform/core/Component.h"'],
    "src/platform/backend/web/WebPage.cpp": ['#include "platform/backend/desktop/DesktopBackend.h"',
                                            '#include <SDL.h>', '#include <emscripten.h>'],
    "src/platform/storage/Preferences.cpp": ['#include <sqlite3.h>'],
    "src/platform/crypto/Aes.cpp": ['#include <mbedtls/cipher.h>'],
    "tests/platform/core/LifecycleTest.cpp": ['#include "platform/backend/headless/HeadlessBackend.h"'],
    "src/gameplay/Drum.cpp": ['#include "platform/services/OutsideWorld.h"', '#include "foundation/Pool.h"'],
    "src/tools/MenuPilot.cpp": ['#include "platform/backend/simulated/AdViews.h"', '#include "scenes/GameScenes.h"'],
    "tests/scenes/SessionFixture.h": ['#include "platform/backend/simulated/SimulatedWorld.h"',
                                      '#include "tools/MenuPilot.h"'],
    "src/main.cpp": ['#include "scenes/GameScenes.h"', '#include "tools/SceneTools.h"', '#include "platform/backend/headless/HeadlessBackend.h"'],
    # Not allowed.
    "src/platform/core/Bad.cpp": ['#include "platform/physics/Physics.h"',
                                  '#include "platform/services/OutsideWorld.h"',
                                  '#include "platform/backend/simulated/SimulatedWorld.h"'],
    "src/platform/events/Bad.h": ['#include "platform/core/Assert.h"'],
    "src/platform/services/Bad.cpp": ['#include "platform/backend/simulated/ServiceUi.h"', '#include <SDL.h>'],
    "src/platform/backend/simulated/Bad.cpp": ['#include "platform/backend/desktop/GlRenderer.h"',
                                               '#include "platform/nowhere/Thing.h"'],
    "src/platform/ui/Bad.cpp": ['#include <mbedtls/md.h>', '#include <sqlite3.h>'],
    "src/platform/newfolder/Thing.h": [],
    "src/foundation/Bad.cpp": ['#include "gameplay/Drum.h"', '#include <SDL.h>'],
    "src/scenes/Bad.cpp": ['#include "platform/backend/headless/HeadlessBackend.h"', '#include "tools/RunRecorder.h"'],
    "src/screens/Bad.cpp": ['#include "platform/backend/simulated/AdViews.h"'],
}
# A CMake file whose engine floors put physics/ on the core floor.
SELF_TEST_CMAKE = """rolvex_layer(platform_base platform/events platform/math platform/input)
rolvex_layer(platform_app platform/app platform/crypto platform/storage)
rolvex_layer(platform_tasks platform/tasks)
rolvex_layer(platform_core platform/core platform/physics)
rolvex_layer(platform_modules platform/json platform/particles platform/render platform/audio
                              platform/ui)
rolvex_layer(platform_services platform/services)
rolvex_layer(headless platform/backend/headless)
"""
SELF_TEST_EXPECTED = [
    "src/CMakeLists.txt: the engine's floors are built as [base: events math input; app: app crypto storage; "
    "tasks: tasks; core: core physics; modules: json particles render audio ui; services: services], but checked as "
    "[base: events math input; app: app crypto storage; tasks: tasks; core: core; "
    "modules: json physics particles render audio ui; services: services]",
    "src/platform/newfolder/: no README.md (what it is, the header to start from, what it must not include)",
    "src/platform/core/Bad.cpp:1: platform/core/ (core) includes platform/physics/ (modules), a floor above it",
    "src/platform/core/Bad.cpp:2: platform/core/ (core) includes platform/services/ (services), a floor above it",
    "src/platform/core/Bad.cpp:3: platform/core/ (core) includes platform/backend/simulated/ (backends), a floor above it",
    "src/platform/events/Bad.h:1: platform/events/ (base) includes platform/core/ (core), a floor above it",
    "src/platform/services/Bad.cpp:1: platform/services/ (services) includes platform/backend/simulated/ (backends), "
    "a floor above it",
    "src/platform/services/Bad.cpp:2: only platform/backend/desktop/, platform/backend/web/ may include #include <SDL.h>",
    "src/platform/backend/simulated/Bad.cpp:1: platform/backend/simulated/ includes platform/backend/desktop/: "
    "backends never include one another",
    "src/platform/backend/simulated/Bad.cpp:2: includes platform/nowhere/Thing.h, in a folder on no floor",
    "src/platform/ui/Bad.cpp:1: only platform/crypto/ may include #include <mbedtls/md.h>",
    "src/platform/ui/Bad.cpp:2: only platform/backend/simulated/, platform/storage/ may include #include <sqlite3.h>",
    "src/platform/newfolder/Thing.h: platform/newfolder is on no floor "
    "(add it to PLATFORM_FLOORS in tools/check_floors.py and to src/CMakeLists.txt)",
    "src/foundation/Bad.cpp:1: foundation/ includes gameplay/, a floor above it",
    "src/foundation/Bad.cpp:2: only platform/ may include #include <SDL.h>",
    "src/scenes/Bad.cpp:1: scenes/ includes platform/backend/headless/: "
    "only main, the tools, tests and benchmarks choose a backend",
    "src/scenes/Bad.cpp:2: scenes/ includes tools/, a floor above it",
    "src/screens/Bad.cpp:1: screens/ includes platform/backend/simulated/: "
    "only main, the tools, tests and benchmarks choose a backend",
]


def self_test():
    with tempfile.TemporaryDirectory() as folder:
        root = pathlib.Path(folder)
        for name, lines in SELF_TEST_FILES.items():
            path = root / name
            path.parent.mkdir(parents=True, exist_ok=True)
            path.write_text("".join(line + "\n" for line in lines), encoding="utf-8")
        (root / "src" / "CMakeLists.txt").write_text(SELF_TEST_CMAKE, encoding="utf-8")
        for folder in [root / "src" / "platform", root / "src" / "foundation"]:
            for inside in [folder] + [path for path in folder.rglob("*") if path.is_dir()]:
                if inside.name != "newfolder":
                    (inside / "README.md").write_text("# a folder\n", encoding="utf-8")
        found = check(root)
    missed = [problem for problem in SELF_TEST_EXPECTED if problem not in found]
    extra = [problem for problem in found if problem not in SELF_TEST_EXPECTED]
    for problem in missed:
        print(f"self-test: not reported: {problem}")
    for problem in extra:
        print(f"self-test: reported wrongly: {problem}")
    if not missed and not extra:
        print(f"self-test: the {len(SELF_TEST_EXPECTED)} faults of the test tree reported, nothing else")
    return 1 if missed or extra else 0


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("root", nargs="?", type=pathlib.Path, default=pathlib.Path(__file__).resolve().parent.parent,
                        help="the source tree (default: this checkout)")
    parser.add_argument("--self-test", action="store_true", help="check the checker on a small tree of its own")
    arguments = parser.parse_args()
    if arguments.self_test:
        return self_test()
    root = arguments.root
    if not (root / "src").is_dir():
        sys.exit(f"{root}: no src/ folder there")
    problems = check(root) + check_examples(root)
    for problem in problems:
        print(problem)
    if not problems:
        inner = " < ".join(name for name, _ in PLATFORM_FLOORS)
        print(f"floor order: every include points down ({' < '.join(FLOORS)}; inside platform/: {inner}); "
              "every folder of platform/ and foundation/ has its README.md")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
