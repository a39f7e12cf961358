#!/usr/bin/env python3
"""Start-up of Kestrune against pcmanfm-qt and Thunar, side by side in one run.

    bench/startup_compare.py BUILD [ROUNDS]

BUILD is a Release build configured with -DKR_BUILD_BENCH=ON (it holds
bin/Kestrune and bench/startup_probe). DISPLAY names an X server (Xvfb) with
nothing else on it. pcmanfm-qt and Thunar are ordinary Debian packages
(apt-get install pcmanfm-qt thunar); they are needed for this benchmark only.

Each program opens the same folder of 200 items (20 folders, 180 files) from
its own fresh home; one warm-up start each, then ROUNDS (at least 7) rounds,
interleaved, the order rotating every round. startup_probe times exec to the
first painted window showing the folder, and to the settled window. The
whole run is on a D-Bus session bus of its own. Then the hand-over: the time
from exec to exit of a later Kestrune start that hands a folder to the
running one.
"""
import os
import shutil
import statistics
import subprocess
import sys
import time

FOLDER = "/tmp/kr-bench-start-200"
WORK = "/tmp/kr-bench-start"


def make_folder():
    if os.path.isdir(FOLDER) and len(os.listdir(FOLDER)) == 200:
        return
    shutil.rmtree(FOLDER, ignore_errors=True)
    os.makedirs(FOLDER)
    for i in range(1, 21):
        os.mkdir(f"{FOLDER}/folder-{i:02}")
    for i in range(1, 181):
        with open(f"{FOLDER}/file-{i:03}.txt", "w") as f:
            f.write("x" * i)


def environment(name):
    home = f"{WORK}/home-{name}"
    runtime = f"{WORK}/run-{name}"
    os.makedirs(home, exist_ok=True)
    os.makedirs(runtime, exist_ok=True)
    os.chmod(runtime, 0o700)
    env = dict(os.environ, HOME=home, XDG_CONFIG_HOME=f"{home}/.config",
               XDG_CACHE_HOME=f"{home}/.cache", XDG_DATA_HOME=f"{home}/.local/share",
               XDG_RUNTIME_DIR=runtime)
    env.pop("QT_QPA_PLATFORM", None)
    return env


def prepare_pcmanfm(env):
    # Without a desktop session pcmanfm-qt finds no icon theme; give it the
    # one the others use, so that it paints icons too.
    conf = f"{env['XDG_CONFIG_HOME']}/pcmanfm-qt/default/settings.conf"
    if not os.path.exists(conf):
        os.makedirs(os.path.dirname(conf), exist_ok=True)
        with open(conf, "w") as f:
            f.write("[System]\nFallbackIconThemeName=Adwaita\n")


def probe(probe_path, command, env):
    out = subprocess.run([probe_path, os.path.basename(FOLDER), "250", "1500", "20000", "--"]
                         + command, env=env, capture_output=True, text=True, timeout=60)
    for line in out.stdout.splitlines():
        if line.startswith("map="):
            fields = dict(part.split("=") for part in line.split())
            return {k: float(v) for k, v in fields.items()}
    raise RuntimeError(f"no figures from {command[0]}: {out.stdout}{out.stderr}")


def hand_over(kestrune, env, times):
    socket = f"{env['XDG_RUNTIME_DIR']}/Kestrune.socket"
    running = subprocess.Popen([kestrune, FOLDER], env=env, stdout=subprocess.DEVNULL,
                               stderr=subprocess.DEVNULL)
    deadline = time.monotonic() + 20
    while not os.path.exists(socket):
        if time.monotonic() > deadline:
            running.kill()
            raise RuntimeError("the first Kestrune did not start listening")
        time.sleep(0.05)
    time.sleep(1)
    figures = []
    for i in range(times):
        target = f"{FOLDER}/folder-{i % 20 + 1:02}"
        start = time.perf_counter()
        code = subprocess.run([kestrune, target], env=env).returncode
        figures.append((time.perf_counter() - start) * 1000)
        if code != 0:
            raise RuntimeError(f"the hand-over start exited with {code}")
        time.sleep(0.2)
    running.terminate()
    running.wait(timeout=30)
    return figures


def summary(values):
    return f"{statistics.median(values):.0f} ({min(values):.0f}–{max(values):.0f})"


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    if not os.environ.get("KR_BENCH_BUS"):
        os.environ["KR_BENCH_BUS"] = "1"
        os.execvp("dbus-run-session", ["dbus-run-session", "--", sys.executable] + sys.argv)
    build = os.path.abspath(sys.argv[1])
    rounds = max(7, int(sys.argv[2]) if len(sys.argv) > 2 else 7)
    kestrune = f"{build}/bin/Kestrune"
    probe_path = f"{build}/bench/startup_probe"
    for tool in ("pcmanfm-qt", "thunar"):
        if not shutil.which(tool):
            sys.exit(f"{tool} is missing: apt-get install pcmanfm-qt thunar")
    make_folder()
    shutil.rmtree(WORK, ignore_errors=True)
    programs = [("Kestrune", [kestrune, FOLDER]), ("pcmanfm-qt", ["pcmanfm-qt", FOLDER]),
                ("Thunar", ["thunar", FOLDER])]
    envs = {name: environment(name) for name, _ in programs}
    prepare_pcmanfm(envs["pcmanfm-qt"])
    load_before = os.getloadavg()
    for name, command in programs:  # warm-up: caches, first-run files
        probe(probe_path, command, envs[name])
    results = {name: [] for name, _ in programs}
    for r in range(rounds):
        order = programs[r % len(programs):] + programs[:r % len(programs)]
        for name, command in order:
            results[name].append(probe(probe_path, command, envs[name]))
    handover = hand_over(kestrune, environment("Kestrune-handover"), 15)
    load_after = os.getloadavg()

    print(f"{rounds} rounds, {os.cpu_count()} CPUs, load average before "
          f"{load_before[0]:.1f} / {load_before[1]:.1f} / {load_before[2]:.1f}, after "
          f"{load_after[0]:.1f} / {load_after[1]:.1f} / {load_after[2]:.1f}")
    print()
    print("| program | window mapped | first paint with the folder | settled |")
    print("|---|---|---|---|")
    for name, _ in programs:
        rows = results[name]
        print(f"| {name} | {summary([x['map'] for x in rows])} ms "
              f"| {summary([x['paint'] for x in rows])} ms "
              f"| {summary([x['settled'] for x in rows])} ms |")
    print()
    print(f"Hand-over to a running Kestrune (exec to exit, 15 starts): {summary(handover)} ms")
    print()
    for name, _ in programs:
        print(f"{name} first paint, by round: "
              + ", ".join(f"{x['paint']:.0f}" for x in results[name]))


if __name__ == "__main__":
    main()
