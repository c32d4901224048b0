# Sourced by the cross-build scripts: unpacks Debian's own source packages into "$src".

SUDO=""; [[ $(id -u) -ne 0 ]] && SUDO=sudo

# apt-get source needs the archive's source index.
ensure_deb_src() {
    grep -rqs '^\(deb-src\|Types:.*deb-src\)' /etc/apt/sources.list /etc/apt/sources.list.d/ &&
        return
    $SUDO tee /etc/apt/sources.list.d/bookworm-src.sources >/dev/null <<'SRC'
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: bookworm
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
SRC
    $SUDO apt-get update -qq
}

# Unpacks Debian's source of package $1 (folder name $2-*) once; prints its folder.
fetch() {
    local dir
    dir=$(find "$src" -maxdepth 1 -type d -name "$2-*" | head -n1)
    if [[ -z $dir ]]; then
        # A security update's source may be missing from the mirror: the release's serves.
        local wanted
        for wanted in "$1" "$1/bookworm"; do
            (cd "$src" && apt-get source -qq "$wanted" >/dev/null 2>&1) && break
            # The upstream signature file may be missing, which stops apt-get source after the
            # download; the upstream tarball alone then serves.
            if ls "$src/$1"_*.orig.tar.* >/dev/null 2>&1; then
                (cd "$src" && tar xf "$(ls "$1"_*.orig.tar.* | grep -v '\.asc$' | head -n1)")
                break
            fi
        done
        dir=$(find "$src" -maxdepth 1 -type d -name "$2-*" | head -n1)
    fi
    [[ -n $dir ]] || { echo "no source for $1" >&2; exit 1; }
    echo "$dir"
}

step() { echo "== $1 ($(date +%T))"; }
