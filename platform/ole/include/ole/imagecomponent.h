// The image component: an in-process object with a dispatch interface that
// loads PNG, JPEG, BMP and PPM/PGM/PBM files (the real format is taken from
// the file's bytes, whatever format code the caller names) and saves the
// loaded image as a baseline JPEG file with 8 bits per component.
#pragma once

#include "core/com.h"

// {4FED1AC6-6CF3-11D6-BB83-9FDD9223647D}
inline const CLSID CLSID_TavImageComponent = {
    0x4FED1AC6, 0x6CF3, 0x11D6, {0xBB, 0x83, 0x9F, 0xDD, 0x92, 0x23, 0x64, 0x7D}};

// Dispatch ids of the component's methods.
enum : DISPID {
    TAVIMG_DISPID_REFRESH = -550,       // no arguments, nothing returned
    TAVIMG_DISPID_LOADFROMFILE = 3,     // (path, format code) -> 0 failure / 1 success
    TAVIMG_DISPID_SAVETOFILE = 4,       // (path, format code) -> 0 failure / 1 success
    TAVIMG_DISPID_IMAGEWIDTH = 54,      // () -> width in pixels
    TAVIMG_DISPID_IMAGEHEIGHT = 55,     // () -> height in pixels
    TAVIMG_DISPID_BITSPERPIXEL = 58,    // () -> 8 for grey images, 24 for colour
    TAVIMG_DISPID_LASTERRORTEXT = 60,   // () -> text of the last failure
    TAVIMG_DISPID_JPEGQUALITY = 62,     // (quality 1..100)
    TAVIMG_DISPID_FORMATCODE = 68,      // (name) -> format code, -1 for an unknown name
};

// Format codes answered for the names "bmp", "jpeg"/"jpg", "png" and
// "ppm"/"pgm"/"pbm"/"pnm".
enum { TAVIMG_FORMAT_BMP = 0, TAVIMG_FORMAT_JPEG = 2, TAVIMG_FORMAT_PNG = 13, TAVIMG_FORMAT_PNM = 20 };

// Creates a component (the class factory function).
HRESULT TavCreateImageComponent(IUnknown* pUnkOuter, REFIID riid, void** ppv);

// Registers the component under CLSID_TavImageComponent (TavRegisterClass)
// and its control site window class (ole/controlsite.h), so that dialog
// templates can hold it; a program calls this once before it creates the
// component by its class.
void TavRegisterImageComponent();
