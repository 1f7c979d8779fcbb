// Saves what a window of the X display shows, as the desktop shows it, to a PNG: the pictures that the bench of the
// game at rest takes of each screen, to put beside those of another build.
//
//   ulvaro-window-shot FILE.png [WINDOW]
//
// Without a window id it takes the whole screen.

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: ulvaro-window-shot FILE.png [WINDOW]\n");
        return EXIT_FAILURE;
    }
    const std::unique_ptr<Display, decltype(&XCloseDisplay)> display(XOpenDisplay(nullptr), XCloseDisplay);
    if (!display) {
        std::fprintf(stderr, "there is no display\n");
        return EXIT_FAILURE;
    }
    const ::Window window = argc > 2 ? std::strtoul(argv[2], nullptr, 0) : DefaultRootWindow(display.get());
    XWindowAttributes attributes{};
    if (XGetWindowAttributes(display.get(), window, &attributes) == 0) {
        std::fprintf(stderr, "there is no such window\n");
        return EXIT_FAILURE;
    }
    // The library frees an image by a macro.
    const auto destroy = [](XImage* image) { XDestroyImage(image); };
    const std::unique_ptr<XImage, decltype(destroy)> image(
        XGetImage(display.get(), window, 0, 0, static_cast<unsigned>(attributes.width),
                  static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap),
        destroy);
    const std::unique_ptr<FILE, decltype(&std::fclose)> file(std::fopen(argv[1], "wb"), std::fclose);
    if (!image || !file) {
        std::fprintf(stderr, "cannot read the window or write %s\n", argv[1]);
        return EXIT_FAILURE;
    }
    png_structp writer = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(writer);
    png_init_io(writer, file.get());
    png_set_IHDR(writer, info, static_cast<png_uint_32>(attributes.width), static_cast<png_uint_32>(attributes.height),
                 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(writer, info);
    std::vector<png_byte> row(static_cast<std::size_t>(attributes.width) * 3);
    for (int y = 0; y < attributes.height; ++y) {
        for (int x = 0; x < attributes.width; ++x) {
            const unsigned long pixel = XGetPixel(image.get(), x, y);
            for (int channel = 0; channel < 3; ++channel) {
                row[static_cast<std::size_t>(x) * 3 + static_cast<std::size_t>(channel)] =
                    static_cast<png_byte>((pixel >> (16 - 8 * channel)) & 0xFF);
            }
        }
        png_write_row(writer, row.data());
    }
    png_write_end(writer, info);
    png_destroy_write_struct(&writer, &info);
    return EXIT_SUCCESS;
}
