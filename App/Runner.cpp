// Start-up of the wildkeeper executable: the command line, then the session.
#include "App/Runner.h"

#include <cstdio>
#include <memory>
#include <string>

#include "App/Options.h"
#include "App/Session.h"
#include "Engine/Storage/SettingsStore.h"

int RunWildkeeper(int argc, char** argv) {
  AppOptions options;
  std::string error;
  switch (ParseOptions(argc, argv, &options, &error)) {
    case ParseResult::kHelp:
      std::fputs(UsageText(), stdout);
      if (std::fflush(stdout) != 0) {
        std::fprintf(stderr, "wildkeeper: the help could not be written to the standard output\n");
        return 1;
      }
      return 0;
    case ParseResult::kError:
      std::fprintf(stderr, "wildkeeper: %s\n(wildkeeper --help lists every option)\n", error.c_str());
      return 2;
    case ParseResult::kRun:
      break;
  }
  // Checked now, before anything is written, not when the shot is due minutes into the run
  // or when the recording is written over the saved game at its end.
  const std::string savePath = !options.savePath.empty()    ? options.savePath
                               : options.replayPath.empty() ? SettingsStore::DefaultPath(false)
                                                            : std::string();
  const bool ok = CheckRunFilesApart(options, savePath, &error) &&
                  (options.screenshotPath.empty() || CheckScreenshotPath(options.screenshotPath, &error)) &&
                  (options.recordPath.empty() || CheckOutputPath("--record", options.recordPath, &error)) &&
                  (options.logPath.empty() || CheckOutputPath("--log", options.logPath, &error));
  if (!ok) {
    std::fprintf(stderr, "wildkeeper: %s\n", error.c_str());
    return 2;
  }
  // On the heap: in a browser the session outlives this call's stack (the page runs its frames).
  auto session = std::make_unique<Session>(options);
  const int rc = session->Start();
  if (rc != 0) return rc;
  return session->Run();
}
