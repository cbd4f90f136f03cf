/*
 * Converts between time_t and the packed DOS words through local time. Packing clamps years
 * outside 1980 to 2107, and unpacking refuses fields out of range; an odd second is lost because
 * seconds are halved.
 */
#include "dos_time.h"

namespace glim::kernel {

void to_dos_time(time_t seconds, uint16_t& time, uint16_t& date) {
    struct tm local;
    if (!localtime_r(&seconds, &local) || local.tm_year < 80) {
        // Before 1980 DOS has no date; the earliest one stands in.
        time = 0;
        date = (1 << 5) | 1;
        return;
    }
    if (local.tm_year > 80 + 127) {
        // The latest time that fits: 29 stands for 58 seconds.
        time = (23 << 11) | (59 << 5) | 29;
        date = (127 << 9) | (12 << 5) | 31;
        return;
    }
    time = uint16_t((local.tm_hour << 11) | (local.tm_min << 5) | (local.tm_sec / 2));
    date = uint16_t(((local.tm_year - 80) << 9) | ((local.tm_mon + 1) << 5) | local.tm_mday);
}

bool from_dos_time(uint16_t time, uint16_t date, time_t& seconds) {
    struct tm local = {};
    local.tm_year = 80 + (date >> 9);
    local.tm_mon = ((date >> 5) & 15) - 1;
    local.tm_mday = date & 31;
    local.tm_hour = time >> 11;
    local.tm_min = (time >> 5) & 63;
    local.tm_sec = (time & 31) * 2;
    // Lets mktime work out whether summer time applied.
    local.tm_isdst = -1;
    // Checked beforehand because mktime would turn month 13 into January.
    if (local.tm_mon < 0 || local.tm_mon > 11 || local.tm_mday < 1 || local.tm_hour > 23 ||
        local.tm_min > 59 || local.tm_sec > 59) {
        return false;
    }
    seconds = mktime(&local);
    return seconds != time_t(-1);
}

}  // namespace glim::kernel
