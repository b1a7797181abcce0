#pragma once
// The style's stock icons that widgets ask for when they are made but show only in rare cases
// (a menu bar's overflow arrow) are read when first drawn: reading one at once makes Qt load
// every image plugin it has to find out that a PNG is a PNG.

namespace plat {

// Puts the application's style behind a proxy that defers those icons. Before any widget is made.
void deferRareStandardIcons();

} // namespace plat
