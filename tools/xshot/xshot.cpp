// Saves the root window of an X display as a PNG:
//     xshot out.png            (the display named by DISPLAY)
// For looking at what a program shows on a virtual display.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <png.h>

#include <cstdio>
#include <vector>

// Copies the whole root window into a client-side image and writes it row by row as an 8-bit RGB
// PNG without alpha. A wrong argument count exits with 2, and a failure to open, read or write
// with 1.
int main(int argc, char** argv) {
    if (argc != 2) {
        fprintf(stderr, "usage: xshot out.png\n");
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        fprintf(stderr, "xshot: cannot open the display\n");
        return 1;
    }
    Window root = DefaultRootWindow(display);
    XWindowAttributes attributes;
    XGetWindowAttributes(display, root, &attributes);
    XImage* image = XGetImage(display, root, 0, 0, attributes.width, attributes.height, AllPlanes, ZPixmap);
    if (image == nullptr) {
        fprintf(stderr, "xshot: cannot read the screen\n");
        XCloseDisplay(display);
        return 1;
    }
    FILE* out = fopen(argv[1], "wb");
    if (out == nullptr) {
        fprintf(stderr, "xshot: cannot write %s\n", argv[1]);
        return 1;
    }
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng reports an error by jumping back to this point, so it has to be set before the first
    // call that writes.
    if (setjmp(png_jmpbuf(png))) {
        fprintf(stderr, "xshot: PNG error\n");
        return 1;
    }
    png_init_io(png, out);
    png_set_IHDR(png, info, image->width, image->height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    // One buffer of three bytes per pixel, refilled for each row.
    std::vector<png_byte> row(image->width * 3);
    for (int y = 0; y < image->height; ++y) {
        for (int x = 0; x < image->width; ++x) {
            const unsigned long pixel = XGetPixel(image, x, y);
            // The shifts go with a visual that keeps red in bits 16 to 23, green in 8 to 15 and
            // blue in 0 to 7: pixel 0xC82814 gives 200, 40, 20.
            row[x * 3] = (png_byte)((pixel & image->red_mask) >> 16);
            row[x * 3 + 1] = (png_byte)((pixel & image->green_mask) >> 8);
            row[x * 3 + 2] = (png_byte)(pixel & image->blue_mask);
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    fclose(out);
    XDestroyImage(image);
    XCloseDisplay(display);
    return 0;
}
