// Writes the screen pictures of the user guide: zeltran_screen_svg OUTDIR.
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>

#include "screen_shots.hpp"
#include "svg_image.hpp"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("Usage: zeltran_screen_svg OUTDIR\nWrites title.svg and results.svg into OUTDIR.\n", stderr);
        return 2;
    }
    try {
        // Resolved first: taking a picture changes the working directory.
        const std::filesystem::path outDir = std::filesystem::absolute(argv[1]);
        std::filesystem::create_directories(outDir);
        for (const zeltran::images::ScreenImage& image : zeltran::images::screenImages()) {
            const std::filesystem::path file = outDir / image.fileName;
            std::ofstream out(file, std::ios::binary | std::ios::trunc);
            out << zeltran::images::screenToSvg(image.shoot(), image.title);
            out.close();
            if (!out) {
                std::fprintf(stderr, "zeltran_screen_svg: cannot write %s\n", file.c_str());
                return 1;
            }
            std::printf("%s\n", file.c_str());
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "zeltran_screen_svg: %s\n", e.what());
        return 1;
    }
    return 0;
}
