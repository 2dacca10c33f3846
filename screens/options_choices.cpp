/*
 * Holds the options' shared state; at start no display change is asked for.
 */
#include "screens/options_choices.h"


ChoicesState Choices = UsualChoices;
DisplayChoiceState DisplayChoice = {0, 0, 0, 0, -1};
