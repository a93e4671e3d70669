#!/usr/bin/env python3
"""Whole harvest runs against the local test site, pauses 0.

Usage: bench_harvest_run.py [--gleanory PATH] [COUNT ...]   (default 100 500 1000)

For each COUNT, `gleanory harvest` runs once over a result page that lists
COUNT questions, every question page being the test site's full question
page padded with other answers to about 200 KB. Reported per run: wall time
per question, peak resident memory of the gleanory process, and, as the
baseline run side by side, the wall time per page of fetching the same
COUNT + 1 pages from the same server with a fresh HTTPS connection each
(Python's http.client), which is the floor that the download alone sets.
Also reported: the processor time (user + system) of the gleanory process
per question, which a busy machine disturbs less than the wall time.
"""

import argparse
import http.client
import json
import os
import shutil
import ssl
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
FIXTURES = os.path.join(ROOT, "tests", "fixtures", "site")
SERVER = os.path.join(ROOT, "tests", "support", "https_server.py")
PAGE_BYTES = 200 * 1024


def other_answer(n):
    return (
        f'<div class="ClapLv2AnswerItem_Pondio-AnswerItem__ItemHead__a{n}"><div><a href="https://127.0.0.1/user/u_{n}" '
        f'data-cl-params="_cl_link:usr_nm;_cl_position:{n}">回答者{n}</a></div></div></div>\n'
        '<h3 style="width:100%"><p>うちの猫も箱が大好きです。狭いところにいると落ち着くようで、'
        "段ボールを置いておくとすぐに入ります。</p></h3></div></div>\n"
        f'<div class="ClapLv2AnswerItem_Pondio-AnswerItem__Info__f{n}"><p itemProp="dateCreated" class="d">2024/5/11 10:00</p>'
        '</div><button type="button">参考になる</button>\n'
    )


def large_question_page():
    with open(os.path.join(FIXTURES, "question-full.html"), encoding="utf-8") as f:
        lines = f.read().splitlines(keepends=True)
    size = sum(len(line.encode()) for line in lines)
    out = []
    for line in lines:
        out.append(line)
        if "2024/5/10 08:00" in line:
            n = 3
            while size < PAGE_BYTES:
                answer = other_answer(n)
                out.append(answer)
                size += len(answer.encode())
                n += 1
    return "".join(out)


def result_page(count):
    entries = "".join(
        f'<li><h3 class="ListSearchResults_title__x1"><a href="/qa/question_detail/q{n}" '
        f'data-cl-params="_cl_link:title;cid:q{n};_cl_position:{n}">質問{n}</a></h3></li>'
        for n in range(1, count + 1)
    )
    return (
        '<!DOCTYPE html>\n<html lang="ja">\n<head>\n<script src="/app.js">\n'
        '</script></head><body><div><p class="Pagination_pagination__result__r1">約<!-- -->'
        f"{count:,}<!-- -->件</p><ul>{entries}</ul></div><script>self.x=[]</script>\n</body>\n</html>\n"
    )


def start_server(work):
    cert, key = os.path.join(work, "cert.pem"), os.path.join(work, "key.pem")
    subprocess.run(
        ["openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "1", "-subj", "/CN=127.0.0.1",
         "-addext", "subjectAltName=IP:127.0.0.1", "-keyout", key, "-out", cert],
        check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    routes = os.path.join(work, "routes.json")
    with open(routes, "w") as f:
        json.dump({}, f)
    server = subprocess.Popen(
        [sys.executable, SERVER, "--cert", cert, "--key", key, "--routes", routes, "--log", os.path.join(work, "log")],
        stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)
    port = int(server.stdout.readline())
    return server, port, cert, routes


def set_routes(routes, table):
    with open(routes + ".new", "w") as f:
        json.dump(table, f)
    os.replace(routes + ".new", routes)


def run_gleanory(gleanory, env, count, work):
    home = env["GLEANORY_HOME"]
    subprocess.run([gleanory, "init-db", "--force"], env=env, check=True, stderr=subprocess.DEVNULL)
    out = os.path.join(work, f"result-{count}.csv")
    started = time.monotonic()
    process = subprocess.Popen([gleanory, "harvest", "--keyword", "neko", "--out", out], env=env,
                               stderr=subprocess.DEVNULL)
    _, status, usage = os.wait4(process.pid, 0)
    wall = time.monotonic() - started
    if os.waitstatus_to_exitcode(status) != 0:
        sys.exit(f"gleanory ended with {os.waitstatus_to_exitcode(status)} for {count} questions")
    with open(out, "rb") as f:
        lines = f.read().count(b"\r\n")
    if lines != count + 1:
        sys.exit(f"{out} holds {lines} lines, not {count + 1}")
    shutil.rmtree(os.path.join(home, "db"), ignore_errors=True)
    return wall, usage.ru_utime + usage.ru_stime, usage.ru_maxrss / 1024.0


def run_baseline(port, cert, count):
    context = ssl.create_default_context(cafile=cert)
    targets = ["/search?p=neko"] + [f"/qa/question_detail/q{n}" for n in range(1, count + 1)]
    started = time.monotonic()
    for target in targets:
        connection = http.client.HTTPSConnection("127.0.0.1", port, context=context)
        connection.request("GET", target)
        connection.getresponse().read()
        connection.close()
    return time.monotonic() - started


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--gleanory", default=os.path.join(ROOT, "build", "cli", "gleanory"))
    parser.add_argument("counts", nargs="*", type=int, default=[100, 500, 1000])
    args = parser.parse_args()

    work = tempfile.mkdtemp(prefix="gleanory-bench-")
    server = None
    try:
        server, port, cert, routes = start_server(work)
        with open(os.path.join(work, "question.html"), "w", encoding="utf-8") as f:
            f.write(large_question_page())
        env = {k: v for k, v in os.environ.items() if not k.startswith("GLEANORY_")}
        env.update({"GLEANORY_HOME": os.path.join(work, "home"), "GLEANORY_MAIN_HOST": f"127.0.0.1:{port}",
                    "GLEANORY_QUESTION_HOST": f"127.0.0.1:{port}", "GLEANORY_CA_FILE": cert,
                    "GLEANORY_PAUSE_MS": "0"})
        print(f"{'questions':>9} {'ms/question':>12} {'baseline ms/page':>17} {'ratio':>6} "
              f"{'cpu ms/question':>16} {'peak MB':>8}")
        for count in args.counts:
            with open(os.path.join(work, f"search-{count}.html"), "w", encoding="utf-8") as f:
                f.write(result_page(count))
            set_routes(routes, {"/search": {"file": f"search-{count}.html"},
                                "/qa/question_detail/*": {"file": "question.html"}})
            wall, cpu, peak = run_gleanory(args.gleanory, env, count, work)
            baseline = run_baseline(port, cert, count)
            per_question = wall * 1000 / count
            per_page = baseline * 1000 / (count + 1)
            print(f"{count:>9} {per_question:>12.2f} {per_page:>17.2f} {per_question / per_page:>6.2f} "
                  f"{cpu * 1000 / count:>16.2f} {peak:>8.1f}")
    finally:
        if server is not None:
            server.stdin.close()
            server.wait()
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
