#!/usr/bin/env python3
"""Reads a Windows executable back and checks what the build put into it: GUI subsystem,
x86-64, only system DLLs imported, icon group 32512 of six PNG images (16 to 256 px), the
version block and the common-controls manifest. Prints what it found; exits 1 on a fault.
Usage: check_exe.py <program.exe>"""
import struct
import sys

RT_ICON, RT_GROUP_ICON, RT_VERSION, RT_MANIFEST = 3, 14, 16, 24
# DLLs every Windows installation has; anything else would have to ship beside the .exe.
SYSTEM_DLLS = {
    "advapi32.dll", "cfgmgr32.dll", "gdi32.dll", "imm32.dll", "kernel32.dll", "msvcrt.dll",
    "ole32.dll", "oleaut32.dll", "opengl32.dll", "setupapi.dll", "shell32.dll", "shlwapi.dll",
    "user32.dll",
    "version.dll", "winmm.dll", "dinput8.dll", "dxguid.dll", "uuid.dll", "hid.dll",
}


class Pe:
    def __init__(self, data):
        self.data = data
        pe = struct.unpack_from("<I", data, 0x3C)[0]
        assert data[pe:pe + 4] == b"PE\0\0", "not a PE file"
        self.machine, nsect = struct.unpack_from("<HH", data, pe + 4)
        opt_size = struct.unpack_from("<H", data, pe + 20)[0]
        opt = pe + 24
        assert struct.unpack_from("<H", data, opt)[0] == 0x20B, "not PE32+"
        self.subsystem = struct.unpack_from("<H", data, opt + 68)[0]
        self.dirs = [struct.unpack_from("<II", data, opt + 112 + 8 * i) for i in range(16)]
        sect = opt + opt_size
        self.sections = [struct.unpack_from("<IIII", data, sect + 40 * i + 8)
                         for i in range(nsect)]

    def off(self, rva):
        for vsize, va, rawsize, raw in self.sections:
            if va <= rva < va + max(vsize, rawsize):
                return raw + rva - va
        raise ValueError("rva outside sections")

    def cstr(self, rva):
        o = self.off(rva)
        return self.data[o:self.data.index(b"\0", o)].decode()

    def imports(self):
        rva = self.dirs[1][0]
        names = []
        while True:
            desc = struct.unpack_from("<IIIII", self.data, self.off(rva))
            if desc[3] == 0:
                return names
            names.append(self.cstr(desc[3]))
            rva += 20

    def resources(self):
        """{(type, name): [(lang, bytes)]} for numeric types and names."""
        base = self.dirs[2][0]
        out = {}
        if base == 0:
            return out

        def entries(rva):
            o = self.off(base + rva)
            named, ids = struct.unpack_from("<HH", self.data, o + 12)
            for i in range(named + ids):
                ident, target = struct.unpack_from("<II", self.data, o + 16 + 8 * i)
                yield ident, target

        for rtype, t in entries(0):
            for name, n in entries(t & 0x7FFFFFFF):
                for lang, leaf in entries(n & 0x7FFFFFFF):
                    drva, size = struct.unpack_from("<II", self.data, self.off(base + leaf))
                    o = self.off(drva)
                    out.setdefault((rtype, name), []).append((lang, self.data[o:o + size]))
        return out


def version_strings(block):
    """The StringFileInfo table's block name and its key/value pairs."""
    def node(o):
        length, vlen, vtype = struct.unpack_from("<HHH", block, o)
        end = block.index(b"\0\0", o + 6)
        while (end - o - 6) % 2:
            end = block.index(b"\0\0", end + 1)
        key = block[o + 6:end].decode("utf-16-le")
        value_at = (end + 2 + 3) & ~3
        return length, vlen, vtype, key, value_at

    length, vlen, _, key, at = node(0)
    assert key == "VS_VERSION_INFO"
    fixed = struct.unpack_from("<13I", block, at)
    assert fixed[0] == 0xFEEF04BD, "no fixed file info"
    found = {"fixed": fixed}
    o = (at + vlen + 3) & ~3
    while o < length:
        clen, _, _, ckey, cat = node(o)
        if ckey == "StringFileInfo":
            tlen, _, _, table, tat = node(cat)
            found["table"] = table
            s = tat
            while s < cat + tlen - 6:
                slen, svlen, _, skey, sat = node(s)
                found[skey] = block[sat:sat + 2 * svlen].decode("utf-16-le").rstrip("\0")
                s = (s + slen + 3) & ~3
        o = (o + clen + 3) & ~3
    return found


