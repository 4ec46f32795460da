/*
 * Holds one class-wide flag, false at the start, and its reader.
 */
#include "SplashScreen.h"

bool SplashScreen::s_bExist = false;

bool SplashScreen::isSplashScreenExist() { return s_bExist; }
