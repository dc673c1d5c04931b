// Start-up of the wildkeeper executable: the command line, then the session.
#include "App/Runner.h"

#include <cstdio>
#include <memory>
#include <string>

#include "App/Options.h"
#include "App/Session.h"

int RunWildkeeper(int argc, char** argv) {
  AppOptions options;
  std::string error;
  switch (ParseOptions(argc, argv, &options, &error)) {
    case ParseResult::kHelp:
      std::fputs(UsageText(), stdout);
      return 0;
    case ParseResult::kError:
      std::fprintf(stderr, "wildkeeper: %s\n(wildkeeper --help lists every option)\n", error.c_str());
      return 2;
    case ParseResult::kRun:
      break;
  }
  // Checked now, not when the shot is due minutes into the run.
  if (!options.screenshotPath.empty() && !CheckScreenshotPath(options.screenshotPath, &error)) {
    std::fprintf(stderr, "wildkeeper: %s\n", error.c_str());
    return 2;
  }
  if (!options.recordPath.empty() && !CheckOutputPath("--record", options.recordPath, &error)) {
    std::fprintf(stderr, "wildkeeper: %s\n", error.c_str());
    return 2;
  }
  // On the heap: in a browser the session outlives this call's stack (the page runs its frames).
  auto session = std::make_unique<Session>(options);
  const int rc = session->Start();
  if (rc != 0) return rc;
  return session->Run();
}
