// The key game's length under Wine: "Start" on the real window to its tenth
// tick, three games; the error against 10 000 ms. Run by
// scripts/bench-windows.sh.

#include "TastenForm.h"
#include "benchloop.h"

#include <cstdio>

int main()
{
    using namespace bench;
    platform::win32::Application app;
    TForm1 form(app);
    app.showMainForm();
    runUntil(app, 300, [] { return false; });
    std::vector<double> errors;
    for (int game = 0; game < 3; ++game) {
        const double start = nowMs();
        form.Button1Click();
        runUntil(app, 15000, [&] { return form.rules().state().Stopped; });
        errors.push_back(nowMs() - start - 10000.0);
    }
    std::printf("Key game length: error against 10 000 ms, median (worst) of 3 games | %+.2f ms (%+.2f ms)\n",
                percentile(errors, 0.5), *std::max_element(errors.begin(), errors.end()));
    return 0;
}
