// The particle kit's bitmap loader: the PNG pictures inside effect files are decoded with the
// renderer's codec into A8R8G8B8 pixels.
#pragma once

#include "pyro/PyroParticleLibrary.h"

namespace vrx
{
    // Throws the kit's "Error to read pyro image file" when the bytes cannot all be read, and the
    // kit's exception saying why for a picture that is not a PNG of at most 1024 pixels a side or
    // does not decode.
    bool loadPyroBitmap(PyroParticles::IPyroFileIO& file, PyroParticles::sBitmapData& bitmap);
}
