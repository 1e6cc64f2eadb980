/*
 * Holds the version text that the window shows in its title.
 */
#ifndef VINX_GUI_VERSION_H
#define VINX_GUI_VERSION_H

inline constexpr const char* vinxVersion = "2.2";

#endif
