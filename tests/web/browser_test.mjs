// Plays the browser build in headless Chromium: serves build/web on 127.0.0.1, loads the page
// as a player does, and checks what shows on the canvas by its pixels.
// Usage: node tests/web/browser_test.mjs <build/web folder> [--figures]
import { createServer } from "node:http";
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { extname, join, normalize, resolve } from "node:path";
import puppeteer from "puppeteer-core";

const root = resolve(process.argv[2] ?? "build/web");
const shots = process.env.MOGU_WEB_SHOTS; // a folder to keep the screenshots in
const types = { ".html": "text/html", ".js": "text/javascript", ".wasm": "application/wasm" };

// A plain static server, as a player's host would be.
function serve() {
    const server = createServer((req, res) => {
        const path = normalize(decodeURIComponent(new URL(req.url, "http://x").pathname));
        const file = join(root, path === "/" ? "index.html" : path);
        if (!file.startsWith(root)) return res.writeHead(403).end();
        try {
            const body = readFileSync(file);
            res.writeHead(200, { "Content-Type": types[extname(file)] ?? "application/octet-stream" });
            res.end(body);
        } catch {
            res.writeHead(404).end();
        }
    });
    return new Promise((done) => server.listen(0, "127.0.0.1", () => done(server)));
}

async function launch(extraArgs = []) {
    const profile = mkdtempSync(join(tmpdir(), "mogu-chromium-"));
    const browser = await puppeteer.launch({
        executablePath: process.env.CHROMIUM ?? "/usr/bin/chromium",
        headless: true,
        userDataDir: profile,
        args: [
            "--no-sandbox", "--no-first-run", "--disable-quic", "--disable-sync",
            "--disable-background-networking", "--disable-component-update",
            // WebGL through the software renderer: the machine has no GPU.
            "--use-angle=swiftshader", "--enable-unsafe-swiftshader",
            ...extraArgs,
        ],
    });
    browser.on("disconnected", () => {
        try {
            rmSync(profile, { recursive: true, force: true, maxRetries: 5 });
        } catch {} // a profile left in the temporary folder harms nothing
    });
    return browser;
}

// Opens the page, failing on any console error or uncaught exception.
async function open(browser, url, scale = 1) {
    const page = await browser.newPage();
    page.problems = [];
    page.on("console", (m) => m.type() === "error" && page.problems.push(`console: ${m.text()}`));
    page.on("pageerror", (e) => page.problems.push(`page error: ${e.message}`));
    page.on("requestfailed", (r) => page.problems.push(`request failed: ${r.url()}`));
    await page.setViewport({ width: 800, height: 700, deviceScaleFactor: scale });
    // Headless Chromium lets sound start without a gesture; a player's browser does not.
    // Contexts start suspended here as they do there, so only the page can start them.
    await page.evaluateOnNewDocument(() => {
        const Real = window.AudioContext;
        window.AudioContext = class extends Real {
            constructor(...args) {
                super(...args);
                this.suspend();
            }
        };
    });
    page.started = performance.now();
    await page.goto(url, { waitUntil: "load" });
    return page;
}

// The canvas as RGBA rows of 600 x 600 CSS pixels.
async function canvasPixels(page, name) {
    const box = await (await page.$("canvas")).boundingBox();
    const png = await page.screenshot({ clip: { ...box, scale: 1 }, encoding: "base64" });
    if (shots && name) writeFileSync(join(shots, `${name}.png`), Buffer.from(png, "base64"));
    const rgba = await page.evaluate(async (b64) => {
        const img = new Image();
        img.src = `data:image/png;base64,${b64}`;
        await img.decode();
        const c = new OffscreenCanvas(img.width, img.height);
        const g = c.getContext("2d");
        g.drawImage(img, 0, 0);
        const d = g.getImageData(0, 0, img.width, img.height).data;
        let s = "";
        for (let i = 0; i < d.length; i += 0x8000) s += String.fromCharCode(...d.subarray(i, i + 0x8000));
        return { w: img.width, b64: btoa(s) };
    }, png);
    const data = Buffer.from(rgba.b64, "base64");
    return { w: rgba.w, at: (x, y) => [...data.subarray((y * rgba.w + x) * 4, (y * rgba.w + x) * 4 + 3)] };
}

