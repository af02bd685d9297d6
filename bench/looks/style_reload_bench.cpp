// Reloading the blue style (what every system-colour change and look switch
// does) against reading its text with the style reader and decoding every
// image it names. Prints the median time of each and their ratio; the goal
// is at most 2.
//   bench_looks_style_reload_bench [runs]
#include "../BenchTiming.h"
#include "afx/app.h"
#include "ui/foundation/RuzaPngImage.h"
#include "ui/foundation/RuzaSystemData.h"
#include "ui/foundation/RuzaTagManager.h"
#include "ui/looks/RuzaVisualManager2007.h"
#include "ui/visualmanager/RuzaVisualManager2003.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr double kGoal = 2.0;
const char kStyle[] = "BLUE_ZER_IVO_OFFICE2007_STYLE";

// The images of the blue style, from the manifest.
std::vector<CString> StyleImages() {
    std::ifstream in(LOOKS_MANIFEST);
    std::set<std::string> names;
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string resource, path;
        std::getline(fields, resource, '\t');
        std::getline(fields, path, '\t');
        if (resource == kStyle && path.rfind("IMAGE:", 0) == 0)
            names.insert(path.substr(6));
    }
    std::vector<CString> images;
    for (const std::string& name : names)
        images.push_back(CString(name.c_str()));
    return images;
}

}  // namespace

int main(int argc, char** argv) {
    const int runs = argc > 1 ? std::atoi(argv[1]) : 15;
    const std::vector<CString> images = StyleImages();
    if (images.empty()) {
        std::printf("no images listed in %s\n", LOOKS_MANIFEST);
        return 1;
    }

    CRuzaVisualManager::SetDefaultManager(RUNTIME_CLASS(CRuzaVisualManager2003));
    CRuzaVisualManager::GetInstance();
    CRuzaVisualManager2007::SetStyle(0);
    CRuzaVisualManager::SetDefaultManager(RUNTIME_CLASS(CRuzaVisualManager2007));
    CRuzaVisualManager2007* look = static_cast<CRuzaVisualManager2007*>(CRuzaVisualManager::GetInstance());
    if (!look->IsStyleLoaded()) {
        std::printf("the blue style did not load\n");
        return 1;
    }

    const double reloadMs = benchtiming::MedianMs(runs, [&] { look->OnUpdateSystemColors(); });
    const double readMs = benchtiming::MedianMs(runs, [&] {
        CRuzaTagManager reader;
        reader.LoadFromResource(CString(kStyle), _T("STYLE_XML"));
        CString style;
        reader.ExtractTag(_T("STYLE"), style);
        for (const CString& name : images) {
            CRuzaPngImage png;
            png.LoadFromResource(name);
        }
    });
    // Beside: the part of a reload that is the 2003 look's own update.
    CRuzaVisualManager2003 look2003;
    const double update2003Ms = benchtiming::MedianMs(runs, [&] { look2003.OnUpdateSystemColors(); });
    const double ratio = reloadMs / readMs;
    std::printf("blue style, %zu images, median of %d runs\n", images.size(), runs);
    std::printf("  reload (reset, 2003 colours, every section)  %8.3f ms\n", reloadMs);
    std::printf("  read the text and decode its images (baseline) %6.3f ms\n", readMs);
    std::printf("  of which the 2003 look's own update      %8.3f ms\n", update2003Ms);
    std::printf("ratio = %.2f (goal <= %.1f)%s\n", ratio, kGoal, ratio <= kGoal ? "" : "  ABOVE GOAL");
    CRuzaVisualManager::SetDefaultManager(NULL);
    return 0;
}
