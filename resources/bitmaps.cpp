/*
 * Lists the two embedded logo bitmaps by resource number, each with its bytes and their size.
 */
#include "resources/bitmaps.h"

#include "resources/resource_ids.h"

extern const unsigned char kLogo140Dib[];
extern const unsigned int kLogo140Dib_size;
extern const unsigned char kLogo141Dib[];
extern const unsigned int kLogo141Dib_size;

const BinaryResource kGlimviewBitmaps[] = {
    {{kBitmapLogo24, nullptr}, kLogo140Dib, kLogo140Dib_size},
    {{kBitmapLogo8, nullptr}, kLogo141Dib, kLogo141Dib_size},
};
// Keep equal to the number of entries above.
const int kGlimviewBitmapCount = 2;
