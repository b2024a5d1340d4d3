/*
 * Parses the arguments and either prints why to stop or runs the app.
 */
#include "app/App.h"
#include "app/AppOptions.h"

#include <cstdio>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    app::AppOptions options;
    app::ParseResult parsed = app::ParseOptions(args, options);
    if (parsed.status == app::ParseResult::Status::Exit) {
        // Help goes to stdout with code 0, errors to stderr with the program's name.
        std::fprintf(parsed.exitCode == 0 ? stdout : stderr, "%s%s\n",
                     parsed.exitCode == 0 ? "" : "lanternhall: ", parsed.message.c_str());
        return parsed.exitCode;
    }
    return app::RunApp(options);
}
