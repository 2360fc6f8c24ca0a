/* The join link's QR code in the page: libqrencode, built for WebAssembly by
   scripts/web, behind one function. Writes the code's modules row by row
   (1 dark) into `modules` when it holds side x side, and returns the side; 0
   when the text cannot be encoded. */
#include <qrencode.h>

int kansu_qr_encode(const char *text, unsigned char *modules, int room) {
    QRcode *code = QRcode_encodeString8bit(text, 0, QR_ECLEVEL_M);
    if (!code)
        return 0;
    const int side = code->width;
    if (side * side <= room)
        for (int i = 0; i < side * side; ++i)
            modules[i] = code->data[i] & 1;
    QRcode_free(code);
    return side;
}
