// The particle kit's bitmap loader: images inside effect files are decoded with the renderer's
// codecs (PNG, JPEG, anything it reads) into A8R8G8B8 pixels.
#pragma once

#include "pyro/PyroParticleLibrary.h"

namespace vrx
{
    // Throws the kit's "Error to read pyro image file" when the bytes cannot all be read, and the
    // renderer's exception for a picture it cannot decode.
    bool loadPyroBitmap(PyroParticles::IPyroFileIO& file, PyroParticles::sBitmapData& bitmap);
}
