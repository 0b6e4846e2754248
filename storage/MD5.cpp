#include "storage/MD5.h"
