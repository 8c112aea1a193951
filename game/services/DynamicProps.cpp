/*
 * Gives each dynamic super property its starting value, before any Set call.
 */
#include "game/services/DynamicProps.h"

namespace trilane {

DynamicProps::DynamicProps()
    : values_{{"Name", ""}, {"Levelid", 0},  {"IsNew", true}, {"Scene", 0},
              {"levelwin", 0}, {"levelin", 0}, {"Mode", ""}} {}

}  // namespace trilane