const isRed = ([r, g, b]) => r > 180 && g < 80 && b < 80;
const isBlue = ([r, g, b]) => b > 180 && r < 80 && g < 80;
const isCharm = ([r, g, b]) => r > 200 && g > 150 && b < 130;
// The menu: the title lettering's white over the dark screen, and the battle's HUD bars.
const showsMenu = (px) => {
    let white = 0;
    for (let x = 100; x < 500; x += 4) if (px.at(x, 70).every((v) => v > 230)) ++white;
    return white >= 4;
};
const showsBattle = (px) => isRed(px.at(515, 60)) && isBlue(px.at(550, 60));

// Attacks and casts shake the screen, and the bars shake with it: 12 pixels at first, less
// than 0.1 after a second. A bar is read once that second has passed and two pictures in a
// row show the bars' columns alike.
const barColumns = (px) => {
    let s = "";
    for (let y = 20; y < 112; ++y) for (const x of [515, 550]) s += px.at(x, y).join(",") + ";";
    return s;
};
async function settled(page, name) {
    await new Promise((r) => setTimeout(r, 1000));
    let last = null;
    return until("the shake to settle", async () => {
        await new Promise((r) => setTimeout(r, 100));
        const px = await canvasPixels(page, name);
        const same = last !== null && barColumns(px) === barColumns(last);
        last = px;
        return same && px;
    }, 5000);
}

async function until(what, check, ms) {
    const end = performance.now() + ms;
    for (;;) {
        const value = await check();
        if (value) return value;
        if (performance.now() > end) throw new Error(`timed out waiting for ${what}`);
        await new Promise((r) => setTimeout(r, 20));
    }
}

const results = [];
async function test(name, body) {
    const t0 = performance.now();
    try {
        await body();
        results.push({ name, ok: true });
        console.log(`ok   ${name} (${Math.round(performance.now() - t0)} ms)`);
    } catch (e) {
        results.push({ name, ok: false });
        console.log(`FAIL ${name}: ${e.stack ?? e}`);
    }
}

function expect(cond, message) {
    if (!cond) throw new Error(message);
}

const server = await serve();
const url = `http://127.0.0.1:${server.address().port}/`;
let browser = await launch();
const figures = {};

