# Sourced by the end-to-end tests: re-runs the calling script on its own virtual X server
# (24-bit colour, as the pixel checks expect) and picks the system Python, which has the
# image modules the checks use.
export PYTHONDONTWRITEBYTECODE=1  # keep the source tree clean
E2E_PYTHON=python3
[[ -x /usr/bin/python3 ]] && E2E_PYTHON=/usr/bin/python3

e2e_in_xvfb() {
    if [[ -z "${E2E_INSIDE_XVFB:-}" ]]; then
        E2E_INSIDE_XVFB=1 exec xvfb-run -a -s "-screen 0 1024x768x24" bash "$0" "$@"
    fi
}
