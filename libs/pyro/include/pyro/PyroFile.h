// A loaded effect file: its emitter prototypes by name and the textures of its images.
#pragma once

#include "pyro/PyroParticleEmitter.h"

#include <string>

namespace PyroParticles
{
    class IPyroFile
    {
    public:
        virtual ~IPyroFile() = default;

        virtual int GetNumEmitters() const = 0;
        // The name of emitter prototype number index; throws CPyroException outside the list.
        virtual const std::string& GetEmitterName(int index) const = 0;
        // Throws CPyroException "Unable to find Pyro emitter '<name>'" for a name the file lacks.
        virtual IPyroParticleEmitter* CreateEmitter(const std::string& name) = 0;

        // Decodes the images through the library's bitmap loader and makes textures on its device.
        // Emitters draw untextured until then, and again after DestroyTextures.
        virtual void CreateTextures() = 0;
        virtual void DestroyTextures() = 0;
    };
}
