#pragma once

namespace mogu {

// Restores the surface size when a section laid out in other units ends, even by an exception.
struct SizeGuard {
    double& w;
    double& h;
    double savedW, savedH;
    SizeGuard(double& w, double& h) : w(w), h(h), savedW(w), savedH(h) {}
    ~SizeGuard() {
        w = savedW;
        h = savedH;
    }
};

} // namespace mogu
