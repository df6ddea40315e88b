/*
 * Provides a texture manager whose textures only decode their file. cSizeOnlyTextureManager
 * registers itself with the resource groups and creates a cSizeOnlyTexture for each texture asked
 * for. Loading one opens its file from its group, decodes it by its extension and records its
 * width, height and format, while every other hardware step does nothing. makeTextures installs
 * the manager only when no texture manager exists yet.
 */
#include "FuzzTextures.h"

#include <OgreImage.h>
#include <OgreResourceGroupManager.h>
#include <OgreTexture.h>
#include <OgreTextureManager.h>

namespace vrx::fuzz
{
    namespace
    {
        class cSizeOnlyTexture : public Ogre::Texture
        {
        public:
            using Ogre::Texture::Texture;

        protected:
            // The file decoded and its size taken; a file that does not decode leaves the texture
            // empty, as a broken picture is for the game.
            void loadImpl() override
            {
                Ogre::Image image;
                // The file is opened from the texture's own group by its resource name.
                Ogre::DataStreamPtr stream = Ogre::ResourceGroupManager::getSingleton().openResource(mName, mGroup, this);
                const size_t dot = mName.find_last_of('.');
                // The extension after the last dot picks the codec; a name without a dot passes an
                // empty type.
                image.load(stream, dot == Ogre::String::npos ? Ogre::BLANKSTRING : mName.substr(dot + 1));
                // The texture's and the source's width, height and format are all set from the
                // decoded image.
                mWidth = mSrcWidth = image.getWidth();
                mHeight = mSrcHeight = image.getHeight();
                mFormat = mSrcFormat = image.getFormat();
            }
            void prepareImpl() override {}
            void unprepareImpl() override {}
            void unloadImpl() override {}
            void createInternalResourcesImpl() override {}
            void freeInternalResourcesImpl() override {}
        };

        class cSizeOnlyTextureManager : public Ogre::TextureManager
        {
        public:
            // Registering under the manager's resource type lets the resource groups hand texture
            // requests to it.
            cSizeOnlyTextureManager() { Ogre::ResourceGroupManager::getSingleton()._registerResourceManager(mResourceType, this); }

            // Any requested format is reported as native, so the format asked for is kept.
            Ogre::PixelFormat getNativeFormat(Ogre::TextureType, Ogre::PixelFormat format, int) override { return format; }
            bool isHardwareFilteringSupported(Ogre::TextureType, Ogre::PixelFormat, int, bool) override { return true; }

        protected:
            Ogre::Resource* createImpl(const Ogre::String& name, Ogre::ResourceHandle handle, const Ogre::String& group,
                                       bool manual, Ogre::ManualResourceLoader* loader,
                                       const Ogre::NameValuePairList*) override
            {
                // Every texture this manager creates is a cSizeOnlyTexture.
                return new cSizeOnlyTexture(this, name, handle, group, manual, loader);
            }
        };
    }

    void makeTextures()
    {
        // Lives as long as the program, like the rest of the fuzz world.
        if (!Ogre::TextureManager::getSingletonPtr())
            new cSizeOnlyTextureManager();
    }
}
