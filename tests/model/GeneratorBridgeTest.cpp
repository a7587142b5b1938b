#include "tests/model/ModelFixtures.h"