await test("the page loads, shows the menu, and a battle plays", async () => {
    const page = await open(browser, url);
    expect((await page.title()) === "Mogu Vorlith", `title is "${await page.title()}"`);
    const icon = await page.$eval('link[rel="icon"]', (l) => l.getAttribute("href"));
    const iconBytes = Buffer.from(icon.replace(/^data:image\/png,/, "").replace(/%/g, ""), "hex");
    expect(iconBytes.equals(readFileSync(new URL("../../shell/icons/32x32.png", import.meta.url))),
        "the page's icon is the program's");
    expect(await page.evaluate(() => document.activeElement?.id === "canvas"),
        "the canvas has the keyboard focus");

    await until("the menu", async () => showsMenu(await canvasPixels(page)), 60000);
    figures.menuMs = Math.round(performance.now() - page.started);
    await canvasPixels(page, "menu");
    // Sound waits for the first key press.
    const audio = () => page.evaluate(() => Module.SDL2?.audioContext?.state ?? "none");
    expect((await audio()) === "suspended", `sound before any key: ${await audio()}`);

    await page.keyboard.press("Enter");
    const entered = performance.now();
    const battle = await until("the battle", async () => {
        const px = await canvasPixels(page);
        return showsBattle(px) && px;
    }, 10000);
    await until("sound after the first key press", async () => (await audio()) === "running", 5000);
    expect(isRed(battle.at(515, 36)) && isBlue(battle.at(550, 37)), "full health and mana at the start");

    // Mogu strikes 5 s into the battle, which began after Enter: the player's red bar drops.
    await until("Mogu's attack", async () => !isRed((await canvasPixels(page)).at(515, 36)), 12000);
    const landed = (performance.now() - entered) / 1000;
    expect(landed > 4.9, `the attack landed ${landed.toFixed(2)} s after Enter`);
    // Health 95 puts the red bar's top at y 38.5; full mana keeps the blue one's at 35.
    const attacked = await settled(page, "attacked");
    expect(!isRed(attacked.at(515, 36)) && isRed(attacked.at(515, 40)), "the attack takes 5 health");
    expect(isBlue(attacked.at(550, 37)), "the attack spends no mana");

    // Drag a charm from the tray onto Mogu's arena: casting spends mana (the blue bar drops).
    // The two heal charms are free at full mana or nearly full health, so a cast may need a
    // second charm.
    const box = await (await page.$("canvas")).boundingBox();
    let spent = false;
    for (let attempt = 0; attempt < 6 && !spent; ++attempt) {
        const tray = await canvasPixels(page);
        let from = null;
        for (let y = 390; y < 580 && !from; y += 3)
            for (let x = 30; x < 570 && !from; x += 3)
                if ([[0, 0], [-4, 0], [4, 0], [0, -4], [0, 4]].every(([dx, dy]) => isCharm(tray.at(x + dx, y + dy))))
                    from = { x, y };
        expect(from, "a charm lies in the tray");
        await page.mouse.move(box.x + from.x, box.y + from.y);
        await page.mouse.down();
        for (let i = 1; i <= 8; ++i)
            await page.mouse.move(box.x + from.x + ((180 - from.x) * i) / 8, box.y + from.y + ((150 - from.y) * i) / 8);
        await page.mouse.up();
        await until("the cast", async () => !isBlue((await canvasPixels(page)).at(550, 37)), 1500)
            .catch(() => {}); // a free heal changes no mana: the settled picture decides
        spent = !isBlue((await settled(page)).at(550, 37));
    }
    expect(spent, "a cast spent mana");
    await canvasPixels(page, "cast");

    // A debug key reaches the game, not the browser: F1 draws the inspect outlines in blue.
    await page.evaluate(() => addEventListener("keydown", (e) => {
        if (e.key === "F1") window.f1Kept = e.defaultPrevented;
    }));
    await page.keyboard.press("F1");
    expect(await page.evaluate(() => window.f1Kept) === true, "F1 is kept from the browser");
    await until("the inspect outlines", async () => {
        const px = await canvasPixels(page);
        let blue = 0;
        for (let x = 20; x < 360; ++x) if (isBlue(px.at(x, 8)) || isBlue(px.at(x, 9))) ++blue;
        return blue > 100;
    }, 3000);
    await canvasPixels(page, "inspect");
    expect(page.problems.length === 0, page.problems.join("\n"));
    await page.close();
});

await test("the canvas is 600 x 600 CSS pixels drawn at the device pixel ratio", async () => {
    const page = await open(browser, url, 2);
    await until("the first frame", () => page.evaluate(() => Module.calledRun === true), 30000);
    const size = await page.evaluate(() => {
        const c = document.getElementById("canvas");
        return [c.clientWidth, c.clientHeight, c.width, c.height];
    });
    expect(JSON.stringify(size) === "[600,600,1200,1200]", `canvas CSS and buffer size ${size}`);
    expect(page.problems.length === 0, page.problems.join("\n"));
    await page.close();
});

await browser.close();

await test("without WebGL the page shows the fatal message in place of the canvas", async () => {
    browser = await launch(["--disable-webgl", "--disable-3d-apis"]);
    const page = await browser.newPage();
    await page.goto(url, { waitUntil: "load" });
    const text = await until("the message", () => page.evaluate(() => document.getElementById("fatal")?.textContent), 30000);
    expect(text.startsWith("error while running application: cannot create an OpenGL window"), text);
    expect((await page.$("canvas")) === null, "the canvas is gone");
    await browser.close();
});

server.close();

if (process.argv.includes("--figures")) {
    const size = (f) => readFileSync(join(root, f)).length;
    const { gzipSync } = await import("node:zlib");
    const gz = (f) => gzipSync(readFileSync(join(root, f)), { level: 9 }).length;
    console.log(`figures: index.wasm ${size("index.wasm")} bytes (gzip ${gz("index.wasm")}), ` +
        `index.js ${size("index.js")} bytes (gzip ${gz("index.js")}), ` +
        `navigation to menu ${figures.menuMs} ms`);
}
const failed = results.filter((r) => !r.ok).length;
console.log(`${results.length - failed} of ${results.length} passed`);
process.exit(failed ? 1 : 0);
