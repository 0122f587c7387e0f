// Ids of the add-on's string resources.
#ifndef RESOURCEIDS_HPP
#define RESOURCEIDS_HPP

// Pairs the ids of string resources with the item indexes used inside them; the values have to
// match the resource data, so both change together.
constexpr short AddOnInfoStrings = 32000;
constexpr short AddOnNameItem = 1;
constexpr short AddOnDescriptionItem = 2;

constexpr short MenuStrings = 32500;
constexpr short MenuPromptStrings = 32520;

constexpr short LocalizedStrings = 32530;
constexpr short MakerNameItem = 1;
constexpr short PaletteTitleItem = 2;
constexpr short DownloadFolderNameItem = 4;
constexpr short UpdateElementUndoItem = 5;
constexpr short PropertyGroupNameItem = 6;

constexpr short PaletteIconId = 31000;

#endif
