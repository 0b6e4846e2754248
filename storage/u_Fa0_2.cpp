#include "storage/u_Fa0_2.h"