def main():
    data = open(sys.argv[1], "rb").read()
    pe = Pe(data)
    faults = []

    def check(ok, what):
        print(("ok    " if ok else "FAULT ") + what)
        if not ok:
            faults.append(what)

    check(pe.machine == 0x8664, "x86-64 machine")
    check(pe.subsystem == 2, f"GUI subsystem (subsystem {pe.subsystem})")
    dlls = sorted(d.lower() for d in pe.imports())
    foreign = [d for d in dlls if d not in SYSTEM_DLLS]
    check(not foreign, f"imports only system DLLs: {', '.join(dlls)}")

    res = pe.resources()
    groups = [name for (t, name) in res if t == RT_GROUP_ICON]
    check(groups == [32512], f"one icon group, number 32512 (found {groups})")
    if 32512 in groups:
        grp = res[(RT_GROUP_ICON, 32512)][0][1]
        count = struct.unpack_from("<H", grp, 4)[0]
        sizes = []
        for i in range(count):
            w, h, _, _, _, bpp, _, ident = struct.unpack_from("<BBBBHHIH", grp, 6 + 14 * i)
            image = res[(RT_ICON, ident)][0][1]
            png = image[:8] == b"\x89PNG\r\n\x1a\n"
            pw, ph = struct.unpack_from(">II", image, 16) if png else (0, 0)
            check(png and bpp == 32 and pw == (w or 256) and ph == (h or 256),
                  f"icon image {w or 256} px: PNG {pw}x{ph}, {bpp} bits")
            sizes.append(w or 256)
        check(sorted(sizes) == [16, 24, 32, 48, 64, 256], f"icon sizes {sorted(sizes)}")

    versions = [v for (t, _), v in res.items() if t == RT_VERSION]
    check(len(versions) == 1, "one version block")
    if versions:
        lang, block = versions[0][0]
        v = version_strings(block)
        fixed = v["fixed"]
        file_ver = (fixed[2] >> 16, fixed[2] & 0xFFFF, fixed[3] >> 16, fixed[3] & 0xFFFF)
        prod_ver = (fixed[4] >> 16, fixed[4] & 0xFFFF, fixed[5] >> 16, fixed[5] & 0xFFFF)
        check(file_ver == (0, 1, 0, 0) and prod_ver == (0, 1, 0, 0),
              f"numeric versions {file_ver} {prod_ver}")
        check(fixed[9] == 1, f"file type application ({fixed[9]})")
        check(v.get("table") == "000004b0", f"string block {v.get('table')}")
        for key, want in (("ProductName", "Mogu Vorlith"), ("ProductVersion", "0.1.0"),
                          ("FileVersion", "0.1.0")):
            check(v.get(key) == want, f"{key} {v.get(key)!r}")

    manifests = [v for (t, _), v in res.items() if t == RT_MANIFEST]
    text = manifests[0][0][1].decode() if manifests else ""
    check('name="Microsoft.Windows.Common-Controls"' in text and 'version="6.0.0.0"' in text,
          "manifest asks for common controls 6.0.0.0")
    check(">PerMonitorV2,PerMonitor<" in text and ">true/pm<" in text,
          "manifest declares per-monitor DPI awareness")
    sys.exit(1 if faults else 0)


if __name__ == "__main__":
    main()
