// The join link's QR code: libqrencode behind one function, built into the
// desktop's class module and, by scripts/web, into the page's QR module.

#include <qrencode.h>

// Writes the code's modules row by row (1 dark, medium error correction)
// into `modules` when it holds side × side, and returns the side; 0 when the
// text cannot be encoded.
extern "C" __attribute__((visibility("default"))) int kansu_qr_encode(const char* text,
                                                                      unsigned char* modules,
                                                                      int room) {
    QRcode* code = QRcode_encodeString8bit(text, 0, QR_ECLEVEL_M);
    if (!code)
        return 0;
    const int side = code->width;
    if (side * side <= room)
        for (int i = 0; i < side * side; ++i)
            modules[i] = code->data[i] & 1;
    QRcode_free(code);
    return side;
}
