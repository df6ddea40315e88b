// Textures without a rendering system, for the targets that make pictures: a texture's file is
// decoded through the image codecs as the game's would be, and the texture keeps its size and
// format only; nothing is drawn. Made once by makeViewWorld().
#pragma once

namespace vrx::fuzz
{
    void makeTextures();
}
