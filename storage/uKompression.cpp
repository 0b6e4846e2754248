#include "storage/uKompression.h"
