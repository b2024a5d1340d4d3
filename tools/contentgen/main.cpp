/*
 * Command line front end: it parses the folders into options, runs the generator once and turns
 * its report into console output and an exit code.
 */
#include "tools/contentgen/ContentGen.h"

#include <CLI/CLI.hpp>

#include <cstdio>

int main(int argc, char** argv) {
    CLI::App app{"Builds the sample content: the content server tree and the built-in assets"};
    contentgen::ContentGen::Options options;
    // Plain strings for the parser to fill; they are copied into the options only after parsing.
    std::string source, server, assets;
    app.add_option("--source", source, "content sources (the content/ folder)")->required();
    app.add_option("--server", server, "output: the content server tree")->required();
    app.add_option("--assets", assets, "output: the game's built-in assets")->required();
    app.add_flag("--validate-only", options.validateOnly, "check the sources, write nothing");
    // Returns from main on a parse error or after printing help. All three folders are required,
    // even with --validate-only.
    CLI11_PARSE(app, argc, argv);
    options.source = source;
    options.server = server;
    options.assets = assets;

    auto report = contentgen::ContentGen::Run(options);
    // Warnings are printed whether or not the run succeeded and don't affect the exit code.
    for (const auto& w : report.warnings) {
        std::fprintf(stderr, "contentgen: warning: %s\n", w.c_str());
    }
    if (!report.ok) {
        std::fprintf(stderr, "contentgen: the content has %zu problem(s):\n",
                     report.problems.size());
        for (const auto& p : report.problems) {
            std::fprintf(stderr, "  - %s\n", p.c_str());
        }
        return 1;
    }
    std::printf("contentgen: %zu bundles written to %s\n", report.bundles.size(), server.c_str());
    return 0;
}
