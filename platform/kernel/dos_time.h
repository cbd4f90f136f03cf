// File times in the packed form of DOS: date = (year - 1980) << 9 | month << 5 | day,
// time = hour << 11 | minute << 5 | seconds / 2, in local time.
#pragma once

#include <cstdint>
#include <ctime>

namespace glim::kernel {

void to_dos_time(time_t seconds, uint16_t& time, uint16_t& date);
// False when the packed fields name no real date and time.
bool from_dos_time(uint16_t time, uint16_t date, time_t& seconds);

}  // namespace glim::kernel
