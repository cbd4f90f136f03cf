#include "engine/show_state.h"

#include "engine/left_out_pictures.h"

ShowState gShow;
DWORD gShowStartTime = 0;
char gNameBuffer[256] = "";

void ResetShowState() {
    gShow = ShowState{};
    gShowStartTime = 0;
    gNameBuffer[0] = '\0';
    ForgetLeftOutPictures();
}
