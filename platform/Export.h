// Marks the platform functions the programs call in libpigmo.so; everything else stays hidden.
#pragma once

#define PIGMO_PLATFORM_API __attribute__((visibility("default")))
