#include "storage/u_Fa0_1.h"
