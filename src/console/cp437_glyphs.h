// The code-page-437 characters the screens draw with, named as Unicode names them; narrow
// output takes them as these bytes.
#pragma once

// Blocks, shades and dots.
inline constexpr char kLightShade = '\xB0';
inline constexpr char kMediumShade = '\xB1';
inline constexpr char kFullBlock = '\xDB';
inline constexpr char kBulletOperator = '\xF9';
inline constexpr char kMiddleDot = '\xFA';
inline constexpr char kBlackSquare = '\xFE';

// Box drawing.
inline constexpr char kLightHorizontal = '\xC4';
inline constexpr char kLightVertical = '\xB3';
inline constexpr char kLightVerticalAndLeft = '\xB4';
inline constexpr char kLightVerticalAndRight = '\xC3';
inline constexpr char kDoubleHorizontal = '\xCD';
inline constexpr char kDoubleVertical = '\xBA';
inline constexpr char kDoubleDownAndRight = '\xC9';
inline constexpr char kDoubleDownAndLeft = '\xBB';
inline constexpr char kDoubleUpAndRight = '\xC8';
inline constexpr char kDoubleUpAndLeft = '\xBC';
inline constexpr char kDownDoubleAndRightSingle = '\xD6';
inline constexpr char kDownDoubleAndLeftSingle = '\xB7';
inline constexpr char kUpDoubleAndRightSingle = '\xD3';
inline constexpr char kUpDoubleAndLeftSingle = '\xBD';
inline constexpr char kDownSingleAndHorizontalDouble = '\xD1';
