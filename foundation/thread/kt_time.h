// The time arguments of the waits.
#pragma once

// Seconds from now.
typedef double kt_time_interval_t;
// Seconds since 1970-01-01 00:00 UTC, the clock of the absolute timed waits.
typedef double kt_absolute_time_t;
