#!/usr/bin/python3
"""Opens framestats reports in headless Chromium and checks what a reader sees.

For each report: the page loads with no console message and no network request
(Chromium's own network log, not the page, says so); in the page's DOM every
chart has its <title>, both axes with tick labels and titles that take room on
the screen, and a text label for every line; the page fits a phone's width.
Then a screenshot is compared with the figures the page shows: the highest
point drawn in the frame-time graph lies where the graph's own y axis puts the
slowest frame of the figures table. Tampered copies of a report (a line label
removed, an image requested from elsewhere) must fail the same checks, so the
checks can fail.

    report_browser_check.py FRAMESTATS CAPTURE_DIR WORK_DIR [--keep DIR]

--keep DIR keeps the reports and their screenshots (desktop and phone width).
"""
import argparse
import html
import json
import os
import pathlib
import re
import shutil
import struct
import subprocess
import sys
import zlib

HERE = pathlib.Path(__file__).resolve().parent
LINE_COLOURS = [(0x00, 0x72, 0xB2), (0xD5, 0x5E, 0x00)]  # Before, After
DESKTOP_WIDTH = 1280
PHONE_WIDTH = 390

# Runs inside the harness page once the report has loaded in its frame; writes
# what it found as JSON into #result.
HARNESS_SCRIPT = r"""
function box(element) {
  const r = element.getBoundingClientRect();
  return {left: r.left, top: r.top, right: r.right, bottom: r.bottom, width: r.width, height: r.height};
}
function visible(element) { const b = box(element); return b.width > 0 && b.height > 0; }
function inside(inner, outer) {
  return inner.left >= outer.left - 1 && inner.right <= outer.right + 1 &&
         inner.top >= outer.top - 1 && inner.bottom <= outer.bottom + 1;
}
function check(frame) {
  const doc = frame.contentDocument;
  const problems = [];
  const charts = [];
  for (const svg of doc.querySelectorAll('svg.chart')) {
    const id = svg.id;
    const chartBox = box(svg);
    const title = svg.querySelector(':scope > title');
    if (!title || title.textContent.trim() === '') problems.push(id + ': no <title>');
    const axes = {};
    for (const name of ['x-axis', 'y-axis']) {
      const axis = svg.querySelector('g.' + name);
      if (!axis) { problems.push(id + ': no ' + name); continue; }
      const ticks = [...axis.querySelectorAll('text.tick')].filter(visible);
      if (ticks.length < 2) problems.push(id + ': ' + name + ' has ' + ticks.length + ' visible tick labels');
      const axisTitle = axis.querySelector('text.axis-title');
      if (!axisTitle || !visible(axisTitle) || axisTitle.textContent.trim() === '')
        problems.push(id + ': ' + name + ' has no title');
      if (!axis.querySelector('path.axis-line')) problems.push(id + ': ' + name + ' has no line');
      for (const t of ticks) if (!inside(box(t), chartBox)) problems.push(id + ': tick ' + t.textContent + ' outside');
      const grid = [...axis.querySelectorAll('path.grid')];
      axes[name] = ticks.map((t, i) => ({value: parseFloat(t.textContent), grid: grid[i] ? box(grid[i]) : null}));
      axes[name + '-line'] = box(axis.querySelector('path.axis-line') || svg);
    }
    const lines = [...svg.querySelectorAll('.series')];
    if (lines.length === 0) problems.push(id + ': no line drawn');
    for (const line of lines) {
      const name = line.getAttribute('data-line');
      const label = svg.querySelector('text.line-label[data-line="' + name + '"]');
      if (!label || !visible(label) || label.textContent.trim() === '')
        problems.push(id + ': line ' + name + ' has no label');
      else if (!inside(box(label), chartBox)) problems.push(id + ': label of ' + name + ' outside the chart');
      if (line.points && line.points.length < 2) problems.push(id + ': line ' + name + ' has no points');
    }
    // Labels sit right of the plot, where no line is drawn, and apart from each other.
    const labels = [...svg.querySelectorAll('text.line-label')].filter(visible).map(l => ({name: l.textContent, box: box(l)}));
    const plotRight = axes['x-axis-line'] ? axes['x-axis-line'].right : chartBox.left;
    for (const label of labels) {
      if (label.box.left < plotRight - 1) problems.push(id + ': label ' + label.name + ' over the plot, where lines are');
    }
    for (let i = 0; i < labels.length; ++i) {
      for (let j = i + 1; j < labels.length; ++j) {
        const a = labels[i].box, b = labels[j].box;
        if (a.left < b.right - 1 && b.left < a.right - 1 && a.top < b.bottom - 1 && b.top < a.bottom - 1)
          problems.push(id + ': labels ' + labels[i].name + ' and ' + labels[j].name + ' overlap');
      }
    }
    charts.push({id: id, box: chartBox, axes: axes, lines: lines.length});
  }
  // No table scrolls sideways (frame.layout says where that is asked), and every
  // verdict is on the screen whole: not clipped by its table's scrolling box.
  const viewport = frame.contentWindow.innerWidth;
  const scrolling = [...doc.querySelectorAll('.scroll')].filter(s => s.scrollWidth > s.clientWidth + 1)
                      .map(s => (s.closest('section') || s).id || 'a table');
  for (const cell of doc.querySelectorAll('td.verdict')) {
    const b = box(cell);
    const holder = cell.closest('.scroll');
    const shown = holder ? box(holder) : {left: 0, right: viewport};
    if (!visible(cell) || b.left < Math.max(0, shown.left) - 1 || b.right > Math.min(viewport, shown.right) + 1)
      problems.push('the verdict ' + cell.textContent + ' is off screen');
  }
  const slowest = Math.max(...[...doc.querySelectorAll('td.slowest')].map(c => parseFloat(c.textContent)));
  return {problems: problems, charts: charts, slowest: slowest, scrolling: scrolling,
          width: doc.documentElement.scrollWidth,
          height: Math.ceil(doc.querySelector('main').getBoundingClientRect().bottom),
          title: doc.title};
}
window.addEventListener('load', () => {
  const result = {};
  for (const frame of document.querySelectorAll('iframe')) result[frame.id] = check(frame);
  document.getElementById('result').textContent = JSON.stringify(result);
});
"""


def harness(report_url, height):
    return f"""<!DOCTYPE html><html><head><meta charset="utf-8"><style>body{{margin:0}}
iframe{{border:0;display:block}}</style></head><body>
<iframe id="desktop" src="{html.escape(report_url)}" width="{DESKTOP_WIDTH}" height="{height}" scrolling="no"></iframe>
<iframe id="phone" src="{html.escape(report_url)}" width="{PHONE_WIDTH}" height="{height}" scrolling="no"></iframe>
<pre id="result"></pre><script>{HARNESS_SCRIPT}</script></body></html>"""


def install_chromium():
    """Debian's chromium, installed as tools/setup.sh installs every package."""
    setup = HERE.parent / "setup.sh"
    subprocess.run(["bash", "-c", f'source "{setup}" && QUILLMARSH_PACKAGES=(chromium) && quillmarsh_install_missing'],
                   check=False)


def chromium_command():
    if not shutil.which("chromium"):
        install_chromium()
    for name in ("chromium", "chromium-browser"):
        path = shutil.which(name)
        if path:
            command = [path, "--headless", "--disable-gpu", "--no-first-run", "--hide-scrollbars",
                       "--force-device-scale-factor=1", "--disable-extensions", "--mute-audio",
                       # Chromium's own requests (updates, sync, spelling) would hide the page's;
                       # and nothing may reach the network.
                       "--disable-background-networking", "--disable-component-update", "--disable-sync",
                       "--disable-default-apps", "--no-pings", "--disable-domain-reliability",
                       "--disable-features=SpellCheck,Translate,OptimizationHints,MediaRouter",
                       "--proxy-server=127.0.0.1:9", "--host-resolver-rules=MAP * ~NOTFOUND"]
            if os.geteuid() == 0:
                command.append("--no-sandbox")  # Chromium's sandbox refuses to start as root
            return command
    sys.exit("report_browser_check: no chromium; tools/setup.sh installs Debian's chromium")


def run_chromium(work, arguments, name):
    """Runs Chromium with a fresh profile and its network log; returns the
    standard output, the console messages and the URLs it asked the network for."""
    profile = work / f"profile-{name}"
    netlog = work / f"netlog-{name}.json"
    command = chromium_command() + [f"--user-data-dir={profile}", f"--log-net-log={netlog}",
                                    "--net-log-capture-mode=Everything", "--enable-logging=stderr", "--v=0",
                                    "--allow-file-access-from-files", "--virtual-time-budget=15000"] + arguments
    done = subprocess.run(command, capture_output=True, text=True, timeout=180)
    console = [line for line in done.stderr.splitlines() if "CONSOLE" in line]
    requests = set()
    if netlog.exists():
        # Requests a page made carry the page's origin as their initiator;
        # Chromium's own (updates, accounts) carry none.
        log = json.loads(netlog.read_text(errors="replace"))
        start = log["constants"]["logEventTypes"]["URL_REQUEST_START_JOB"]
        for event in log["events"]:
            params = event.get("params", {})
            if event["type"] == start and params.get("initiator", "not an origin") != "not an origin":
                if not params["url"].startswith(("file:", "data:")):
                    requests.add(params["url"])
    return done.stdout, console, sorted(requests)


def read_png(path):
    """The RGB rows of an 8-bit RGB or RGBA PNG, decoded with zlib alone."""
    data = pathlib.Path(path).read_bytes()
    assert data[:8] == b"\x89PNG\r\n\x1a\n", "not a PNG"
    at = 8
    chunks = []
    width = height = channels = 0
    while at < len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        body = data[at + 8:at + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour = struct.unpack(">IIBB", body[:10])
            assert depth == 8 and colour in (2, 6), "an 8-bit RGB or RGBA PNG"
            channels = 3 if colour == 2 else 4
        elif kind == b"IDAT":
            chunks.append(body)
        at += 12 + length
    raw = zlib.decompress(b"".join(chunks))
    stride = width * channels
    rows = []
    previous = bytearray(stride)
    at = 0
    for _ in range(height):
        kind = raw[at]
        line = bytearray(raw[at + 1:at + 1 + stride])
        at += 1 + stride
        for i in range(stride):
            left = line[i - channels] if i >= channels else 0
            up = previous[i]
            corner = previous[i - channels] if i >= channels else 0
            if kind == 1:
                line[i] = (line[i] + left) & 255
            elif kind == 2:
                line[i] = (line[i] + up) & 255
            elif kind == 3:
                line[i] = (line[i] + (left + up) // 2) & 255
            elif kind == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                line[i] = (line[i] + (left if pa <= pb and pa <= pc else up if pb <= pc else corner)) & 255
        rows.append(bytes(line))
        previous = line
    return width, height, channels, rows


def is_line_colour(pixel):
    """A pixel of a Before or After line, also where antialiasing mixed it with white."""
    for colour in LINE_COLOURS:
        # Mixed with white by a share a of line colour: each channel is 255 - a (255 - c).
        shares = [(255 - p) / (255 - c) for p, c in zip(pixel, colour) if c < 250]
        if shares and min(shares) > 0.35 and max(shares) - min(shares) < 0.25:
            return True
    return False


def highest_line_pixel(png, area):
    width, height, channels, rows = png
    left, top, right, bottom = (int(round(v)) for v in area)
    for y in range(max(0, top), min(height, bottom)):
        row = rows[y]
        for x in range(max(0, left), min(width, right)):
            if is_line_colour(row[x * channels:x * channels + 3]):
                return y
    return None


def y_of_value(axis, value):
    """Where the chart's y axis puts a value, from two of its tick grid lines."""
    ticks = [t for t in axis if t["grid"] is not None]
    low, high = ticks[0], ticks[-1]
    y_low = (low["grid"]["top"] + low["grid"]["bottom"]) / 2
    y_high = (high["grid"]["top"] + high["grid"]["bottom"]) / 2
    return y_low + (value - low["value"]) * (y_high - y_low) / (high["value"] - low["value"])


def check_report(work, report, name, expect_fail=False):
    """The checks of one report; returns the problems found."""
    url = report.resolve().as_uri()
    page = work / f"harness-{name}.html"
    page.write_text(harness(url, 6000))
    out, console, requests = run_chromium(work, ["--dump-dom", page.as_uri()], name)
    problems = []
    found = re.search(r'<pre id="result">(.*?)</pre>', out, re.S)
    if not found or not found.group(1).strip():
        return [f"{name}: the harness found no result (the report did not load?)"]
    result = json.loads(html.unescape(found.group(1)))
    desktop, phone = result["desktop"], result["phone"]
    problems += [f"{name}: {p}" for p in desktop["problems"]]
    problems += [f"{name} on a phone: {p}" for p in phone["problems"]]
    text = report.read_text()
    runs = len(re.findall(r"<tr data-run=", text))
    several = re.search(r'<tr data-run="(?:before|after)-2"', text) is not None
    expected_charts = 2 + (runs if several else 1)
    if len(desktop["charts"]) != expected_charts:
        problems.append(f"{name}: {len(desktop['charts'])} charts, expected {expected_charts}")
    problems += [f"{name}: at {DESKTOP_WIDTH} px the table of {where} scrolls sideways" for where in desktop["scrolling"]]
    if phone["width"] > PHONE_WIDTH + 1:
        problems.append(f"{name}: {phone['width']} px wide on a {PHONE_WIDTH} px phone")
    problems += [f"{name}: console: {line}" for line in console]
    problems += [f"{name}: a request left the file: {url}" for url in requests]
    if problems:
        return problems
    # The screenshot at the desktop width, as tall as the page.
    shot = work / f"{name}.png"
    _, console, requests = run_chromium(
        work, [f"--screenshot={shot}", f"--window-size={DESKTOP_WIDTH},{desktop['height']}", url], name + "-shot")
    problems += [f"{name} screenshot: console: {line}" for line in console]
    problems += [f"{name} screenshot: a request left the file: {u}" for u in requests]
    # One frame-time chart, or one per run on the same axes: the run with the
    # slowest frame reaches it, no run goes above it.
    png = read_png(shot)
    reached = False
    for graph in (c for c in desktop["charts"] if c["id"].startswith("frame-time-chart")):
        x_line, y_line = graph["axes"]["x-axis-line"], graph["axes"]["y-axis-line"]
        area = (y_line["right"] + 1, y_line["top"] - 8, x_line["right"], x_line["top"] - 1)
        top = highest_line_pixel(png, area)
        wanted = y_of_value(graph["axes"]["y-axis"], desktop["slowest"])
        print(f"{name}: {graph['id']}: slowest frame {desktop['slowest']} ms: the y axis puts it at "
              f"y={wanted:.1f}, the highest drawn pixel is at y={top}")
        if top is not None and top < wanted - 2.5:
            problems.append(f"{name}: {graph['id']} draws above the slowest frame (y={top}, not {wanted:.1f})")
        reached |= top is not None and abs(top - wanted) <= 2.5
    if not reached:
        problems.append(f"{name}: no frame-time graph's highest point is the slowest frame")
    if not expect_fail:
        phone_shot = work / f"{name}-phone.png"
        run_chromium(work, [f"--screenshot={phone_shot}", f"--window-size={PHONE_WIDTH},{phone['height']}", url],
                     name + "-phone")
    return problems


def framestats(command, arguments):
    done = subprocess.run(command + arguments, capture_output=True, text=True)
    if done.returncode != 0:
        sys.exit(f"framestats {' '.join(arguments)} exited with {done.returncode}: {done.stderr}")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("framestats")
    parser.add_argument("captures")
    parser.add_argument("work")
    parser.add_argument("--keep")
    args = parser.parse_args()
    work = pathlib.Path(args.work)
    if work.exists():
        shutil.rmtree(work)
    work.mkdir(parents=True)
    command = args.framestats.split()
    captures = pathlib.Path(args.captures)
    reports = {}
    # Two real captures of one application: the same scene in two of the tool's formats.
    reports["real-pair"] = work / "real-pair.html"
    framestats(command, ["report", "--app", "PresentBench.exe", str(captures / "presentmon-gold-v1_7.csv"),
                         "--after", str(captures / "presentmon-gold-v2_3_1.csv"), "-o", str(reports["real-pair"])])
    reports["real-one"] = work / "real-one.html"
    framestats(command, ["report", str(captures / "csgo-presentmon1x.csv"), "-o", str(reports["real-one"])])
    # Three generated runs a side, After 5% slower, with hitches that count as stutter.
    generated = []
    for side, scale in (("before", 1.0), ("after", 1.05)):
        for run in range(3):
            path = work / f"{side}-{run + 1}.csv"
            subprocess.run([sys.executable, str(HERE / "make_test_capture.py"), "capture", str(path),
                            str(40 + run + (10 if side == "after" else 0)), "20000", "--scale", str(scale)],
                           check=True)
            generated.append(path)
    reports["three-runs"] = work / "three-runs.html"
    framestats(command, ["report"] + [str(p) for p in generated[:3]] + ["--after"] +
               [str(p) for p in generated[3:]] + ["-o", str(reports["three-runs"])])
    # Six runs a side, the most a player compares.
    six = []
    for side, scale in (("before", 1.0), ("after", 1.03)):
        for run in range(6):
            path = work / f"six-{side}-{run + 1}.csv"
            subprocess.run([sys.executable, str(HERE / "make_test_capture.py"), "capture", str(path),
                            str(60 + run + (10 if side == "after" else 0)), "20000", "--scale", str(scale)],
                           check=True)
            six.append(path)
    reports["six-runs"] = work / "six-runs.html"
    framestats(command, ["report"] + [str(p) for p in six[:6]] + ["--after"] + [str(p) for p in six[6:]] +
               ["-o", str(reports["six-runs"])])

    problems = []
    for name, report in reports.items():
        problems += check_report(work, report, name)

    # The checks must catch a missing label, and a request to elsewhere.
    text = reports["real-pair"].read_text()
    unlabelled = work / "tampered-label.html"
    unlabelled.write_text(re.sub(r'<text class="line-label" data-line="after-1"[^>]*>[^<]*</text>', "", text, 1))
    caught = check_report(work, unlabelled, "tampered-label", expect_fail=True)
    if not any("has no label" in p for p in caught):
        problems.append(f"a report with a line label removed passed: {caught}")
    fetching = work / "tampered-request.html"
    image = '<img src="http://192.0.2.1/x.png" alt="">'
    fetching.write_text(text.replace("<main>", "<main>" + image, 1))
    caught = check_report(work, fetching, "tampered-request", expect_fail=True)
    if not any("console" in p for p in caught):
        problems.append(f"a report that asks for an image elsewhere passed: {caught}")
    # Without the page's own policy the request goes out, and the network log shows it.
    unguarded = work / "tampered-unguarded.html"
    unguarded.write_text(re.sub(r'<meta http-equiv="Content-Security-Policy"[^>]*>', "", text, 1)
                         .replace("<main>", "<main>" + image, 1))
    caught = check_report(work, unguarded, "tampered-unguarded", expect_fail=True)
    if not any("a request left the file: http://192.0.2.1/x.png" in p for p in caught):
        problems.append(f"a request of an unguarded page was not seen: {caught}")

    # And a table too wide for the desktop, and a comparison that a phone cannot stack.
    six_text = reports["six-runs"].read_text()
    wide = work / "tampered-wide.html"
    wide.write_text(six_text.replace("<td>", '<td><span style="display:inline-block;width:1400px"></span>', 1))
    caught = check_report(work, wide, "tampered-wide", expect_fail=True)
    if not any("scrolls sideways" in p for p in caught):
        problems.append(f"a report with a table wider than the desktop passed: {caught}")
    unstacked = work / "tampered-unstacked.html"
    unstacked.write_text(re.sub(r"@media \(max-width:700px\)\{#compare.*?\}\}", "", six_text, 1))
    caught = check_report(work, unstacked, "tampered-unstacked", expect_fail=True)
    if not any("is off screen" in p for p in caught):
        problems.append(f"a report whose comparison a phone cannot stack passed: {caught}")

    if args.keep:
        keep = pathlib.Path(args.keep)
        keep.mkdir(parents=True, exist_ok=True)
        for name, report in reports.items():
            shutil.copy(report, keep / report.name)
            for shot in (work / f"{name}.png", work / f"{name}-phone.png"):
                if shot.exists():
                    shutil.copy(shot, keep / shot.name)
    for problem in problems:
        print("FAIL:", problem)
    if problems:
        sys.exit(1)
    sizes = ", ".join(f"{name} {report.stat().st_size} bytes" for name, report in reports.items())
    print(f"report_browser_check: every check passed ({sizes})")


if __name__ == "__main__":
    main()
